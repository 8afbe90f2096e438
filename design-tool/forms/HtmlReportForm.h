// frmHtmlReport: shows the report file in the system's web browser control,
// saves a copy of it, opens an earlier copy, prints, and leads back to the
// summary or on to the next design.
#pragma once

#include <string>

#include "Form.h"
#include "WebBrowserHost.h"

namespace zentrik::forms {

class App;

class HtmlReportForm : public Form {
 public:
  explicit HtmlReportForm(App& app);
  ~HtmlReportForm() override;

  // Shows the file (or address) in the browser.  Returns the failure's
  // HRESULT, also the control's own when it could not be started (nothing
  // is shown then); with no HTML engine the area names the file instead.
  HRESULT Display(const std::string& location);

 protected:
  void OnCreate() override;
  void OnCommand(int id, int code) override;
  bool OnClose() override;

 private:
  void SaveAsHtml();
  void OpenSaved();
  void PrintReport();

  App& app_;
  WebBrowserHost browser_;
  HRESULT browserFailure_ = S_OK;  // why the control could not be started
};

}  // namespace zentrik::forms
