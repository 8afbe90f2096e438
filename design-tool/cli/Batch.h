// Batch designs: one design per row of a CSV file whose header row names
// the inputs (the names of the JSON output's "inputs").
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace zentrik {

// Designs every row of `csvText` as Show Results would with the form's
// defaults for every input the header does not name, and writes one line
// per row: the JSON object that `zentrik --json` prints for that design with
// the row's "line" in front, or (`asCsv`) a CSV line of the outcome, the
// message of a rejected row, the summary's texts and the advisories.  A
// rejected row says why in its own line; the other rows still design.  A
// blank cell is a value not given: the input takes the form's default, as
// when its column is missing.  `fileName` names the file in messages.
// Returns the exit status: 0 when every row is a design, 1 when some row
// was rejected, else 2 when some row stopped with an advisory; 65 (with a
// message to `err` and no output) when the text has no header row, an
// unknown or repeated name in it, or a quoted field left open.
int RunBatch(std::string_view csvText, const std::string& fileName, bool asCsv, std::ostream& out,
             std::ostream& err);

}  // namespace zentrik
