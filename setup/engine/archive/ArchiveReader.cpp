#include "ArchiveReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "ProgressDisplay.h"
#include "SystemCalls.h"
#include "ZipFormat.h"

namespace {

using namespace zipformat;

constexpr std::uint16_t kFlagEncrypted = 0x1;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Eight lower-case hex digits, by hand: printf's formatter would bring its
// floating-point code into setup.exe.
std::string Hex32(std::uint32_t value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
    return text;
}

// Ends a raw inflate stream however the extraction leaves.
class InflateStream {
public:
    InflateStream() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~InflateStream() {
        if (ok_) inflateEnd(&stream_);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    bool ok() const { return ok_; }
    z_stream* get() { return &stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

}  // namespace

struct ArchiveReader::State {
    std::unique_ptr<ZipSource> source;
    std::optional<ZipDirectory> directory;
    const ZipEntry* current = nullptr;
    std::string error;
    std::uint32_t systemError = 0;  // the system's error behind `error`, if any
    std::string input;  // bytes read from the archive, at most kBufferSize at a time
    std::unique_ptr<unsigned char[]> buffer{new unsigned char[kBufferSize]};  // the transfer buffer

    bool Fail(std::string text, std::uint32_t systemFailure = 0) {
        error = std::move(text);
        systemError = systemFailure;
        return false;
    }
    // Where the current entry's data starts in the source, after its local
    // header (whose name and extra lengths may differ from the central
    // directory's); none, with the reason in `error`, when the entry cannot
    // be read.
    std::optional<std::uint64_t> DataStart(const ZipEntry& entry);
    bool CopyStored(const ZipEntry& entry, std::uint64_t at, OutputFile& out, ProgressDisplay& progress);
    bool Inflate(const ZipEntry& entry, std::uint64_t at, OutputFile& out, ProgressDisplay& progress);
    // Writes `size` bytes of `data` and steps the section bar once.
    bool Deliver(const void* data, std::size_t size, OutputFile& out, ProgressDisplay& progress);
};

ArchiveReader::ArchiveReader() : state_(std::make_unique<State>()) {}
ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::Open(const std::string& path) {
    auto source = std::make_unique<FileZipSource>();
    if (!source->Open(path)) {
        state_->source.reset();
        state_->directory.reset();
        state_->current = nullptr;
        return state_->Fail("cannot open the archive " + Quoted(path));
    }
    return Open(std::move(source));
}

bool ArchiveReader::Open(std::unique_ptr<ZipSource> source) {
    State& s = *state_;
    s.current = nullptr;
    s.directory.reset();
    s.source = std::move(source);
    std::string error;
    if (s.source) s.directory = ZipDirectory::Read(*s.source, &error);
    if (!s.directory) {
        s.source.reset();
        return s.Fail(error.empty() ? "no archive" : error);
    }
    s.error.clear();
    return true;
}

bool ArchiveReader::IsOpen() const { return state_->directory.has_value(); }

bool ArchiveReader::Locate(const std::string& name) {
    State& s = *state_;
    s.current = s.directory ? s.directory->Find(name) : nullptr;
    if (!s.directory) return s.Fail("no archive is open");
    if (!s.current) return s.Fail("the archive has no entry " + Quoted(name));
    s.error.clear();
    return true;
}

const ZipEntry* ArchiveReader::Current() const { return state_->current; }

const std::string& ArchiveReader::LastError() const { return state_->error; }

std::uint32_t ArchiveReader::LastSystemError() const { return state_->error.empty() ? 0 : state_->systemError; }

std::optional<std::uint64_t> ArchiveReader::State::DataStart(const ZipEntry& entry) {
    const std::string name = Quoted(entry.name);
    if (entry.flags & kFlagEncrypted) {
        Fail("the entry " + name + " is encrypted");
        return std::nullopt;
    }
    if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
        Fail("the entry " + name + " is compressed by method " + std::to_string(entry.method) +
             ", which cannot be read (only stored and deflated entries can)");
        return std::nullopt;
    }
    if (entry.method == kMethodStored && entry.compressedSize != entry.uncompressedSize) {
        Fail("damaged archive: the stored entry " + name + " has two different sizes");
        return std::nullopt;
    }
    if (!source->ReadAt(entry.localHeaderOffset, kLocalHeaderSize, input) || U32(input, 0) != kLocalSignature) {
        Fail("damaged archive: the local header of " + name + " is missing");
        return std::nullopt;
    }
    if ((U16(input, 6) & kFlagEncrypted) || U16(input, 8) != entry.method) {
        Fail("damaged archive: the local header of " + name + " disagrees with the central directory");
        return std::nullopt;
    }
    const std::uint64_t start = entry.localHeaderOffset + kLocalHeaderSize + U16(input, 26) + U16(input, 28);
    const std::uint64_t size = source->Size();
    if (start > size || entry.compressedSize > size - start) {
        Fail("damaged archive: the data of " + name + " runs past the end of the archive");
        return std::nullopt;
    }
    return start;
}

bool ArchiveReader::State::Deliver(const void* data, std::size_t size, OutputFile& out, ProgressDisplay& progress) {
    if (size == 0) return true;
    if (!out.Write(data, size)) return Fail("cannot write the output file (the disk may be full)", out.Error());
    progress.Step(ProgressBar::Section);
    return true;
}

bool ArchiveReader::State::CopyStored(const ZipEntry& entry, std::uint64_t at, OutputFile& out,
                                      ProgressDisplay& progress) {
    uLong crc = crc32(0, Z_NULL, 0);
    for (std::uint32_t left = entry.uncompressedSize; left > 0;) {
        const std::size_t size = std::min<std::size_t>(left, kBufferSize);
        if (!source->ReadAt(at, size, input)) return Fail("cannot read the data of " + Quoted(entry.name));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(input.data()), static_cast<uInt>(size));
        if (!Deliver(input.data(), size, out, progress)) return false;
        at += size;
        left -= static_cast<std::uint32_t>(size);
    }
    if (crc != entry.crc32)
        return Fail("CRC-32 mismatch in " + Quoted(entry.name) + ": the archive says " + Hex32(entry.crc32) +
                    ", the data gives " + Hex32(static_cast<std::uint32_t>(crc)));
    return true;
}

bool ArchiveReader::State::Inflate(const ZipEntry& entry, std::uint64_t at, OutputFile& out,
                                   ProgressDisplay& progress) {
    const std::string name = Quoted(entry.name);
    InflateStream inflater;
    if (!inflater.ok()) return Fail("cannot start decompressing " + name + " (out of memory)");
    z_stream& z = *inflater.get();
    std::uint32_t inputLeft = entry.compressedSize;
    std::uint32_t outputLeft = entry.uncompressedSize;
    uLong crc = crc32(0, Z_NULL, 0);
    // The data ends at the end of the deflate stream, or (as other readers
    // take it) when all input is used and gave the stated size, which an
    // empty entry stored as deflated without any data does; the CRC-32
    // decides in both cases.
    bool done = false;
    while (!done) {
        // Fill the whole transfer buffer (or reach the end of the stream),
        // so that the bar steps once per buffer as for a stored entry.
        z.next_out = buffer.get();
        z.avail_out = static_cast<uInt>(kBufferSize);
        while (z.avail_out > 0 && !done) {
            if (z.avail_in == 0) {
                if (inputLeft == 0) {
                    if (kBufferSize - z.avail_out != outputLeft)
                        return Fail("damaged archive: the compressed data of " + name + " ends before its last block");
                    done = true;
                    break;
                }
                const std::size_t size = std::min<std::size_t>(inputLeft, kBufferSize);
                if (!source->ReadAt(at, size, input)) return Fail("cannot read the data of " + name);
                at += size;
                inputLeft -= static_cast<std::uint32_t>(size);
                z.next_in = reinterpret_cast<Bytef*>(&input[0]);
                z.avail_in = static_cast<uInt>(size);
            }
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                done = true;
            } else if (status != Z_OK) {
                return Fail("damaged archive: the compressed data of " + name + " cannot be decompressed (" +
                            (z.msg ? z.msg : "zlib error " + std::to_string(status)) + ")");
            }
        }
        const std::size_t produced = kBufferSize - z.avail_out;
        // Checked before writing: damaged data never writes past the size.
        if (produced > outputLeft)
            return Fail("damaged archive: " + name + " decompresses to more than its size of " +
                        std::to_string(entry.uncompressedSize) + " bytes");
        crc = crc32(crc, buffer.get(), static_cast<uInt>(produced));
        if (!Deliver(buffer.get(), produced, out, progress)) return false;
        outputLeft -= static_cast<std::uint32_t>(produced);
    }
    if (outputLeft != 0)
        return Fail("damaged archive: " + name + " decompresses to " +
                    std::to_string(entry.uncompressedSize - outputLeft) + " bytes, not its size of " +
                    std::to_string(entry.uncompressedSize));
    if (crc != entry.crc32)
        return Fail("CRC-32 mismatch in " + name + ": the archive says " + Hex32(entry.crc32) +
                    ", the data gives " + Hex32(static_cast<std::uint32_t>(crc)));
    return true;
}

