#include "ResultForm.h"

#include "App.h"
#include "Contacts.h"
#include "ControlIds.h"
#include "InputForm.h"
#include "Layouts.h"
#include "OutputTexts.h"
#include "WebLink.h"

namespace zentrik::forms {

namespace {

constexpr int kTemperatureRiseRow = 6;
constexpr int kInputRows = 12;
constexpr int kSummaryRows = 9;

}  // namespace

ResultForm::ResultForm(App& app) : Form(kResultForm, app), app_(app) {}

void ResultForm::OnCreate() {
  SetText(ids::cmdWebLink, MakerWebSite);
  AddTooltip(hwnd(), "Display calculations used to derive summary and detail outputs.");
  RefreshSummary();
}

void ResultForm::OnActivate() { RefreshSummary(); }

void ResultForm::OnDestroy() { app_.SummaryClosed(); }

void ResultForm::RefreshSummary() {
  InputForm* input = app_.input();
  std::string turnsText = input ? input->Text(ids::txtTurns) : std::string();
  SummaryTexts texts = MakeSummaryTexts(app_.inputs, app_.result, turnsText, app_.decimalSeparator);

  for (int row = 0; row < static_cast<int>(texts.summaryOutput.size()); ++row) {
    if (row == kTemperatureRiseRow)
      SetForeground(ids::summaryValueFirst + row, texts.temperatureRiseRed ? kRed : kBlack);
    SetText(ids::summaryValueFirst + row, texts.summaryOutput[row].value);
  }
  SetText(ids::txtStackField, texts.stackField);
  for (int row = 0; row < static_cast<int>(texts.inputValues.size()); ++row) {
    SetText(ids::inputValueFirst + row, texts.inputValues[row].value);
    SetText(ids::inputUnitFirst + row, texts.inputValues[row].unit);
  }
  SetCalculationType(texts.calculationType);
}

SummaryTexts ResultForm::CurrentTexts() const {
  SummaryTexts texts;
  texts.calculationType = Text(ids::txtCalcType);
  for (int row = 0; row < kInputRows; ++row)
    texts.inputValues.push_back({"", Text(ids::inputValueFirst + row), Text(ids::inputUnitFirst + row)});
  for (int row = 0; row < kSummaryRows; ++row)
    texts.summaryOutput.push_back({"", Text(ids::summaryValueFirst + row), ""});
  texts.stackField = Text(ids::txtStackField);
  return texts;
}

void ResultForm::ResetTemperatureRise() {
  SetForeground(ids::summaryValueFirst + kTemperatureRiseRow, kBlack);
  SetBold(ids::summaryValueFirst + kTemperatureRiseRow, false);
}

void ResultForm::SetCalculationType(const std::string& name) { SetText(ids::txtCalcType, name); }

void ResultForm::OnCommand(int id, int code) {
  if (id == ids::cmdWebLink && code == STN_CLICKED) {
    OpenMakerWebSite(hwnd(), app_.tempFolder);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case ids::cmdCalculations: app_.ShowIntermediate(); break;
    case ids::cmdViewReport: app_.ViewReport(); break;
    case ids::cmdResetInputs: ResetDesignInputs(); break;
  }
}

bool ResultForm::OnLabelMouse(int id, bool down) {
  if (id != ids::noteSummary) return false;
  SetForeground(ids::cmdWebLink, down ? kYellow : kRed);
  return true;
}

void ResultForm::ResetDesignInputs() {
  // A calculated core is no choice of the designer's: the list starts over.
  if (app_.inputs.calculatorType == kCalculateCore) {
    if (InputForm* input = app_.input()) input->ClearCoreList();
  }
  Close();
}

}  // namespace zentrik::forms
