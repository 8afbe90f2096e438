#include "InputNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Numbers.h"

namespace zentrik {

const InputBox kInputBoxes[14] = {
    {InputControl::txtOutPutVoltage, "--output-voltage", "outputVoltage", &InputFormState::outputVoltage},
    {InputControl::txtOutPutCurrent, "--output-current", "outputCurrent", &InputFormState::outputCurrent},
    {InputControl::txtMinInputVoltage, "--min-input-voltage", "minInputVoltage", &InputFormState::minInputVoltage},
    {InputControl::txtInductorDrop, "--inductor-drop", "inductorVoltageDrop", &InputFormState::inductorDrop},
    {InputControl::txtDiodeDrop, "--diode-drop", "diodeVoltageDrop", &InputFormState::diodeDrop},
    {InputControl::txtFrequency, "--frequency", "switchingFrequency", &InputFormState::frequency},
    {InputControl::txtOverwind, "--overwind", "overwindFactor", &InputFormState::overwind},
    {InputControl::txtMaxDutyRatio, "--max-duty-ratio", "maxDutyRatio", &InputFormState::maxDutyRatio},
    {InputControl::txtTurns, "--turns", "turns", &InputFormState::turns},
    {InputControl::txtAmbientTemp, "--ambient-temp", "ambientTemperature", &InputFormState::ambientTemp},
    {InputControl::txtCurrentDensityFactor, "--current-density", "currentDensityFactor",
     &InputFormState::currentDensity},
    {InputControl::txtFill_Factor, "--fill-factor", "windowFillFactor", &InputFormState::fillFactor},
    {InputControl::txtCoreSize, "--pick", "coreName", &InputFormState::coreList},
    {InputControl::txtStack, "--stack", "coresToStack", &InputFormState::stack},
};

const InputBox& BoxOf(InputControl control) {
  for (const InputBox& box : kInputBoxes)
    if (box.control == control) return box;
  return kInputBoxes[0];  // every control has its box; not reached
}

namespace {

constexpr const char* kModeNames[] = {"shutdownSelected", "calculationTypeName", "calculatorType",
                                      "calculateTurns"};

const std::string* Find(const InputValues& values, const char* name) {
  for (const auto& [key, value] : values)
    if (key == name) return &value;
  return nullptr;
}

std::string KnownNames() {
  std::string names;
  for (const InputBox& box : kInputBoxes) names += std::string(names.empty() ? "" : ", ") + box.name;
  for (const char* name : kModeNames) names += std::string(", ") + name;
  return names;
}

// Mode fields: set like check boxes, not typed into a box.
bool IsModeName(const std::string& name) {
  return std::any_of(std::begin(kModeNames), std::end(kModeNames), [&](const char* mode) { return name == mode; });
}

}  // namespace

std::string CheckInputNames(const std::vector<std::string>& names, const std::vector<std::string>& ignored) {
  for (auto it = names.begin(); it != names.end(); ++it) {
    const std::string& name = *it;
    if (std::find(names.begin(), it, name) != it) return name + " is given twice";
    bool known = std::find(ignored.begin(), ignored.end(), name) != ignored.end() || IsModeName(name) ||
                 std::any_of(std::begin(kInputBoxes), std::end(kInputBoxes),
                             [&](const InputBox& box) { return name == box.name; });
    if (!known) return "unknown input \"" + name + "\" (inputs: " + KnownNames() + ")";
  }
  return "";
}

std::string ApplyInputValues(const InputValues& values, InputFormState& form, DesignInputs& inputs,
                             const std::vector<std::string>& ignored) {
  std::vector<std::string> names;
  for (const auto& entry : values) names.push_back(entry.first);
  std::string problem = CheckInputNames(names, ignored);
  if (!problem.empty()) return problem;
  // A spreadsheet cell or a hand-written file may pad a choice with spaces:
  // the modes and the core's name are read without them (the number boxes
  // are trimmed where the form reads them).
  InputValues cleaned = values;
  for (auto& [name, text] : cleaned)
    if (IsModeName(name) || name == "coreName") text = Trim(text);
  auto skip = [&](const char* name) {
    return std::find(ignored.begin(), ignored.end(), name) != ignored.end();
  };
  auto value = [&](const char* name) { return skip(name) ? nullptr : Find(cleaned, name); };

  // The mode fields first: a bad one leaves the form as it was.
  InputFormState newForm = form;
  DesignInputs newInputs = inputs;
  const std::string* shutdown = value("shutdownSelected");
  const std::string* typeName = value("calculationTypeName");
  if (shutdown && *shutdown != "-1" && *shutdown != "0")
    return "shutdownSelected must be -1 (Shutdown) or 0 (Regulation), not \"" + *shutdown + "\"";
  if (typeName && *typeName != "Shutdown" && *typeName != "Regulation")
    return "calculationTypeName must be Shutdown or Regulation, not \"" + *typeName + "\"";
  if (shutdown && typeName && (*shutdown == "-1") != (*typeName == "Shutdown"))
    return "shutdownSelected " + *shutdown + " and calculationTypeName " + *typeName + " disagree";
  if (shutdown || typeName) {
    bool isShutdown = shutdown ? *shutdown == "-1" : *typeName == "Shutdown";
    newInputs.shutdownSelected = isShutdown ? kSet : kClear;
    newForm.regulationChecked = !isShutdown;
  }

  const std::string* calculator = value("calculatorType");
  const std::string* core = value("coreName");
  if (calculator && *calculator != "1" && *calculator != "2")
    return "calculatorType must be 1 (Calculate Core) or 2 (Pick Core), not \"" + *calculator + "\"";
  if (calculator) {
    newInputs.calculatorType = *calculator == "2" ? kPickCore : kCalculateCore;
  } else if (core && !Trim(*core).empty()) {
    newInputs.calculatorType = kPickCore;
  }

  const std::string* calculateTurns = value("calculateTurns");
  const std::string* turns = value("turns");
  if (calculateTurns && *calculateTurns != "-1" && *calculateTurns != "0")
    return "calculateTurns must be -1 (calculated) or 0 (the turns given), not \"" + *calculateTurns + "\"";
  if (calculateTurns) {
    newInputs.calculateTurns = *calculateTurns == "-1" ? kSet : kClear;
  } else if (turns && !Trim(*turns).empty()) {
    newInputs.calculateTurns = kClear;
  }

  for (const InputBox& box : kInputBoxes)
    if (const std::string* text = value(box.name)) newForm.*box.text = *text;
  form = newForm;
  inputs = newInputs;
  return "";
}

std::string PlainNumberText(double value) {
  if (!std::isfinite(value)) return NumberText(value);
  // Fixed notation of the smallest double needs about 330 digits.
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return NumberText(value);
  return std::string(buffer, end);
}

}  // namespace zentrik
