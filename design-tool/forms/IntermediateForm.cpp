/*
 * Shows the intermediate factors of the current design in a grid. Every caption, value and colour
 * comes from MakeIntermediateTexts, which reads the app's inputs, result and tables, and Refresh
 * can be called again after a new run.
 */
#include "IntermediateForm.h"

#include "App.h"
#include "ControlIds.h"
#include "InputForm.h"
#include "Layouts.h"
#include "OutputTexts.h"

namespace zentrik::forms {

IntermediateForm::IntermediateForm(App& app) : Form(kIntermediateForm, app), app_(app) {}

void IntermediateForm::OnCreate() { Refresh(); }

void IntermediateForm::Refresh() {
  IntermediateTexts texts = MakeIntermediateTexts(app_.inputs, app_.result, app_.tables, app_.decimalSeparator);
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      const GridCell& cell = texts.cells[column][row];
      SetText(ids::GridCaption(column, row), cell.caption);
      // The layout starts every value navy; each value is recoloured here on every refresh, so a
      // red cell goes back to navy once its limit holds.
      SetForeground(ids::GridValue(column, row), cell.red ? kRed : kNavy);
      SetText(ids::GridValue(column, row), cell.value);
    }
  }
  SetText(ids::lblWarning, texts.warning);
  SetForeground(ids::lblWarning, kRed);
}

void IntermediateForm::OnCommand(int id, int code) {
  if (id != ids::cmdClose || code != BN_CLICKED) return;
  // After a broken limit the picked core stays in view; a calculated one
  // is cleared away.
  if (app_.result.limitExceeded != 0) {
    if (InputForm* input = app_.input()) {
      // After a broken limit, pick mode keeps the list but moves the selection to index 0, while
      // calculate mode empties and disables it. With no inputs form, nothing is reset.
      if (app_.inputs.calculatorType != kCalculateCore) {
        input->SelectFirstCoreEntry();
      } else {
        input->ClearCoreList();
      }
    }
  }
  Close();
}

}  // namespace zentrik::forms
