#include "HtmlReportForm.h"

#include <cderr.h>
#include <commdlg.h>

#include "App.h"
#include "Contacts.h"
#include "ControlIds.h"
#include "Layouts.h"

namespace zentrik::forms {

namespace {

// Both dialogs list the saved reports only.
constexpr char kFilter[] = "HTML Files (*.html)\0*.html\0";
constexpr char kPrintFailed[] = "UNABLE TO PRINT THE FILE AS IT IS NOT SAVED OR GENERATED FROM CORE DESIGN";

// What went wrong inside a file dialog (its extended error code).
std::string DialogFailure(DWORD code) {
  char text[96];
  wsprintfA(text, "The file dialog could not be shown (error 0x%04lX).", static_cast<unsigned long>(code));
  return text;
}

// The file dialogs, from their library loaded when one is first shown:
// imported, the library and the print spooler's it brings along would be
// loaded at every start, and most designs never save or open a report.
struct FileDialogs {
  BOOL(WINAPI* save)(OPENFILENAMEA*) = nullptr;
  BOOL(WINAPI* open)(OPENFILENAMEA*) = nullptr;
  DWORD(WINAPI* error)() = nullptr;
};

template <class Function>
void Find(HMODULE library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const FileDialogs& LoadFileDialogs() {
  static const FileDialogs dialogs = [] {
    FileDialogs found;
    if (HMODULE library = LoadLibraryA("comdlg32.dll")) {
      Find(library, "GetSaveFileNameA", &found.save);
      Find(library, "GetOpenFileNameA", &found.open);
      Find(library, "CommDlgExtendedError", &found.error);
    }
    return found;
  }();
  return dialogs;
}

// Shows a file dialog; false when it was cancelled or failed, with the
// failure's extended error in `failure` (0 when cancelled).
bool ShowFileDialog(bool save, OPENFILENAMEA& dialog, DWORD* failure) {
  const FileDialogs& dialogs = LoadFileDialogs();
  const auto show = save ? dialogs.save : dialogs.open;
  if (!show || !dialogs.error) {
    *failure = CDERR_INITIALIZATION;  // the library or its functions are missing
    return false;
  }
  if (show(&dialog)) return true;
  *failure = dialogs.error();
  return false;
}

OPENFILENAMEA FileDialog(HWND owner, char* name, DWORD nameSize, const char* title, DWORD flags) {
  OPENFILENAMEA dialog{};
  // The size Windows 95 and NT 4 know; later systems take it as well.
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = nameSize;
  dialog.lpstrTitle = title;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | flags;
  return dialog;
}

}  // namespace

HtmlReportForm::HtmlReportForm(App& app) : Form(kHtmlReportForm, app), app_(app) {}

HtmlReportForm::~HtmlReportForm() = default;

void HtmlReportForm::OnCreate() {
  HWND area = Item(ids::wb);
  RECT rect;
  GetWindowRect(area, &rect);
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&rect), 2);
  // Started even where no HTML engine is at hand, so that a control that
  // cannot start is told as such.
  HRESULT hr = browser_.Create(hwnd(), rect);
  if (FAILED(hr)) {
    browserFailure_ = hr;
    SetText(ids::wb, "\r\n\r\nThe web browser control could not be started here:\r\n" + SystemErrorText(hr));
    return;
  }
  // Without an HTML engine behind it the control shows nothing; Display
  // says so in the area instead.
  if (!WebBrowserHost::SystemHasHtmlEngine()) {
    browser_.Destroy();
    return;
  }
  ShowWindow(area, SW_HIDE);
}

bool HtmlReportForm::OnClose() {
  // The control lives in this window: let it go while the window still exists.
  browser_.Destroy();
  return true;
}

HRESULT HtmlReportForm::Display(const std::string& location) {
  if (browser_.IsCreated()) return browser_.Navigate(location);
  // Nothing can be shown: the area keeps saying why the control is missing.
  if (FAILED(browserFailure_)) return browserFailure_;
  SetText(ids::wb, "\r\n\r\n\r\nThis system has no HTML display engine, so the report cannot be shown here.\r\n\r\n" +
                       location +
                       "\r\n\r\n\"Save as HTML File\" keeps a copy of the report that any web browser opens.");
  return S_OK;
}

void HtmlReportForm::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case ids::cmdSaveHtml: SaveAsHtml(); break;
    case ids::cmdOpen: OpenSaved(); break;
    case ids::cmdPrint: PrintReport(); break;
    case ids::cmdResetDesign: app_.ReportReset(); break;
    case ids::cmdBack: app_.ReportBack(); break;
  }
}

void HtmlReportForm::SaveAsHtml() {
  char name[MAX_PATH] = "";
  OPENFILENAMEA dialog = FileDialog(hwnd(), name, sizeof name, "Save the Report", OFN_PATHMUSTEXIST);
  DWORD failure = 0;
  if (!ShowFileDialog(true, dialog, &failure)) {
    if (failure) ShowMessage(hwnd(), DialogFailure(failure), CautionTitle, true);
    return;  // cancelled: nothing is written
  }
  // What is saved is always the current design's report, whatever is on display.
  std::string target = std::string(name) + ".html";
  if (!CopyFileA(app_.reportFile.c_str(), target.c_str(), FALSE)) {
    DWORD failure = GetLastError();
    ShowMessage(hwnd(), "The report could not be saved as " + target + ":\r\n" + SystemErrorText(failure), CautionTitle,
                true);
  }
}

void HtmlReportForm::OpenSaved() {
  char name[MAX_PATH] = "";
  OPENFILENAMEA dialog =
      FileDialog(hwnd(), name, sizeof name, "Open a Saved Report", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  DWORD failure = 0;
  if (!ShowFileDialog(false, dialog, &failure)) {
    if (failure)
      ShowMessage(hwnd(), std::string("Sorry for the inconvenience\r\n\r\n") + DialogFailure(failure), CautionTitle,
                  true);
    return;
  }
  HRESULT hr = Display(name);
  if (FAILED(hr))
    ShowMessage(hwnd(), "Sorry for the inconvenience\r\n\r\n" + SystemErrorText(static_cast<DWORD>(hr)), CautionTitle,
                true);
}

void HtmlReportForm::PrintReport() {
  // A report carries a hidden element named "print" whose click prints the page.
  if (!browser_.ClickElementNamed("print")) ShowMessage(hwnd(), kPrintFailed, CautionTitle, true);
}

}  // namespace zentrik::forms
