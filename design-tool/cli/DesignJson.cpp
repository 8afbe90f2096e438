#include "DesignJson.h"

#include "Cli.h"

namespace zentrik {

namespace {

std::string Utf8(const std::string& text) { return Cp1252ToUtf8(text); }

Json RowsJson(const std::vector<FieldRow>& rows) {
  Json list = Json::array();
  for (const FieldRow& row : rows)
    list.push_back({{"caption", Utf8(row.caption)}, {"value", Utf8(row.value)}, {"unit", Utf8(row.unit)}});
  return list;
}

}  // namespace

const char* OutcomeName(const ShowResultsOutcome& outcome) {
  return outcome.rejection ? "rejected" : OutcomeName(outcome.run.outcome);
}

const char* OutcomeName(DesignOutcome outcome) {
  switch (outcome) {
    case DesignOutcome::Design: return "design";
    case DesignOutcome::AreaProduct: return "area-product";
    case DesignOutcome::NoCore: return "no-core";
  }
  return "";
}

Json InputsJson(const DesignInputs& in, const std::string& turnsText) {
  Json inputs = {
      {"outputVoltage", in.outputVoltage},
      {"outputCurrent", in.outputCurrent},
      {"minInputVoltage", in.minInputVoltage},
      {"inductorVoltageDrop", in.inductorVoltageDrop},
      {"diodeVoltageDrop", in.diodeVoltageDrop},
      {"switchingFrequency", in.switchingFrequency},
      {"overwindFactor", in.overwindFactor},
      {"maxDutyRatio", in.maxDutyRatio},
      {"windowFillFactor", in.windowFillFactor},
      {"currentDensityFactor", in.currentDensityFactor},
      {"ambientTemperature", in.ambientTemperature},
      {"coresToStack", in.coresToStack},
      {"shutdownSelected", in.shutdownSelected},
      {"calculatorType", in.calculatorType},
      {"calculateTurns", in.calculateTurns},
      {"calculationTypeName", in.calculationTypeName},
      {"coreName", in.coreName},
  };
  if (in.calculateTurns == 0) inputs["turns"] = turnsText;
  return inputs;
}

Json ResultJson(const DesignResult& r) {
  return {
      {"periodMicroseconds", r.periodMicroseconds},
      {"requiredDutyRatio", r.requiredDutyRatio},
      {"voltSeconds", r.voltSeconds},
      {"calcCopperArea", r.calcCopperArea},
      {"wireTooSmall", r.wireTooSmall},
      {"wireGauge", r.wireGauge},
      {"wireDiameter", r.wireDiameter},
      {"wireResistancePerCm", r.wireResistancePerCm},
      {"calcAreaProduct", r.calcAreaProduct},
      {"coreIndex", r.coreIndex},
      {"coreName", r.coreName},
      {"actualAreaProduct", r.actualAreaProduct},
      {"stackedCoreArea", r.stackedCoreArea},
      {"turns", r.turns},
      {"bac", r.bac},
      {"coreLossDensity", r.coreLossDensity},
      {"coreLoss", r.coreLoss},
      {"actualFillFactor", r.actualFillFactor},
      {"meanTurnLength", r.meanTurnLength},
      {"conductorLength", r.conductorLength},
      {"skinDepth", r.skinDepth},
      {"rmsCurrent", r.rmsCurrent},
      {"conductorResistance25C", r.conductorResistance25C},
      {"racRdc", r.racRdc},
      {"acResistance", r.acResistance},
      {"copperLoss25C", r.copperLoss25C},
      {"copperLossOperating", r.copperLossOperating},
      {"totalLoss", r.totalLoss},
      {"coolingSurface", r.coolingSurface},
      {"temperatureRise", r.temperatureRise},
      {"totalTemperature", r.totalTemperature},
      {"resetField", r.resetField},
      {"controlCurrent", r.controlCurrent},
      {"limitExceeded", r.limitExceeded},
      {"bacExceeded", r.bacExceeded},
      {"fillFactorExceeded", r.fillFactorExceeded},
      {"temperatureExceeded", r.temperatureExceeded},
  };
}

Json AdvisoriesJson(const std::vector<Advisory>& advisories) {
  Json list = Json::array();
  for (const Advisory& a : advisories) {
    list.push_back({{"text", Utf8(a.text)},
                    {"title", a.title},
                    {"icon", a.icon == MessageIcon::Information ? "information" : "none"}});
  }
  return list;
}

std::string AdvisoryHeadlines(const std::vector<Advisory>& advisories) {
  std::string text;
  for (const Advisory& advisory : advisories) {
    if (!text.empty()) text += " | ";
    text += Utf8(advisory.text.substr(0, advisory.text.find("\r\n")));
  }
  return text;
}

Json SummaryJson(const SummaryTexts& s) {
  return {{"calculationType", s.calculationType},
          {"inputValues", RowsJson(s.inputValues)},
          {"summaryOutput", RowsJson(s.summaryOutput)},
          {"stack", s.stackField},
          {"temperatureRiseRed", s.temperatureRiseRed}};
}

Json ShowResultsJson(const ShowResultsOutcome& outcome, const DesignInputs& inputs, const DesignResult& result,
                     const std::string& turnsText) {
  Json doc;
  doc["outcome"] = OutcomeName(outcome);
  if (outcome.rejection) {
    const InputBox& box = BoxOf(outcome.rejection->focus);
    doc["message"] = outcome.rejection->message;
    doc["control"] = ControlName(outcome.rejection->focus);
    doc["option"] = box.option;
    doc["input"] = box.name;
  }
  doc["advisories"] = AdvisoriesJson(outcome.run.advisories);
  doc["inputs"] = InputsJson(inputs, turnsText);
  doc["result"] = outcome.rejection ? Json(nullptr) : ResultJson(result);
  if (!outcome.rejection && outcome.run.outcome == DesignOutcome::Design)
    doc["summary"] = SummaryJson(MakeSummaryTexts(inputs, result, turnsText));
  return doc;
}

std::string InputValuesFromJson(const Json& document, InputValues& values) {
  const Json* inputs = &document;
  if (document.is_object() && document.contains("inputs")) inputs = &document["inputs"];
  if (!inputs->is_object()) return "expected a JSON object of inputs (or a design with an \"inputs\" object)";
  for (const auto& [name, value] : inputs->items()) {
    if (value.is_string()) {
      values.emplace_back(name, value.get<std::string>());
    } else if (value.is_number_integer()) {
      values.emplace_back(name, value.dump());
    } else if (value.is_number_float()) {
      values.emplace_back(name, PlainNumberText(value.get<double>()));
    } else {
      return name + " must be a number or a text, not " + value.dump();
    }
  }
  return "";
}

}  // namespace zentrik
