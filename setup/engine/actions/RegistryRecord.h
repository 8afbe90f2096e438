#pragma once
// The decisions of the registry and file type records, as plain functions:
// reading the fields, the roots, the value data by type letter, the text of
// a failed value and the keys of a file type.  RegistryAction and
// FileTypeAction carry them out over SystemCalls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SystemCalls.h"

// The comma-separated fields of a registry or file type record, "&comma;"
// replaced by a comma in each field after splitting (so an escaped comma
// never splits a field).
std::vector<std::string> SplitEscapedFields(std::string_view record);

// The root a record names: exactly "HKCR", "HKCU", "HKLM" or "HKU" (the case
// counts, so "hklm" is no root).  None for any other text.
std::optional<RegistryRoot> ParseRegistryRoot(std::string_view text);
// The root's full name, as the registry editor shows it: "HKEY_LOCAL_MACHINE".
const char* RegistryRootLongName(RegistryRoot root);

// A value as it is stored: its type and its bytes.
struct RegistryData {
    RegistryType type = RegistryType::None;
    std::string bytes;

    bool operator==(const RegistryData& other) const { return type == other.type && bytes == other.bytes; }
};

// REG_BINARY data: the text split at blanks, tabs, CR and LF (runs of them
// separate once; no piece is empty), each piece read as a hexadecimal number
// as strtoul reads it, one byte per piece: the number's low byte.  "01 ff 7"
// gives 1, 255, 7; a piece without hexadecimal digits gives 0.
std::string BinaryValueBytes(std::string_view data);

// REG_DWORD data: the text read as an unsigned hexadecimal number (strtoul's
// reading: blanks, a sign and "0x" allowed, reading stops at the first
// character that is not a hexadecimal digit, saturating at ffffffff), as the
// four bytes the registry stores, least significant first.  "10" is 16.
std::string DwordValueBytes(std::string_view data);

// A value record's type and data as stored, by the first letter of the type
// in either case: b REG_BINARY, d REG_DWORD, s REG_SZ with its terminating
// zero.  None for an empty type or another letter.
std::optional<RegistryData> EncodeRegistryValue(std::string_view type, std::string_view data);

// The error text of a value that could not be written.  It ends with the
// data, without a closing quote, as the installer has always written it.
std::string ValueErrorText(std::string_view subKey, std::string_view name, std::string_view type,
                           std::string_view data);

// One key a file type record creates (or opens) below HKEY_CLASSES_ROOT,
// in order.  A key that cannot be created ends the record.
struct FileTypeKey {
    std::string subKey;
    std::string defaultValue;           // REG_SZ, stored without its terminating zero
    std::vector<std::string> logItems;  // registry key items, logged once the key is there
};

// The keys of a file type record (fields: extension, type name,
// description, open command, icon file, icon index; missing fields are
// empty): the extension with the type name, the type with its description,
// the open command key (which logs shell, open and command parent first,
// and the command key a second time, which the log keeps once), and the
// DefaultIcon key only when there is an icon file, its value the file with
// "," and the index when the index is not empty.  Log items are "HKCR,"
// and the key.  Empty when the extension or the type name is empty: those
// would write the default value of HKEY_CLASSES_ROOT itself and log the
// root for removal.
std::vector<FileTypeKey> FileTypeKeys(const std::vector<std::string>& fields);
