// A design as JSON: the records by their field names, the summary's texts
// and the advisories (texts in UTF-8), and the inputs read back from such a
// document.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Design.h"
#include "InputNames.h"
#include "Inputs.h"
#include "OutputTexts.h"

namespace zentrik {

// Keys keep the order of the records.
using Json = nlohmann::ordered_json;

// "design", "rejected", "area-product" or "no-core".
const char* OutcomeName(const ShowResultsOutcome& outcome);
const char* OutcomeName(DesignOutcome outcome);

// The record by its field names.  `turnsText`, the turns box, is added as
// "turns" when the designer gives the turns, so that the inputs are
// complete enough to design again.
Json InputsJson(const DesignInputs& inputs, const std::string& turnsText);
Json ResultJson(const DesignResult& result);
Json AdvisoriesJson(const std::vector<Advisory>& advisories);
// The first line of each advisory, in the order they show, joined by " | ".
std::string AdvisoryHeadlines(const std::vector<Advisory>& advisories);
Json SummaryJson(const SummaryTexts& summary);

// The whole of one Show Results: outcome, the rejection (message, control,
// option, and "input", the input's name), advisories, inputs, result (null
// when rejected) and, for a finished design, the summary.
Json ShowResultsJson(const ShowResultsOutcome& outcome, const DesignInputs& inputs, const DesignResult& result,
                     const std::string& turnsText);

// The inputs of a design file: the JSON output's "inputs" object, or a
// whole output document that holds one.  Numbers become the plain decimal
// text that reads back as the same value; texts are taken as typed.
// Returns "" or why the document cannot be read (`values` is then
// incomplete).
std::string InputValuesFromJson(const Json& document, InputValues& values);

}  // namespace zentrik
