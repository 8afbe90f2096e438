/*
 * Builds a zip archive in memory in two phases. Add deflates each entry with zlib, computes its
 * CRC-32 and stores it in entries_. Finish then writes every local header followed by its data, a
 * central directory that points back at those headers, and the end record, all little-endian
 * through Put16 and Put32. Finish leaves the entries unchanged, so calling it again gives the same
 * bytes.
 */
#include "ZipWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace {

constexpr std::uint16_t kVersion = 20;  // 2.0: deflate, made on and for MS-DOS
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kArchiveAttribute = 0x20;

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 0x04034b50 comes out as 50 4b 03 04, the zip local header signature.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Raw deflate (no zlib header), as zip entries hold it.
std::string Deflate(std::string_view bytes) {
    z_stream stream{};
    // The negative window size makes zlib produce raw deflate with a 32 KiB window; memory level 9
    // is zlib's largest.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start deflating");
    // deflateBound gives the most the output can need, so the single Z_FINISH call below has to
    // end the stream; any other result is thrown.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib cannot deflate an entry");
    return out;
}

}  // namespace

void ToDosDateTime(int year, int month, int day, int hour, int minute, int second, std::uint16_t* dosDate,
                   std::uint16_t* dosTime) {
    // Years before 1980 become 1 January 1980 00:00, and later years are capped at 2107 so that
    // year - 1980 fits seven bits. For example, 1981-03-15 13:45:30 gives date 1<<9 | 3<<5 | 15 =
    // 623 and time 13<<11 | 45<<5 | 15 = 28079.
    if (year < 1980) {
        year = 1980;
        month = day = 1;
        hour = minute = second = 0;
    }
    if (year > 2107) year = 2107;
    *dosDate = static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
    *dosTime = static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
}

void ZipWriter::Add(const std::string& name, std::string_view bytes, std::uint16_t dosDate, std::uint16_t dosTime) {
    // A size of exactly 0xFFFFFFFF is refused. Names must fit the 16-bit length field, and a
    // 65536th entry is refused because the end record counts entries in 16 bits.
    if (bytes.size() >= 0xFFFFFFFFu || name.size() > 0xFFFF || entries_.size() >= 0xFFFF)
        throw std::length_error("the entry does not fit a zip archive: " + name);
    Entry entry{name, dosDate, dosTime, 0, static_cast<std::uint32_t>(bytes.size()), Deflate(bytes)};
    // crc32(0, Z_NULL, 0) gives the starting value; the CRC covers the uncompressed bytes.
    entry.crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    entries_.push_back(std::move(entry));
}

std::string ZipWriter::Finish() const {
    std::string out;
    std::vector<std::uint32_t> offsets;
    for (const Entry& e : entries_) {
        // Each offset is recorded before its header is written, for the central directory record
        // that points back at it.
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        Put32(out, 0x04034b50);
        Put16(out, kVersion);
        Put16(out, 0);  // flags: sizes are known up front, names are the system code page's
        Put16(out, kDeflated);
        Put16(out, e.dosTime);
        Put16(out, e.dosDate);
        Put32(out, e.crc);
        Put32(out, static_cast<std::uint32_t>(e.compressed.size()));
        Put32(out, e.uncompressedSize);
        Put16(out, static_cast<std::uint32_t>(e.name.size()));
        Put16(out, 0);  // no extra field
        out += e.name;
        out += e.compressed;
        // Checked after each entry, so every stored offset and the directory offset fit in 32
        // bits.
        if (out.size() >= 0xFFFFFFFFu) throw std::length_error("the archive outgrows 4 GiB");
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        Put32(out, 0x02014b50);
        Put16(out, kVersion);  // made by
        Put16(out, kVersion);  // needed to extract
        Put16(out, 0);
        Put16(out, kDeflated);
        Put16(out, e.dosTime);
        Put16(out, e.dosDate);
        Put32(out, e.crc);
        Put32(out, static_cast<std::uint32_t>(e.compressed.size()));
        Put32(out, e.uncompressedSize);
        Put16(out, static_cast<std::uint32_t>(e.name.size()));
        Put16(out, 0);  // extra field
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk number
        Put16(out, 0);  // internal attributes
        Put32(out, kArchiveAttribute);
        Put32(out, offsets[i]);
        out += e.name;
    }
    const std::uint32_t directorySize = static_cast<std::uint32_t>(out.size()) - directoryOffset;
    // Disk numbers are 0 and 0, then the entry count for this disk and the total count, which are
    // equal in a single-part archive.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries_.size()));
    Put16(out, static_cast<std::uint32_t>(entries_.size()));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0);  // comment length
    return out;
}
