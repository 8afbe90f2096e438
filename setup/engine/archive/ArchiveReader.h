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
    // bytes; the section progress bar advances once per buffer.
    static constexpr std::size_t kBufferSize = 16384;

    ArchiveReader();
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // Opens the archive at `path` (as the host's C++ library opens it) and
    // reads its listing.  False when it cannot be opened or is not a zip
    // archive the reader can list; an archive opened before is closed.
    bool Open(const std::string& path);
    bool IsOpen() const;

    // Makes the first entry whose name equals `name`, letters compared
    // without regard to case, the current entry.  False (and no current
    // entry) when there is none.
    bool Locate(const std::string& name);
    // The current entry; nullptr when none is located.
    const ZipEntry* Current() const;

    // Extracts the current entry to `path`:
    //  - opens the output through `system` (CreateOutputFile), creating or
    //    truncating it, and tries once more when that fails;
    //  - sets the section bar's range to 0..uncompressed size and its step
    //    to kBufferSize, and steps it once per buffer written;
    //  - inflates (deflated entries) or copies (stored entries) through the
    //    one buffer, checks the sizes and the CRC-32 at the end;
    //  - sets the file's creation and last-write time to the entry's DOS
    //    date and time, taken as local time.
    // Returns true when the whole entry was written and checked.  On any
    // failure (no current entry, encrypted or unsupported entry, damaged
    // data, CRC mismatch, short write) returns false and removes the file it
    // created, so no partial or corrupt file is left at `path`.
    bool ExtractCurrentTo(const std::string& path, SystemCalls& system, ProgressDisplay& progress);

private:
    struct State;
    std::unique_ptr<State> state_;
};
