// The program: its shared records, its forms and the navigation between
// them.  One instance lives for the whole run, on the one user-interface
// thread.
#pragma once

#include <windows.h>

#include <memory>
#include <set>
#include <string>

#include "Design.h"
#include "Form.h"
#include "Inputs.h"
#include "Tables.h"

namespace zentrik::forms {

class EnterForm;
class InputForm;
class ResultForm;
class IntermediateForm;
class DirectionsForm;
class HtmlReportForm;

class App : public FormOwner {
 public:
  App();
  ~App();

  // Shows the opening form and runs until the last form closes.
  int Run();

  // The records every form reads; they live as long as the program.
  DesignInputs inputs;
  DesignResult result;
  DesignTables tables;
  std::string tempFolder;        // TEMP, read when the opening form loads
  char decimalSeparator = '.';   // the user's, for every number shown
  std::string reportFile;        // TEMP\temp.htm, set each time a report is written

  // Navigation, named after what the designer did.
  void AcceptTerms();       // opening form, "I Accept": a fresh input form
  void CancelInputs();      // input form, "Cancel": back to the opening form
  void ShowDesign();        // a finished design: summary, and the calculations when a limit broke
  void ShowIntermediate();  // the calculations form (an open one comes to the front)
  void ShowDirections();    // input form, "Help"
  void SummaryClosed();     // the summary form is gone: back to the inputs
  void ViewReport();        // summary, "View Report": writes the report and shows it
  void ReportBack();        // viewer, "Back": the summary again
  void ReportReset();       // viewer, "Reset Design": the inputs, for the next design

  // Every form tells of its window here; the last one to close ends the
  // program.
  void FormOpened(Form& form) override;
  void FormClosed(Form& form) override;

  InputForm* input() const { return input_.get(); }
  ResultForm* summary() const { return result_.get(); }
  IntermediateForm* intermediate() const { return intermediate_.get(); }

 private:
  void ShowEnter();

  // Declared before the forms, so it outlives their windows.
  std::set<const Form*> openForms_;
  std::unique_ptr<EnterForm> enter_;
  std::unique_ptr<InputForm> input_;
  std::unique_ptr<ResultForm> result_;
  std::unique_ptr<IntermediateForm> intermediate_;
  std::unique_ptr<DirectionsForm> directions_;
  std::unique_ptr<HtmlReportForm> report_;
};

// The system's text for an error code (a Win32 error or an HRESULT), on
// one line; "Error 0x...." when the system has none.
std::string SystemErrorText(DWORD code);

// A message box with an OK button: the information icon or none, and the
// given title.
void ShowMessage(HWND owner, const std::string& text, const std::string& title, bool informationIcon);

}  // namespace zentrik::forms
