#include <richedit.h>

#include <cstdio>

#include "PageRules.h"
#include "SetupCommand.h"
#include "SetupContext.h"
#include "StreamFile.h"
#include "WizardPages.h"

namespace {

// Rich edit controls hold 32767 characters unless told otherwise; a longer
// license would be cut off without a sign.
constexpr LPARAM kLicenseTextLimit = 0x7FFFFFFE;

// Hands the control as many bytes of the file as it asks for, until the end.
DWORD CALLBACK ReadLicenseChunk(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* file = reinterpret_cast<std::FILE*>(cookie);
    *given = static_cast<LONG>(std::fread(buffer, 1, static_cast<std::size_t>(wanted), file));
    return 0;
}

// The file in the C runtime's text mode, so that line ends arrive as single
// line feeds and a byte 26 ends the text, as rich text or plain text by its
// name.  A file that does not open leaves the control empty.
void StreamLicense(HWND edit, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rt");
    if (!file) return;
    SendMessageA(edit, EM_EXLIMITTEXT, 0, kLicenseTextLimit);
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(file);
    stream.pfnCallback = ReadLicenseChunk;
    SendMessageA(edit, EM_STREAMIN, IsRichTextName(path) ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&stream));
    std::fclose(file);
}

}  // namespace

// ---- Language ----------------------------------------------------------------

bool LanguagePage::Fill() {
    HWND list = Item(IDC_LIST);
    for (int i = 0;; ++i) {
        const std::optional<std::string> language = Context().SetupLanguage(i);
        if (!language) break;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language->c_str()));
    }
    const std::string current = Variable("DefaultSetupLanguage");
    SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
    return true;
}

void LanguagePage::OnNext() {
    const std::optional<std::string> language =
        LanguageToSwitchTo(SelectedListText(IDC_LIST), Variable("DefaultSetupLanguage"));
    if (language) Context().SwitchLanguage(*language);
    End(CmdNext);
}

// ---- Welcome ------------------------------------------------------------------

bool WelcomePage::Fill() {
    ShowItem(IDC_BACK, Context().GetBoolVariable("DlgLanguageDialog"));
    return true;
}

// ---- License ------------------------------------------------------------------

bool LicensePage::Fill() {
    HWND edit = Item(IDC_EDIT);
    StreamLicense(edit, Variable("License_Pathname"));
    SetFocus(edit);
    return false;
}

bool LicensePage::OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case kYesId: End(CmdNext); return true;
    case kNoId: ConfirmExit(); return true;
    }
    return PageController::OnCommand(dialog, id, code);
}

// ---- Readme -------------------------------------------------------------------

bool ReadmePage::Fill() {
    const std::string path = Variable("Readme_Pathname");
    if (path.empty()) return true;
    // Every byte as it is; a file that does not open shows nothing, and one
    // that fails part way shows what was read.
    std::string bytes;
    ReadWholeFile(path, bytes);
    SetItemText(IDC_EDIT, bytes);
    return true;
}

// ---- Start --------------------------------------------------------------------

bool SummaryPage::Fill() {
    SetItemText(IDC_EDIT, StartSummary(Variable("StartEText1"), Variable("AppDir"), Variable("StartEText2"),
                                       Variable("OutputProgramGroup")));
    return true;
}

// ---- Finish -------------------------------------------------------------------

namespace {

// A check box the setup may leave out: hidden and clear when it is not shown.
void SetUpCheckBox(HWND dialog, int id, bool shown, bool checked, const std::string& caption) {
    HWND box = GetDlgItem(dialog, id);
    if (shown) SetWindowTextA(box, caption.c_str());
    CheckDlgButton(dialog, id, shown && checked ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(box, shown ? SW_SHOW : SW_HIDE);
}

}  // namespace

bool FinishPage::Fill() {
    const FinishFlags& flags = Context().Finish();
    SetUpCheckBox(Dialog(), IDC_CHECK_README, flags.viewReadmeCheckBox, flags.viewReadmeChecked,
                  Variable(kViewReadmeCaption));
    SetUpCheckBox(Dialog(), IDC_CHECK_APPLICATION, flags.runApplicationCheckBox, flags.runApplicationChecked,
                  Variable(kRunApplicationCaption));
    return true;
}

// Finish is the only command: Escape and the close box do nothing here.
bool FinishPage::OnCommand(HWND dialog, int id, int /*code*/) {
    if (id != IDC_FINISH) return false;
    Context().SetViewReadmeChosen(IsDlgButtonChecked(dialog, IDC_CHECK_README) == BST_CHECKED);
    Context().SetRunApplicationChosen(IsDlgButtonChecked(dialog, IDC_CHECK_APPLICATION) == BST_CHECKED);
    End(CmdNext);
    return true;
}