bool ArchiveReader::ExtractCurrentTo(const std::string& path, SystemCalls& system, ProgressDisplay& progress) {
    bool created = false;
    return Extract(path, false, system, progress, &created);
}

bool ArchiveReader::ExtractCurrentToNew(const std::string& path, SystemCalls& system, ProgressDisplay& progress,
                                        bool* created) {
    return Extract(path, true, system, progress, created);
}

bool ArchiveReader::Extract(const std::string& path, bool onlyNew, SystemCalls& system, ProgressDisplay& progress,
                            bool* created) {
    *created = false;
    State& s = *state_;
    if (!s.current) return s.Fail("no entry is located");
    const ZipEntry& entry = *s.current;
    const std::optional<std::uint64_t> dataStart = s.DataStart(entry);
    if (!dataStart) return false;

    std::uint32_t error = syserr::kOk;
    std::unique_ptr<OutputFile> out;
    if (onlyNew) {
        out = system.CreateNewOutputFile(path, &error);
    } else {
        // A file a moment ago held by a virus scanner or an indexer often
        // opens at the second try.
        out = system.CreateOutputFile(path, &error);
        if (!out) out = system.CreateOutputFile(path, &error);
    }
    if (!out)
        return s.Fail("cannot open the output file " + Quoted(path) + " (error " + std::to_string(error) + ")", error);
    *created = true;

    progress.SetRange(ProgressBar::Section, entry.uncompressedSize);
    progress.SetStep(ProgressBar::Section, static_cast<std::uint32_t>(kBufferSize));
    bool ok = entry.method == kMethodStored ? s.CopyStored(entry, *dataStart, *out, progress)
                                            : s.Inflate(entry, *dataStart, *out, progress);
    // The copy ends with a read that finds nothing more, and that read steps
    // the bar as every other does: an empty entry steps once.
    if (ok) progress.Step(ProgressBar::Section);
    // The data is whole even when the system refuses the date (a damaged or
    // zero DOS date): the file then keeps the time of its writing.
    if (ok) out->SetDosTime(entry.dosDate, entry.dosTime);
    if (!out->Close() && ok) ok = s.Fail("cannot finish writing the output file " + Quoted(path), out->Error());
    if (!ok) {
        out.reset();
        system.DeleteFile(path);
        return false;
    }
    s.error.clear();
    return true;
}
