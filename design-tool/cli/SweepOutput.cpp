#include "SweepOutput.h"

#include <algorithm>

#include "Cli.h"
#include "Csv.h"
#include "InputNames.h"
#include "Numbers.h"
#include "Tables.h"
#include "TextTable.h"

namespace zentrik {

const std::vector<std::string> kSweptInputNames = {"coresToStack", "calculatorType", "coreName", "shutdownSelected",
                                                   "calculationTypeName"};

namespace {


const std::string& CoreName(const DesignTables& tables, int row) {
  return tables.cores[static_cast<size_t>(row)].name;
}

// What Calculate Core did, in a few words.
std::string ChoiceText(const SweepChoice& choice, const DesignTables& tables) {
  switch (choice.outcome) {
    case DesignOutcome::Design: return CoreName(tables, choice.coreIndex);
    case DesignOutcome::AreaProduct: return "beyond the table";
    case DesignOutcome::NoCore: return "no core";
  }
  return "";
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

}  // namespace

std::vector<const SweepRow*> SweepRowsToShow(const Sweep& sweep, SweepOrder order, bool onlyPassing) {
  std::vector<const SweepRow*> rows;
  for (const SweepRow& row : sweep.rows)
    if (!onlyPassing || row.Passes()) rows.push_back(&row);
  if (order == SweepOrder::Loss) {
    std::stable_sort(rows.begin(), rows.end(), [](const SweepRow* a, const SweepRow* b) {
      return a->result.totalLoss < b->result.totalLoss;
    });
  } else if (order == SweepOrder::Size) {
    std::stable_sort(rows.begin(), rows.end(), [](const SweepRow* a, const SweepRow* b) {
      return a->result.actualAreaProduct < b->result.actualAreaProduct;
    });
  }
  return rows;
}

std::vector<std::string> BrokenLimits(const SweepRow& row) {
  std::vector<std::string> limits;
  if (row.result.bacExceeded != 0) limits.push_back("bac");
  if (row.result.fillFactorExceeded != 0) limits.push_back("fill");
  if (row.result.temperatureExceeded != 0) limits.push_back("temperature");
  if (row.result.wireTooSmall != 0) limits.push_back("wire");
  return limits;
}

std::string SweepTable(const Sweep& sweep, const std::vector<const SweepRow*>& rows, const DesignInputs& inputs,
                       const DesignTables& tables) {
  size_t passing = sweep.Passing();
  std::string text = "Sweep of " + std::to_string(tables.cores.size() - 1) + " cores, 1 to " +
                     std::to_string(sweep.maxStack) + " stacked, Shutdown and Regulation: " +
                     std::to_string(sweep.rows.size()) + " designs, each as Pick Core designs it; " +
                     std::to_string(passing) + " break no limit.\n";
  text += "Limits: Bac " + NumberText(kFluxLimit) + " T, window fill " + NumberText(inputs.windowFillFactor) +
          ", total temperature " + NumberText(kTemperatureLimit) + " \u00B0C.\n";
  text += "Calculate Core chooses (* in the table), by cores stacked:\n";
  std::vector<std::vector<std::string>> choiceLines;
  for (bool shutdown : {true, false}) {
    std::vector<std::string> line = {"  " + std::string(CalculationTypeName(shutdown))};
    for (const SweepChoice& choice : sweep.choices)
      if (choice.shutdown == shutdown)
        line.push_back(std::to_string(choice.coresToStack) + ": " + ChoiceText(choice, tables));
    choiceLines.push_back(line);
  }
  text += AlignedTable(choiceLines, {}) + "\n";

  std::vector<std::vector<std::string>> table = {{"Type", "Core", "Stack", "Ap cm\u2074", "Turns", "AWG", "Fill",
                                                  "Bac T", "Cu W", "Core W", "Total W", "Rise \u00B0C",
                                                  "Total \u00B0C", "Ctrl mA", "Breaks", ""}};
  for (const SweepRow* row : rows) {
    const DesignResult& r = row->result;
    std::vector<std::string> limits = BrokenLimits(*row);
    for (std::string& limit : limits)
      if (limit == "temperature") limit = "temp";
    table.push_back({CalculationTypeName(row->shutdown), r.coreName, std::to_string(row->coresToStack),
                     RoundedText(r.actualAreaProduct, 3), std::to_string(r.turns), NumberText(r.wireGauge),
                     RoundedText(r.actualFillFactor, 3), RoundedText(r.bac, 3), RoundedText(r.copperLossOperating, 2),
                     RoundedText(r.coreLoss, 2), RoundedText(r.totalLoss, 2), RoundedText(r.temperatureRise, 0),
                     r.totalTemperature, RoundedText(r.controlCurrent, 0), limits.empty() ? "-" : Join(limits, ","),
                     row->calculateCoreChoice ? "*" : ""});
  }
  return text + AlignedTable(table, {true, true, false, false, false, false, false, false, false, false, false,
                                     false, false, false, true, true});
}

std::string SweepCsv(const std::vector<const SweepRow*>& rows, const DesignInputs& inputs) {
  std::string text = CsvLine({"calculationType", "coreName", "coreIndex", "coresToStack", "actualAreaProduct",
                              "turns", "wireGauge", "actualFillFactor", "windowFillFactor", "bac", "bacLimit",
                              "copperLossOperating", "coreLoss", "totalLoss", "temperatureRise",
                              "totalTemperature", "temperatureLimit", "controlCurrent", "resetField", "passes",
                              "breaks", "advisories", "calculateCoreChoice"});
  auto number = [](double value) { return PlainNumberText(value); };
  for (const SweepRow* row : rows) {
    const DesignResult& r = row->result;
    text += CsvLine({CalculationTypeName(row->shutdown), r.coreName, std::to_string(row->coreIndex),
                     std::to_string(row->coresToStack), number(r.actualAreaProduct), std::to_string(r.turns),
                     number(r.wireGauge), number(r.actualFillFactor), number(inputs.windowFillFactor),
                     number(r.bac), number(kFluxLimit), number(r.copperLossOperating), number(r.coreLoss),
                     number(r.totalLoss), number(r.temperatureRise), r.totalTemperature,
                     number(kTemperatureLimit), number(r.controlCurrent), number(r.resetField),
                     row->Passes() ? "true" : "false", Join(BrokenLimits(*row), ";"), AdvisoryHeadlines(row->advisories),
                     row->calculateCoreChoice ? "true" : "false"});
  }
  return text;
}

Json SweepJson(const Sweep& sweep, const std::vector<const SweepRow*>& rows, const DesignInputs& inputs,
               const std::string& turnsText, const DesignTables& tables) {
  Json doc;
  // The operating point; what the sweep varies is left out.
  Json in = InputsJson(inputs, turnsText);
  for (const std::string& swept : kSweptInputNames) in.erase(swept);
  doc["inputs"] = in;
  doc["largestStack"] = sweep.maxStack;
  doc["limits"] = {{"bac", kFluxLimit},
                   {"windowFillFactor", inputs.windowFillFactor},
                   {"totalTemperature", kTemperatureLimit}};
  doc["designs"] = sweep.rows.size();
  doc["passing"] = sweep.Passing();
  Json choices = Json::array();
  for (const SweepChoice& choice : sweep.choices) {
    choices.push_back({{"calculationType", CalculationTypeName(choice.shutdown)},
                       {"coresToStack", choice.coresToStack},
                       {"outcome", OutcomeName(choice.outcome)},
                       {"coreName", choice.coreIndex > 0 ? Json(CoreName(tables, choice.coreIndex)) : Json(nullptr)}});
  }
  doc["choices"] = choices;
  Json list = Json::array();
  for (const SweepRow* row : rows) {
    const DesignResult& r = row->result;
    list.push_back({{"calculationType", CalculationTypeName(row->shutdown)},
                    {"coreName", r.coreName},
                    {"coreIndex", row->coreIndex},
                    {"coresToStack", row->coresToStack},
                    {"actualAreaProduct", r.actualAreaProduct},
                    {"turns", r.turns},
                    {"wireGauge", r.wireGauge},
                    {"actualFillFactor", r.actualFillFactor},
                    {"bac", r.bac},
                    {"copperLossOperating", r.copperLossOperating},
                    {"coreLoss", r.coreLoss},
                    {"totalLoss", r.totalLoss},
                    {"temperatureRise", r.temperatureRise},
                    {"totalTemperature", r.totalTemperature},
                    {"controlCurrent", r.controlCurrent},
                    {"resetField", r.resetField},
                    {"passes", row->Passes()},
                    {"breaks", BrokenLimits(*row)},
                    {"advisories", AdvisoriesJson(row->advisories)},
                    {"calculateCoreChoice", row->calculateCoreChoice}});
  }
  doc["rows"] = list;
  return doc;
}

}  // namespace zentrik
