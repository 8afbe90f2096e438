/*
 * Turns the input form's box texts into the DesignInputs record and decides whether a design may
 * run. initValues reads every box without judging it, so a rejected attempt still leaves its
 * values in the record. ValidateInputs then runs its checks in a fixed order on the raw texts and
 * returns only the first failure, with its message and the control to focus. Classify is the test
 * most checks share. ValidateInputs also reads fields that initValues writes (the scaled
 * frequency, the cores to stack, the core name), so initValues must run first.
 */
#include "Inputs.h"

#include <cmath>

#include "Numbers.h"
#include "Tables.h"

namespace zentrik {

namespace {

// What a check sees in one box.
enum class BoxState {
  Empty,   // nothing but blanks
  Zero,    // a number equal to 0 ("0", "00", ".0")
  Bad,     // not a plain decimal number, too large, or read as 0 though not zero
  Number,  // a positive finite number
};

// The order matters: blanks first, then the text's shape, then zero, and only then the value, so
// LeadingNumber is read only for a well-formed text.
BoxState Classify(const std::string& text) {
  std::string trimmed = Trim(text);
  if (trimmed.empty()) return BoxState::Empty;
  if (!IsDecimalNumberText(trimmed)) return BoxState::Bad;
  // A well-formed text with no digit 1 to 9 must equal 0, whatever its zeros and point.
  if (trimmed.find_first_of("123456789") == std::string::npos) return BoxState::Zero;
  double value = LeadingNumber(trimmed);
  // LeadingNumber gives infinity for a text too large for a double and 0 for one that underflows.
  // So "." followed by 400 zeros and a 1 lands here as Bad, not Zero.
  if (!std::isfinite(value) || value == 0) return BoxState::Bad;
  return BoxState::Number;
}

// RoundHalfEven of the box's LeadingNumber, held to the 16-bit range.
int16_t WholeNumber(const std::string& text) {
  double rounded = RoundHalfEven(LeadingNumber(text), 0);
  if (rounded > 32767) return 32767;
  if (rounded < -32768) return -32768;
  return static_cast<int16_t>(rounded);
}

// This uses the same rounding as WholeNumber but does not clamp: "32767.4" fits, while "32767.5"
// rounds to the even 32768 and does not.
bool FitsInt16(const std::string& text) {
  double rounded = RoundHalfEven(LeadingNumber(text), 0);
  return rounded >= -32768 && rounded <= 32767;
}

}  // namespace

const char* ControlName(InputControl control) {
  switch (control) {
    case InputControl::txtOutPutVoltage: return "txtOutPutVoltage";
    case InputControl::txtOutPutCurrent: return "txtOutPutCurrent";
    case InputControl::txtMinInputVoltage: return "txtMinInputVoltage";
    case InputControl::txtInductorDrop: return "txtInductorDrop";
    case InputControl::txtDiodeDrop: return "txtDiodeDrop";
    case InputControl::txtFrequency: return "txtFrequency";
    case InputControl::txtOverwind: return "txtOverwind";
    case InputControl::txtMaxDutyRatio: return "txtMaxDutyRatio";
    case InputControl::txtTurns: return "txtTurns";
    case InputControl::txtAmbientTemp: return "txtAmbientTemp";
    case InputControl::txtCurrentDensityFactor: return "txtCurrentDensityFactor";
    case InputControl::txtFill_Factor: return "txtFill_Factor";
    case InputControl::txtCoreSize: return "txtCoreSize";
    case InputControl::txtStack: return "txtStack";
  }
  // This is reached only for a value outside the listed controls.
  return "";
}

void initValues(const InputFormState& form, DesignInputs& inputs) {
  inputs.switchingFrequency = LeadingNumber(form.frequency);
  // Only the exact trimmed text "kHz" scales; any other unit text leaves the number in Hz, so 100
  // kHz gives 100000.
  if (Trim(form.frequencyUnit) == "kHz") inputs.switchingFrequency *= 1000;
  // The name follows the check box alone; shutdownSelected is neither read nor written here.
  inputs.calculationTypeName = CalculationTypeName(!form.regulationChecked);
  inputs.outputVoltage = LeadingNumber(form.outputVoltage);
  inputs.outputCurrent = LeadingNumber(form.outputCurrent);
  inputs.minInputVoltage = LeadingNumber(form.minInputVoltage);
  inputs.inductorVoltageDrop = LeadingNumber(form.inductorDrop);
  inputs.diodeVoltageDrop = LeadingNumber(form.diodeDrop);
  inputs.overwindFactor = LeadingNumber(form.overwind);
  inputs.maxDutyRatio = LeadingNumber(form.maxDutyRatio);
  inputs.currentDensityFactor = LeadingNumber(form.currentDensity);
  inputs.windowFillFactor = LeadingNumber(form.fillFactor);
  inputs.ambientTemperature = WholeNumber(form.ambientTemp);
  inputs.coresToStack = WholeNumber(form.stack);

  // A calculator type never set by the check box handlers is taken as Calculate Core, and the
  // record keeps that 1.
  if (inputs.calculatorType == 0) inputs.calculatorType = kCalculateCore;
  if (inputs.calculatorType == kPickCore) {
    // The name runs to the first blank, or is the whole text when there is none. An empty list
    // text keeps the previous name, which check 13 still rejects through its own emptiness test.
    if (!form.coreList.empty()) inputs.coreName = form.coreList.substr(0, form.coreList.find(' '));
  } else {
    inputs.coreName.clear();
  }
}

int GivenTurns(const std::string& turnsText) {
  double rounded = RoundHalfEven(LeadingNumber(turnsText), 0);
  // Written as a negation so a NaN reading also falls to 1; anything that rounds below 1 becomes
  // 1.
  if (!(rounded >= 1)) return 1;
  if (rounded > 32767) return 32767;
  return static_cast<int>(rounded);
}

std::optional<InputRejection> ValidateInputs(InputFormState& form, DesignInputs& inputs,
                                             const DesignTables& tables) {
  auto reject = [](const char* message, InputControl focus) {
    return std::optional<InputRejection>(InputRejection{message, focus});
  };
  auto positive = [](const std::string& text) { return Classify(text) == BoxState::Number; };

  if (!positive(form.outputVoltage))
    return reject("Enter Output Voltage Value > 0.", InputControl::txtOutPutVoltage);
  if (!positive(form.outputCurrent))
    return reject("Enter Output Current Value > 0.", InputControl::txtOutPutCurrent);
  if (!positive(form.minInputVoltage))
    return reject("Enter Minimum Input Voltage > 0.", InputControl::txtMinInputVoltage);
  if (!positive(form.inductorDrop))
    return reject("Enter Inductance Drop Value > 0.", InputControl::txtInductorDrop);
  if (!positive(form.diodeDrop))
    return reject("Enter Diode Drop Value > 0.", InputControl::txtDiodeDrop);
  // A huge frequency in kHz can pass the box and still overflow once scaled.
  if (!positive(form.frequency) || !std::isfinite(inputs.switchingFrequency))
    return reject("Enter the Frequency Value > 0.", InputControl::txtFrequency);
  if (!positive(form.overwind))
    return reject("Enter an Overwind Factor > 0.", InputControl::txtOverwind);
  if (!positive(form.maxDutyRatio))
    return reject("Enter a Max Duty Ratio > 0.", InputControl::txtMaxDutyRatio);
  if (inputs.calculateTurns == 0) {
    // Turns are evaluated as a whole number: a count that rounds to 0 would
    // divide by zero, one beyond 32767 cannot be held.
    double turns = RoundHalfEven(LeadingNumber(form.turns), 0);
    // Half-even rounding makes "0.5" fail (it rounds to 0) while "1.5" passes (it rounds to 2).
    if (!positive(form.turns) || turns < 1 || turns > 32767)
      return reject("Enter a number of turns or check <Calculate Turns>.", InputControl::txtTurns);
  }
  // The record holds whole degrees: a text that rounds to 0 (".3", "0.5")
  // would design at 0 °C though the check asks for more.
  if (!positive(form.ambientTemp) || !FitsInt16(form.ambientTemp) || WholeNumber(form.ambientTemp) < 1)
    return reject("Enter an ambient temperature > 0", InputControl::txtAmbientTemp);
  {
    double density = LeadingNumber(form.currentDensity);
    // Both bounds are inclusive: 250 and 800 pass, while 249.9 and 800.5 fail.
    if (!positive(form.currentDensity) || density < 250 || density > 800)
      return reject("Enter a Current Density Factor between 250 and 800.",
                    InputControl::txtCurrentDensityFactor);
  }
  // The .9 ceiling is inclusive; .95 and 1 fail.
  if (!positive(form.fillFactor) || LeadingNumber(form.fillFactor) > 0.9)
    return reject("Enter a Window Fill Factor between 0 and .9", InputControl::txtFill_Factor);
  // This applies only under Pick Core. An empty or all-blank list text fails before the lookup,
  // and a name for which FindCore gives 0 ("TC99", "tc05") fails as well.
  if (inputs.calculatorType == kPickCore &&
      (Trim(form.coreList).empty() || tables.FindCore(inputs.coreName) == 0))
    return reject("Please select Core size from list of values. ", InputControl::txtCoreSize);
  // A blank stack box is not an error: it becomes "1" in the form as well as in the record.
  if (Trim(form.stack).empty()) {
    form.stack = "1";
    inputs.coresToStack = 1;
  } else {
    // A zero box reads 0 cores, below the range.
    bool bad = Classify(form.stack) == BoxState::Bad;
    // coresToStack is the rounded value initValues stored, so "9.5" reads 10 and fails while "8.5"
    // reads 8 and passes. FitsInt16 catches texts like "70000", which the stored value clamps.
    if (bad || !FitsInt16(form.stack) || inputs.coresToStack < 1 || inputs.coresToStack > 9)
      return reject("Please select to stack between 1 and 9 cores.", InputControl::txtStack);
  }
  return std::nullopt;
}

}  // namespace zentrik
