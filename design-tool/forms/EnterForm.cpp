/*
 * Shows the terms-of-use text once the controls exist and routes two button clicks: accept goes to
 * the app, exit closes the form.
 */
#include "EnterForm.h"

#include "App.h"
#include "ControlIds.h"
#include "FormTexts.h"
#include "Layouts.h"

namespace zentrik::forms {

EnterForm::EnterForm(App& app) : Form(kEnterForm, app), app_(app) {}

void EnterForm::OnCreate() { SetText(ids::enterDisclaimer, DisclaimerText()); }

void EnterForm::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case ids::cmdAccept: app_.AcceptTerms(); break;
    case ids::cmdEnterExit: Close(); break;
  }
}

}  // namespace zentrik::forms
