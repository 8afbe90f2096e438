#pragma once
// Reading the installer's archive, setup.zip: locate an entry by name and
// extract it to a file.  Plain C++ over the archive listing (ZipDirectory)
// and zlib's raw inflate; the output file is written through SystemCalls,
// so a disk that fills up or a file that will not open can be simulated.

#include <cstdint>
#include <memory>
#include <string>

#include "ZipDirectory.h"

class SystemCalls;
class ProgressDisplay;

class ArchiveReader {
public:
    // The size of the one transfer buffer entries are copied through, in
    // bytes; the section progress bar advances once per buffer (and once at
    // the end of an entry).
    static constexpr std::size_t kBufferSize = 16384;

    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Opens the archive at `path` (as the host's C++ library opens it) and
    // reads its listing.  False when it cannot be opened or is not a zip
    // archive the reader can list; an archive opened before is closed.
    bool Open(const std::string& path);
    // The same for an archive whose bytes `source` gives (a buffer in
    // memory, for instance); the reader keeps the source.
    bool Open(std::unique_ptr<ZipSource> source);
    bool IsOpen() const;

    // Makes the first entry whose name equals `name`, letters compared
    // without regard to case, the current entry.  False (and no current
    // entry) when there is none.
    bool Locate(const std::string& name);
    // The current entry; nullptr when none is located.
    const ZipEntry* Current() const;

    // Extracts the current entry to `path`:
    //  - checks the entry first (its local header, method, encryption and
    //    that its data lies inside the archive): an entry that cannot be
    //    read touches no file;
    //  - opens the output through `system` (CreateOutputFile), creating or
    //    truncating it, and tries once more when that fails;
    //  - sets the section bar's range to 0..uncompressed size and its step
    //    to kBufferSize, and steps it once per buffer written and once more
    //    for the end of the data (an empty entry steps once, an entry of
    //    one whole buffer twice);
    //  - inflates (deflated entries) or copies (stored entries) through the
    //    one buffer, checks the sizes and the CRC-32 at the end;
    //  - sets the file's creation and last-write time to the entry's DOS
    //    date and time, taken as local time.
    // Returns true when the whole entry was written and checked (a date the
    // system refuses leaves the file's times as they are and is no failure).
    // On any failure (no current entry, encrypted or unsupported entry,
    // damaged data, CRC mismatch, short write) returns false and, once the
    // output was opened, closes and deletes it, so no partial or corrupt file
    // is left at `path`.  Never writes more than the entry's stated size.
    bool ExtractCurrentTo(const std::string& path, SystemCalls& system, ProgressDisplay& progress);
    // The same into a new file only (CreateNewOutputFile, one try): when
    // something already has the name, or the entry cannot be read, or the
    // file cannot be made, nothing is touched, false comes back and
    // *created is false.  Once the file is made, *created is true and the
    // rest goes as above.  Making the file tells whether the name was free,
    // so the common case needs no look before it.
    bool ExtractCurrentToNew(const std::string& path, SystemCalls& system, ProgressDisplay& progress, bool* created);

    // Why the last Open, Locate or ExtractCurrentTo failed, as one sentence
    // (such as "CRC-32 mismatch in \"a.txt\": ..."); "" after a success.
    // The installer skips a failed file silently; tools and tests say why.
    const std::string& LastError() const;
    // The system's error behind the last failure, when the output file could
    // not be opened, written or finished (a full disk); 0 otherwise.
    std::uint32_t LastSystemError() const;

private:
    // ExtractCurrentTo, or ExtractCurrentToNew when `onlyNew`; *created
    // tells whether the output was made.
    bool Extract(const std::string& path, bool onlyNew, SystemCalls& system, ProgressDisplay& progress,
                 bool* created);

    struct State;
    std::unique_ptr<State> state_;
};
