/*
 * Parses the built-in comma texts into 1-based wire and core rows, formats core size list entries
 * and finds cores by name. Each loader first resets its vector to a single empty row 0.
 * ParseCommaText then walks the text, calling a row-adding callback at each record start and a
 * store callback that fills the newest row field by field. LoadedDesignTables runs the wire
 * loader, then the core loader.
 */
#include "Tables.h"

#include <cstring>

#include "Numbers.h"

namespace zentrik {

namespace {

// Walks a comma text: each field lies between two commas, and a new record
// starts every `fieldsPerRecord` fields.  `store(field, text)` gets the field
// number (1-based within its record) after `newRow()` has run for field 1.
template <typename NewRow, typename Store>
void ParseCommaText(const char* text, int fieldsPerRecord, NewRow newRow, Store store) {
  // Parsing starts at the first comma, so any text before it is ignored; a text with no comma
  // yields no records.
  const char* previous = std::strchr(text, ',');
  int field = 0;
  while (previous != nullptr) {
    const char* next = std::strchr(previous + 1, ',');
    // A field needs a closing comma, so text after the last comma is dropped.
    if (next == nullptr) break;
    // Field numbers cycle from 1 to fieldsPerRecord: with 4 fields per record, the fifth field
    // seen becomes field 1 of a new record.
    field = field == fieldsPerRecord ? 1 : field + 1;
    if (field == 1) newRow();
    // The field is passed exactly as it lies between the commas, blanks included.
    store(field, std::string(previous + 1, next));
    previous = next;
  }
}

}  // namespace

void DesignTables::DataLoad() {
  // Row 0 is a default record, so the first parsed wire lands at index 1.
  wires.assign(1, WireGauge{});
  ParseCommaText(
      WireTableText, 4, [this] { wires.emplace_back(); },
      [this](int field, const std::string& text) {
        WireGauge& row = wires.back();
        double value = LeadingNumber(text);
        switch (field) {
          case 1: row.gauge = value; break;
          case 2: row.resistance = value; break;
          case 3: row.diameter = value; break;
          case 4: row.area = value; break;
        }
      });
}

void DesignTables::ArrayData_MA_Load() {
  cores.assign(1, CoreRecord{});
  ParseCommaText(
      CoreTableText, 10, [this] { cores.emplace_back(); },
      [this](int field, const std::string& text) {
        CoreRecord& row = cores.back();
        // The name is kept untrimmed, and FindCore compares against it exactly.
        if (field == 1) {
          row.name = text;
          row.available = true;
          return;
        }
        double value = LeadingNumber(text);
        switch (field) {
          case 2: row.outerDiameter = value; break;
          case 3: row.innerDiameter = value; break;
          case 4: row.height = value; break;
          case 5: row.pathLength = value; break;
          case 6: row.coreArea = value; break;
          case 7: row.windowArea = value; break;
          case 8:
            row.areaProduct = value;
            // maxAreaProduct is never reset here, so a reload keeps the larger of the old maximum
            // and the new one.
            if (value > maxAreaProduct) maxAreaProduct = value;
            break;
          case 9: row.mass = value; break;
          case 10: row.surfaceArea = value; break;
        }
      });
}

DesignTables LoadedDesignTables() {
  DesignTables tables;
  tables.DataLoad();
  tables.ArrayData_MA_Load();
  return tables;
}

std::string DesignTables::CoreListEntry(int row) const {
  // at() throws std::out_of_range for a row outside the table.
  const CoreRecord& core = cores.at(static_cast<size_t>(row));
  std::string name = Trim(core.name);
  std::string entry = name;
  // Names shorter than 20 characters are padded to 20; longer ones are not cut, so their
  // dimensions start later in the entry.
  if (name.size() < 20) entry.append(20 - name.size(), ' ');
  // Each dimension is rounded to whole millimetres before being written as text.
  auto mm = [](double value) { return NumberText(RoundHalfEven(value, 0)); };
  entry += " OD= " + mm(core.outerDiameter) + "mm,  ID= " + mm(core.innerDiameter) +
           " mm, Height = " + mm(core.height) + "mm";
  return entry;
}

std::vector<std::string> DesignTables::CoreListEntries() const {
  // The leading empty entry keeps each entry's index equal to its core row.
  std::vector<std::string> entries{""};
  for (size_t row = 1; row < cores.size(); ++row) entries.push_back(CoreListEntry(static_cast<int>(row)));
  return entries;
}

int DesignTables::FindCore(const std::string& name) const {
  // Row 0 is skipped, so a return of 0 always means that no core has that name.
  for (size_t row = 1; row < cores.size(); ++row) {
    if (cores[row].name == name) return static_cast<int>(row);
  }
  return 0;
}

}  // namespace zentrik
