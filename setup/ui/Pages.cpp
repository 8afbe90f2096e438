#include "Pages.h"

#include <commctrl.h>

#include "CommonControls.h"
#include "DialogController.h"
#include "PageController.h"
#include "WindowsVersion.h"
#include "WizardPages.h"
#include "resource.h"
#ifdef SETUP_PAGES_WITH_DRIVER
#include "ProcessPage.h"
#endif

namespace {

// A page whose dialog could not be made (a control class missing, say)
// ends the setup rather than leaving it without any window.
SetupCommand CommandOf(INT_PTR result) {
    return result == -1 ? CmdEnd : static_cast<SetupCommand>(result);
}

bool loadRichEdit = true;

// Once per process; a page without the library fails on its own.
void LoadRichEdit() {
    static bool loaded = false;
    if (!loadRichEdit || loaded) return;
    loaded = true;
    LoadLibraryA("RICHED32.DLL");
}

// The process page's bars are the only common controls setup shows.  On
// the first Windows 95 (whose common controls lack the Ex form) the plain
// call, elsewhere the classes the pages may use.
void LoadPageCommonControls() {
    LoadCommonControls(!WindowsVersion::Read().IsWindows95(),
                       ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES);
}

template <class Controller>
SetupCommand Run(int templateId, HWND owner, SetupContext& context) {
    PageFactory<Controller> factory(context);
    return CommandOf(RunDialog(templateId, owner, factory));
}

}  // namespace

SetupCommand RunPageDialog(WizardPage page, HWND owner, SetupContext& context) {
    switch (page) {
    case WizardPage::Language: return Run<LanguagePage>(IDD_LANGUAGE, owner, context);
    case WizardPage::Welcome: return Run<WelcomePage>(IDD_WELCOME, owner, context);
    case WizardPage::License:
        LoadRichEdit();
        return Run<LicensePage>(IDD_LICENSE, owner, context);
    case WizardPage::Readme: return Run<ReadmePage>(IDD_README, owner, context);
    case WizardPage::UserInfo: return Run<UserInfoPage>(IDD_USER_INFO, owner, context);
    case WizardPage::TargetDirectory: return Run<TargetDirectoryPage>(IDD_TARGET_DIRECTORY, owner, context);
    case WizardPage::ProgramGroup: return Run<ProgramGroupPage>(IDD_PROGRAM_GROUP, owner, context);
    case WizardPage::Start: return Run<SummaryPage>(IDD_START, owner, context);
#ifdef SETUP_PAGES_WITH_DRIVER
    case WizardPage::Process:
        LoadPageCommonControls();
        return Run<ProcessPage>(IDD_PROCESS, owner, context);
#else
    case WizardPage::Process: return CmdNext;  // no installation driver in this build yet
#endif
    case WizardPage::Finish: return Run<FinishPage>(IDD_FINISH, owner, context);
    case WizardPage::FinalActions: break;
    }
    return CmdEnd;
}

void SetRichEditLoading(bool load) { loadRichEdit = load; }

SetupCommand RunExitConfirmation(HWND owner, SetupContext& context) {
    return Run<ExitConfirmation>(IDD_EXIT_SETUP, owner, context);
}
