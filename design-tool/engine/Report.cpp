/*
 * Builds the HTML design report as a single string, in a fixed order: logo, the inputs table, who
 * chose the core, the summary table, the core picture, core data for one core and for the stack, a
 * material note and the disclaimer. The input and summary cells copy the texts of a SummaryTexts
 * by row index, through the InputRow and SummaryRow positions. The core data is formatted here
 * from the core table. Font, Cell and HeaderRow produce the exact tag bytes, since the output is
 * compared byte for byte. FileUrlReference makes picture references that need no quotes.
 */
#include "Report.h"

#include <string>

#include "Contacts.h"
#include "Numbers.h"

namespace zentrik {

namespace {

// The seven styles; each begins with the same font list.
constexpr char kFonts[] = "font-family:Verdana,Arial,Helvetica,sans-serif;";
// These are built once at static initialisation. Any change to a style alters every cell that uses
// it.
const std::string S9B = std::string(kFonts) + "font-size:9px;color:midnightblue;font-weight:bold";
const std::string S9 = std::string(kFonts) + "font-size:9px;color:midnightblue;";
const std::string S9W = std::string(kFonts) + "font-size:9px;color:#ffffff;";
const std::string S12 = std::string(kFonts) + "font-size:12px;color:maroon;font-weight:bold";
const std::string S14 = std::string(kFonts) + "font-size:14px;color:maroon;font-weight:bold";
const std::string S16 = std::string(kFonts) + "font-size:16px;color:maroon;font-weight:bold";
const std::string S18 = std::string(kFonts) + "font-size:18px;color:#0000ff;font-weight:bold";

// The three openers the cells use: two blanks, one blank, "font" twice.
constexpr char F2[] = "<font  style='";
constexpr char F1[] = "<font style='";
constexpr char FF[] = "<font font style='";

// An opener, its style and the text of a font element.
std::string Font(const char* opener, const std::string& style, const std::string& text) {
  // The text is inserted without escaping, so captions can carry markup such as "<br>" or
  // "&nbsp;".
  return opener + style + "'>" + text + "</font>";
}

// A centred cell holding one font element.
std::string Cell(const char* opener, const std::string& style, const std::string& text) {
  return "<td align=center>" + Font(opener, style, text) + "</td>";
}

// A header row: one centred bold cell per caption, then `end` (the core data
// table's header ends in an opening "<tr>", which browsers take in stride).
template <size_t N>
std::string HeaderRow(const char* opener, const char* const (&captions)[N], const char* end = "</tr>") {
  std::string row = "<tr>";
  for (const char* caption : captions) row += Cell(opener, S9B, caption);
  return row + end;
}

// Twelve captions, in the same order as the summary form's input rows.
const char* const kInputCaptions[] = {
    "Output Voltage",  "Output Current",  "Min Input Voltage", "Inductor Voltage Drop",
    "Diode Voltage Drop", "Switching Frequency", "Overwind Factor", "Max Duty Ratio",
    "Current Density", "Window Fill Factor", "Turns Selected", "Core Size"};

const char* const kInputUnits[] = {"Amps",    "Volts",  "Volts",  "Volts",
                                   "Hz",      "&nbsp;", "&nbsp;", "amps/cm\xB2",
                                   "&nbsp;",  "&nbsp;", "&nbsp;"};

const char* const kSummaryCaptions[] = {"No.of Turns", "Wire Size",        "Copper Loss",
                                        "Core Loss",   "Total Losses",     "Temperature Rise",
                                        "Reset Field", "Control Current"};

const char* const kSummaryUnits[] = {"AWG", "Watts", "Watts", "Watts", "\xB0" "C", "Oe", "mA"};

const char* const kCoreCaptions[] = {"Part No.",   "OD<br>mm",     "ID<br>mm",
                                     "HT<br>mm",   "Lm<br>cm",     "Ac<br>sq.cm",
                                     "Mass<br>g",  "Wa<br>sq.cm",  "WaAc<br>cm4"};

// Rows of the summary form's groups that the report copies.
enum InputRow { kOutputVoltage = 0, kWindowFillFactor = 9, kTurnsSelected = 10, kCoreSizeSelected = 11 };
enum SummaryRow { kCoreSize = 0, kTurns = 1, kWireSize = 2, kControlCurrent = 8 };

// A row past the end yields a reference to a static empty string, so a short vector gives empty
// cells rather than an out-of-range access.
const std::string& Value(const std::vector<FieldRow>& rows, size_t row) {
  static const std::string kNone;
  return row < rows.size() ? rows[row].value : kNone;
}

}  // namespace

std::string DesignReportText(const SummaryTexts& summary, const DesignInputs& inputs,
                             const DesignResult& result, const DesignTables& tables,
                             const ReportPictures& pictures, char sep) {
  const bool programChose = inputs.calculatorType != kPickCore;
  const int stack = inputs.coresToStack;
  const std::string& coreText = Value(summary.summaryOutput, kCoreSize);
  // For example, a stack of 3 gives " - Stacked by 3 ", with blanks on both sides.
  const std::string stackSuffix = stack == 1 ? std::string() : " - Stacked by " + std::to_string(stack) + " ";
  CoreRecord core;  // a design always has its row; an empty one keeps a stray call harmless
  // As in MakeIntermediateTexts, index 0 and out-of-range indices keep the empty record.
  if (result.coreIndex > 0 && static_cast<size_t>(result.coreIndex) < tables.cores.size())
    core = tables.cores[static_cast<size_t>(result.coreIndex)];
  auto plain = [sep](double value) { return NumberText(value, sep); };
  // Rounds to 2 decimals half-even, then trims trailing zeros, so 12.50 reads "12.5".
  auto twoDp = [sep](double value) { return NumberText(RoundHalfEven(value, 2), sep); };

  std::string h;
  // Only a capacity hint; the text may grow past it.
  h.reserve(12000);
  // Logo and the inputs' title.
  h += "<table cellpadding=0 cellspacing=0 width=500 align=center border=0>";
  // The reference is written without quotes, which is why picture references contain no blanks. An
  // empty reference gives "<img src=>".
  h += "<tr><td align=center><img src=" + pictures.logo + "></td></tr></table><br>";
  h += "<table cellpadding=0 cellspacing=0 width=700 align=center border=0>";
  h += "<tr><td colspan=9 align=center>" + Font(F2, S14, "Inputs to Zentrik Core Design Tool") +
       "<br><br></td></tr></table>";

  // The inputs: captions, units (one cell more than the others), values.
  h += "<table cellpadding=0 cellspacing=0 width=650 align=center border=1>";
  h += HeaderRow(F2, kInputCaptions);
  h += "<tr align=center><td>" + Font(F2, S9, "Volts") + "</td>";
  for (const char* unit : kInputUnits) h += Cell(F1, S9, unit);
  h += Cell(F1, S9W, "") + "</tr>";
  // The first value cell is written without Cell but inside a centred row. Rows 1 to 9 follow,
  // then the turns and core cells.
  h += "<tr align=center><td>" + Font(F2, S9, Value(summary.inputValues, kOutputVoltage)) + "</td>";
  for (size_t row = kOutputVoltage + 1; row <= kWindowFillFactor; ++row)
    h += Cell(F2, S9, Value(summary.inputValues, row));
  const std::string& turnsSelected = Value(summary.inputValues, kTurnsSelected);
  // The leading number decides this cell. "012" reads 12 and is shown as "012"; "", "0" and "-4"
  // read 0 (no sign is read) and give &nbsp;. "12abc" reads 12 and is shown as typed.
  if (LeadingNumber(turnsSelected) > 0)
    h += Cell(F2, S9, turnsSelected);
  else
    h += Cell(F1, S9, "&nbsp;");
  // When the program chose the core, this cell reads "Calculated" whatever row 11 holds.
  h += "<td align=center>" +
       Font(F2, S9, programChose ? std::string("Calculated") : Value(summary.inputValues, kCoreSizeSelected)) +
       "</td></tr>";
  h += "</table><br><br><hr width=650><br>";

  // Who chose the core.
  h += "<table cellpadding=0 cellspacing=0 width=650 align=center border=0>";
  // The program's choice puts the core name in a second, larger blue element. The designer's
  // choice keeps the name inside the maroon heading.
  if (programChose)
    h += "<tr><td colspan=9 align=center>" + Font(F2, S16, "Core size selected by Program  ") +
         Font(F2, S18, coreText + stackSuffix) + "<br></td></tr>";
  else
    h += "<tr><td colspan=9 align=center>" +
         Font(F2, S16, "Core size selected by Designer " + coreText + stackSuffix) + "<br></td></tr>";
  h += "</table><br>";

  // The summary.
  h += "<table cellpadding=0 cellspacing=0 width=650 align=center border=0>";
  h += "<tr><td colspan=8 align=center>" +
       Font(FF, S14, "Summary of Zentrik " + summary.calculationType + " Design ") +
       "<br><br></td></tr></table>";
  h += "<table cellpadding=0 cellspacing=0 width=650 align=center border=1>";
  h += HeaderRow(F2, kSummaryCaptions);
  // A white "." fills the units cell under the turns caption, so it is invisible on a white page.
  h += "<tr align=center><td>" + Font(FF, S9W, ".") + "</td>";
  for (const char* unit : kSummaryUnits) h += Cell(F2, S9, unit);
  h += "</tr>";
  // The summary starts at the turns row: the core size (row 0) appears in the heading above, not
  // in this table.
  h += "<tr align=center><td>" + Font(F1, S9, Value(summary.summaryOutput, kTurns)) + "</td>";
  // Rows 2 to 8 give seven values, one under each of the seven units.
  for (size_t row = kWireSize; row <= kControlCurrent; ++row) h += Cell(F1, S9, Value(summary.summaryOutput, row));
  h += "</tr>";
  h += "</table><br><hr width=650><br>";

  // The core: picture, then its data and the stack's.
  h += "<table cellpadding=0 cellspacing=0 width=650 align=center border=0>";
  h += "<tr><td colspan=8 align=center>" + Font(F1, S12, "CORE DETAILS") + "</td></tr></table>";
  h += "<table cellpadding=0 cellspacing=0 width=650 align=center border=0>";
  h += "<tr><td><center><img src=" + pictures.core + " width=350 height=225></center></td>";
  h += "<td>" + Font(FF, S9B, "<br>") + "</td></TR>";
  h += "</table><br><hr width=700><br>";
  h += "<center>";
  h += "<table cellpadding=0 cellspacing=0 align=center border=0>";
  h += "<tr><td colspan=4 align=center>" + Font(FF, S14, "Core Data") + "</td></tr></table>";
  h += "<table cellspacing=0 cellpadding=0 width = 550 border=1>";
  h += HeaderRow(F1, kCoreCaptions, "<tr>");
  // The name cell plus eight values makes nine cells, one per core data caption.
  auto coreRow = [&](const std::string& name, const std::string (&values)[8]) {
    h += "<tr align=center><td>" + Font(F1, S9, name) + "</td>";
    for (const std::string& value : values) h += Cell(F1, S9, value);
    h += "</tr>";
  };
  // Dimensions in millimetres use the plain text. The other values are rounded to 2 decimals.
  coreRow(coreText, {plain(core.outerDiameter), plain(core.innerDiameter), plain(core.height),
                     twoDp(core.pathLength), twoDp(core.coreArea), twoDp(core.mass), twoDp(core.windowArea),
                     twoDp(core.areaProduct)});
  // Height, core area and mass scale with the stack, while the diameters, path length and window
  // area do not. The area product comes from the result, not the table. A stack of 3 on a 12.7 mm
  // height shows "38.1", because 15 significant digits hide the binary error. A single core
  // repeats the first row, named "… * 1".
  coreRow(coreText + " * " + std::to_string(stack),
          {plain(core.outerDiameter), plain(core.innerDiameter), plain(stack * core.height),
           twoDp(core.pathLength), twoDp(stack * core.coreArea), twoDp(stack * core.mass),
           twoDp(core.windowArea), twoDp(result.actualAreaProduct)});
  h += "</table>";
  h += "<br><table cellpadding=0 cellspacing=0 align=center border=0><tr><td width=250>" +
       Font(FF, S9B, "  ORLENTA ALLOY7Q") + "</TD><td align=center>" + Font(FF, S9B, " ") +
       "</TD><TD align=center>" + Font(FF, S9B, "") + "</TD><TD align=center>" +
       Font(FF, S9B, "MASS +(-) 3%") + "</TD></TR></TABLE>";
  h += "<br><hr width=700>";
  h += "</center>";

  // The disclaimer and the element the viewer clicks to print.
  h += "<br><table cellpadding=0 cellspacing=0 width=650 align=center border=0>";
  h += "<tr><td>" +
       Font(FF, S9B,
            "Designs generated by this software are believed to be accurate and reliable , but are "
            "presented without guarantee or warranty,") +
       "</TD></tr>";
  h += "<tr><td>" +
       Font(FF, S9B,
            "expressed or implied. Designer needs to verify all the information provided in this "
            "software using it in actual circuitry. ") +
       "</TD></tr>";
  h += "<tr><td>" +
       Font(FF, S9B,
            std::string("Any additional design questions should be directed to:  Orlenta, Inc Applications "
                        "Development Group at ") +
                SupportPhoneUSA + " OR e-mail questions to " + SupportEmail + ".") +
       "</TD></tr>";
  h += "</TABLE>";
  h += "<table><tr><td align=center><input type=hidden name=print value=prt onclick='window.print()'>"
       "</td></tr></table>";
  return h;
}

std::string DesignReportFile(const SummaryTexts& summary, const DesignInputs& inputs,
                             const DesignResult& result, const DesignTables& tables,
                             const ReportPictures& pictures, char separator) {
  // Only the final CR LF is added; the text itself contains no line ends.
  return DesignReportText(summary, inputs, result, tables, pictures, separator) + "\r\n";
}

std::string FileUrlReference(const std::string& absolutePath) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Iterating as unsigned char keeps c >> 4 in 0 to 15 for bytes over 127. For example, 0xB0
  // becomes "%B0" and a space becomes "%20". '/' and ':' pass through, so the path keeps its
  // shape.
  for (unsigned char c : absolutePath) {
    bool safe = c > 32 && c < 127 && c != '"' && c != '\'' && c != '>' && c != '<' && c != '%' &&
                c != '`' && c != '=';
    if (safe) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace zentrik
