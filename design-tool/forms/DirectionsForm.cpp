/*
 * Fills the directions form's two text controls each time it is shown, brings it forward, clears
 * the input form's busy pointer, and closes on its exit button.
 */
#include "DirectionsForm.h"

#include "App.h"
#include "ControlIds.h"
#include "FormTexts.h"
#include "InputForm.h"
#include "Layouts.h"

namespace zentrik::forms {

DirectionsForm::DirectionsForm(App& app) : Form(kDirectionsForm, app), app_(app) {}

void DirectionsForm::ShowDirections() {
  SetText(ids::txtDirections, DirectionsText());
  SetText(ids::txtContact, ContactText());
  Show();
  // Skipped when the app has no input form.
  if (InputForm* input = app_.input()) input->SetBusy(false);
}

void DirectionsForm::OnCommand(int id, int code) {
  if (id == ids::cmdDirectionsExit && code == BN_CLICKED) Close();
}

}  // namespace zentrik::forms
