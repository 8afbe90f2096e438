#pragma once
// Writes a zip archive the installer's reader takes: one part, no 64-bit
// extension, every entry deflated, nothing in the output that depends on
// when or where it was made, so the same entries give the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZipWriter {
public:
    // Adds an entry: `name` stored as given (the installer looks entries up
    // by exactly this text, letter case aside), the bytes deflated at the
    // best compression, the DOS date and time as given.  Entries stay in
    // the order added.  Throws std::length_error when the entry or the
    // archive would outgrow the format (4 GiB, 65535 entries).
    void Add(const std::string& name, std::string_view bytes, std::uint16_t dosDate, std::uint16_t dosTime);

    // The archive: local headers and data in the order added, the central
    // directory and its end record (no comment).
    std::string Finish() const;

    std::size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        std::uint16_t dosDate, dosTime;
        std::uint32_t crc, uncompressedSize;
        std::string compressed;
    };
    std::vector<Entry> entries_;
};

// The DOS date and time of a moment given as local calendar fields (year
// with century, month 1-12); moments before 1980 give 1 January 1980,
// 00:00, the first the format can hold; seconds are halved.
void ToDosDateTime(int year, int month, int day, int hour, int minute, int second, std::uint16_t* dosDate,
                   std::uint16_t* dosTime);
