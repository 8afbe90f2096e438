// The names under which the designer's inputs travel outside the forms: the
// command-line options, and the keys of the JSON output's "inputs", which a
// design file (--input) and the header row of a batch file use as well.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Inputs.h"

namespace zentrik {

// One box of the input form and its names.
struct InputBox {
  InputControl control;
  const char* option;            // "--output-voltage"
  const char* name;              // "outputVoltage", as in the JSON output's inputs
  std::string InputFormState::*text;  // the box's text in the form
};

// Every box a check can reject, in the order of the checks.
extern const InputBox kInputBoxes[14];

const InputBox& BoxOf(InputControl control);

// The inputs by name, each value a text: a box's text as typed (".2"), or
// the value of a mode field ("-1", "Regulation", "TC05").
using InputValues = std::vector<std::pair<std::string, std::string>>;

// "" when every name is an input's name (or `ignored`) and none repeats;
// otherwise why not.
std::string CheckInputNames(const std::vector<std::string>& names, const std::vector<std::string>& ignored = {});

// Sets `form` and the mode fields of `inputs` from `values`, as typing into
// the boxes and clicking the check boxes would; names not in `values` keep
// what they hold.  Besides the boxes' names it takes the mode fields:
// shutdownSelected (-1 or 0) and calculationTypeName ("Shutdown" or
// "Regulation"), which must agree when both are given; calculatorType (1 or
// 2; without it a non-empty coreName means Pick Core); calculateTurns (-1 or
// 0; without it a non-empty turns text means the designer's turns).
// `ignored` names are accepted and skipped.  Returns "" or, changing
// nothing, why the values cannot be taken: an unknown or repeated name, or
// a mode value out of range.  Box texts are not checked here:
// ValidateInputs does that.
std::string ApplyInputValues(const InputValues& values, InputFormState& form, DesignInputs& inputs,
                             const std::vector<std::string>& ignored = {});

// The shortest plain decimal text that reads back as `value` ("0.3",
// "100000", "0.000015"): what a box would hold to give exactly this value.
// Negative values keep their sign, which the checks then reject.
std::string PlainNumberText(double value);

}  // namespace zentrik
