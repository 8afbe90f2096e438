#pragma once
// The small text readers the installer's records and settings share: the
// comma fields of a record, numbers read the way the C library's atoi and
// strtoul read them, and plain replacement.  The same on every host.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every comma-separated field of a record, in order; a record without a
// comma is one field, an empty record one empty field.  No escape is
// applied: callers replace "&comma;" in the fields that allow it.
std::vector<std::string> SplitFields(std::string_view record);

// Field `index` (from 0) of SplitFields(record), or "" when the record has
// fewer fields.
std::string Field(const std::vector<std::string>& fields, std::size_t index);

// atoi's reading: leading white space, an optional sign, then decimal digits
// up to the first other character; 0 when there are none.  Held to the
// range of int instead of overflowing.
int LeadingInt(std::string_view text);

// strtoul's reading into an unsigned 32-bit number in `base` (2 to 36, or 0
// for C notation: "0x" hexadecimal, a leading 0 octal): leading white space
// and a sign allowed, "0x" allowed in base 16, reading stops at the first
// character that is not a digit of the base; 0 when there are none or the
// base is invalid.  Saturates at 4294967295; a minus sign negates modulo
// 2^32.
std::uint32_t ReadUnsigned32(std::string_view text, int base);

// `text` with every occurrence of `from` (not empty) replaced by `to`, left
// to right; replaced text is not searched again.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// ReplaceAll(text, "&comma;", ","): the escape of the file, folder,
// registry and file type records.
std::string UnescapeCommas(std::string text);

// A letter A to Z in lower case; any other byte as it is (no code page).
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
