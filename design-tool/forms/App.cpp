/*
 * Implements the program's navigation between its forms, and the message and error helpers those
 * forms use. Each form lives in a unique_ptr and is shown through ShowForm, which builds a fresh
 * one when none exists or its window has closed. Forms report their windows to FormOpened and
 * FormClosed, and closing the last one posts the quit message that ends Run's message loop.
 * Navigation therefore always shows the next form before closing the current one.
 */
#include "App.h"

#include <windows.h>

#include <cstdlib>

#include "Contacts.h"
#include "DirectionsForm.h"
#include "EnterForm.h"
#include "HtmlReportForm.h"
#include "Form.h"
#include "InputForm.h"
#include "IntermediateForm.h"
#include "Report.h"
#include "ReportWriter.h"
#include "ResultForm.h"

namespace zentrik::forms {

namespace {

// The TEMP environment variable, "" when it is not set.
std::string TempFromEnvironment() {
  const char* temp = std::getenv("TEMP");
  return temp ? temp : "";
}

char UserDecimalSeparator() {
  // Only the first character of the user's locale separator is used; '.' is used when the call
  // fails or returns an empty string.
  char separator[8] = "";
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 0 && separator[0])
    return separator[0];
  return '.';
}

// Shows a form made fresh, or brings the open one to the front.
template <typename F>
F* ShowForm(std::unique_ptr<F>& form, App& app) {
  // A form whose window has closed is replaced, never reshown.
  if (!form || !form->IsOpen()) {
    form = std::make_unique<F>(app);
    // On a failed Create, the unopened form stays held and the caller gets nullptr.
    if (!form->Create()) return nullptr;
  }
  form->Show();
  return form.get();
}

}  // namespace

std::string SystemErrorText(DWORD code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER, the system writes the address of its own buffer into text, and that
  // buffer must be freed with LocalFree.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : std::string();
  if (text) LocalFree(text);
  // System messages end in a line break; stripping it keeps the text on one line.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  if (message.empty()) {
    char number[32];
    // For a code with no system text, such as 0x1234, the message is "Error 0x00001234.".
    wsprintfA(number, "Error 0x%08lX.", static_cast<unsigned long>(code));
    message = number;
  }
  return message;
}

void ShowMessage(HWND owner, const std::string& text, const std::string& title, bool informationIcon) {
  MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | (informationIcon ? MB_ICONINFORMATION : 0));
}

App::App() : decimalSeparator(UserDecimalSeparator()) {}

App::~App() = default;

int App::Run() {
  ShowEnter();
  // If the opening form could not be created, nothing is open to close, so the message loop would
  // never end; return 1 instead.
  if (openForms_.empty()) return 1;
  return RunMessageLoop();
}

void App::ShowEnter() {
  tempFolder = TempFromEnvironment();
  ShowForm(enter_, *this);
}

void App::AcceptTerms() {
  inputs.shutdownSelected = kSet;
  ShowForm(input_, *this);
  // The input form is shown first, so the set of open forms never empties and FormClosed does not
  // quit the program.
  if (enter_) enter_->Close();
}

void App::CancelInputs() {
  // Same order: the opening form is shown before the input form closes.
  ShowEnter();
  if (input_) input_->Close();
}

void App::ShowDesign() {
  if (input_) input_->Hide();
  result_.reset();  // the summary exists only from one calculation to its closing
  ShowForm(result_, *this);
  // Left open from an earlier design, the calculations would show that
  // design's figures beside this one's summary.
  if (intermediate_ && intermediate_->IsOpen()) intermediate_->Refresh();
  // A broken limit also opens the calculations, so the designer sees which figure broke.
  if (result.limitExceeded != 0) ShowIntermediate();
}

void App::ShowIntermediate() { ShowForm(intermediate_, *this); }

void App::ShowDirections() {
  if (!directions_ || !directions_->IsOpen()) {
    directions_ = std::make_unique<DirectionsForm>(*this);
    if (!directions_->Create()) return;
  }
  // Shows through ShowDirections rather than Show, which is why it does not use ShowForm.
  directions_->ShowDirections();
}

void App::SummaryClosed() {
  if (input_ && input_->IsOpen()) input_->Show();
}

void App::ViewReport() {
  if (!result_ || !result_->IsOpen()) return;
  // TEMP is read again at each report, so a change since start-up is used.
  tempFolder = TempFromEnvironment();
  reportFile = tempFolder + "\\" + kReportFileName;
  // A missing TEMP becomes the failure text; otherwise the failure is whatever WriteWholeFile
  // returns, and empty means written.
  std::string failure = tempFolder.empty() ? std::string("The TEMP environment variable is not set.")
                                           : WriteWholeFile(reportFile,
                                                            DesignReportFile(result_->CurrentTexts(), inputs, result,
                                                                             tables, PicturesIn(ProgramFolder()),
                                                                             decimalSeparator));
  if (!failure.empty()) {
    ShowMessage(result_->hwnd(), "The design report could not be written to " + reportFile + ":\r\n" + failure,
                CautionTitle, true);
    return;
  }
  // The viewer opens only after a successful write, and only if its window could be created.
  if (HtmlReportForm* viewer = ShowForm(report_, *this)) viewer->Display(reportFile);
}

void App::ReportBack() {
  // The summary is shown before the viewer closes, so a form stays open.
  if (result_ && result_->IsOpen()) result_->Show();
  if (report_) report_->Close();
}

void App::ReportReset() {
  if (input_ && input_->IsOpen()) {
    // Unlike the summary's reset, the list stays enabled.
    if (inputs.calculatorType != kPickCore)
      input_->EmptyCoreList();
    else
      input_->SelectFirstCoreEntry();
    input_->Show();
  }
  // The inputs were shown above, so closing both of these does not end the program when the input
  // form is open.
  if (result_) result_->Close();
  if (report_) report_->Close();
}

void App::FormOpened(Form& form) { openForms_.insert(&form); }

void App::FormClosed(Form& form) {
  // The quit is posted only for a form that was registered, so a second close of the same form
  // cannot end the program again.
  if (openForms_.erase(&form) != 0 && openForms_.empty()) PostQuitMessage(0);
}

}  // namespace zentrik::forms
