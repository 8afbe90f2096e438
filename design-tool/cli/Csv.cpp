#include "Csv.h"

namespace zentrik {

CsvText ReadCsv(std::string_view text) {
  CsvText csv;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool blank = true;  // nothing but a line end so far
    for (;;) {
      if (i < text.size() && text[i] == '"' && field.empty()) {
        // A quoted field runs to the quote that no second quote follows.
        ++i;
        int startLine = line;
        for (;;) {
          if (i >= text.size()) {
            csv.error = "line " + std::to_string(startLine) + ": a quoted field is not closed";
            return csv;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        blank = false;
      }
      // The rest of the field, up to a comma or the line end.
      while (i < text.size() && text[i] != ',' && text[i] != '\n') {
        if (!(text[i] == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
          field += text[i];
          blank = false;
        }
        ++i;
      }
      record.fields.push_back(std::move(field));
      field.clear();
      if (i < text.size() && text[i] == ',') {
        ++i;
        blank = false;
        continue;
      }
      if (i < text.size()) ++i;  // the line end
      ++line;
      break;
    }
    if (!blank) csv.records.push_back(std::move(record));
  }
  return csv;
}

std::string CsvField(const std::string& text) {
  bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
               (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return text;
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\n";
}

}  // namespace zentrik
