// Plain-text layout for the terminal.
#pragma once

#include <string>
#include <vector>

namespace zentrik {

// Width of a UTF-8 text in characters (continuation bytes do not count).
size_t TextColumns(const std::string& utf8);

// `rows` as columns two blanks apart, each as wide as its widest cell,
// every line ending in a line break and without trailing blanks.  Columns
// whose `leftAligned` entry is true (or missing) are aligned left, the
// others right.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& leftAligned);

}  // namespace zentrik
