// The HTML design report: one line of HTML that documents a design, the
// file that "View Report" writes and the viewer shows, saves and prints.
// Browsers read it, so its text is fixed byte for byte (odd tags included);
// it is Windows-1252 ("°" is 0xB0, "²" 0xB2), with no character-set
// declaration, as the forms show the texts.
#pragma once

#include <string>

#include "Design.h"
#include "Inputs.h"
#include "OutputTexts.h"
#include "Tables.h"

namespace zentrik {

// How the report refers to its two pictures: references without blanks,
// written without quotes; empty when the picture file does not exist.
struct ReportPictures {
  std::string logo;  // "orlenta_logo.gif"
  std::string core;  // "corenogap.gif"
};

inline constexpr char kLogoPicture[] = "orlenta_logo.gif";
inline constexpr char kCorePicture[] = "corenogap.gif";
inline constexpr char kReportFileName[] = "temp.htm";

// The report text, without the line end.  The cells copy the summary form's
// texts (`summary`, as MakeSummaryTexts makes them for this design); the
// heading and the core data come from the records and the core table.
// `separator` is the decimal separator of the core data numbers.
std::string DesignReportText(const SummaryTexts& summary, const DesignInputs& inputs,
                             const DesignResult& result, const DesignTables& tables,
                             const ReportPictures& pictures, char separator = '.');

// The bytes of the report file: the text as one line, then CR LF.
std::string DesignReportFile(const SummaryTexts& summary, const DesignInputs& inputs,
                             const DesignResult& result, const DesignTables& tables,
                             const ReportPictures& pictures, char separator = '.');

// A picture reference for a host without short paths: the path as a file
// address with every byte that could end an unquoted attribute (blanks,
// quotes, '>', '%', controls, bytes over 127) written as %XX.
std::string FileUrlReference(const std::string& absolutePath);

}  // namespace zentrik
