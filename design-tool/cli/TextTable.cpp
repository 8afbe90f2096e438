/*
 * Lays rows of UTF-8 cells out as a plain-text table. AlignedTable first measures every column
 * with TextColumns, which counts characters rather than bytes, then pads each cell to its column's
 * width.
 */
#include "TextTable.h"

#include <algorithm>

namespace zentrik {

size_t TextColumns(const std::string& utf8) {
  size_t n = 0;
  // Counts every byte except continuation bytes (10xxxxxx), so "°C" is three bytes but two
  // columns.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string AlignedTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& leftAligned) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TextColumns(row[i]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      std::string pad(widths[i] - TextColumns(row[i]), ' ');
      bool left = i >= leftAligned.size() || leftAligned[i];
      if (i > 0) line += "  ";
      line += left ? row[i] + pad : pad + row[i];
    }
    // Drops the padding of left-aligned last cells; for a line of blanks only, npos + 1 wraps to 0
    // and erases it all.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

}  // namespace zentrik
