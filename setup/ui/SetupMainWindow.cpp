#include "SetupMainWindow.h"

#include <shellapi.h>

#include "Application.h"
#include "Background.h"
#include "EndMessages.h"
#include "InstallWorker.h"
#include "Launch.h"
#include "PageSystem.h"
#include "Pages.h"
#include "ReadmeWaiter.h"
#include "Requirements.h"
#include "SetupContext.h"
#include "SplashWindow.h"
#include "Win32SystemCalls.h"
#include "WindowThreadCom.h"
#include "WindowsVersion.h"
#include "resource.h"

SetupMainWindow::SetupMainWindow(SetupContext& context) : context_(context), express_(context.ExpressSetup()) {}

SetupMainWindow::~SetupMainWindow() {
    // The waiter goes first: it may still be about to post to this window.
    readmeWaiter_.reset();
    splash_.reset();
}

void SetupMainWindow::RegisterClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowObject::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_SETUP), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
    windowClass.lpszClassName = kClassName;
    RegisterWindowClass(windowClass);
}

bool SetupMainWindow::Create(const std::string& title, HINSTANCE instance) {
    return CreateWindowExA(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this) != nullptr;
}

void SetupMainWindow::PostCommand(SetupCommand command) const { PostMessageA(hwnd_, command, 0, 0); }

void SetupMainWindow::SendCommand(SetupCommand command) { SendMessageA(hwnd_, command, 0, 0); }

// ---- Window messages ---------------------------------------------------------

bool SetupMainWindow::OnCreate() {
    if (!express_ && context_.GetBoolVariable("DlgSplashWindow")) {
        SplashWindow::RegisterClass(app::Instance());
        splash_ = std::make_unique<SplashWindow>();
        if (splash_->Show(hwnd_, context_.GetVariable("SplWBitmap_Pathname"), app::Instance()) &&
            StartTimer(SplashDurationMs(context_.GetIntVariable("SplWBitmap_Duration", 10)))) {
            return true;
        }
        // A splash whose timer cannot run would never let the wizard start.
        splash_->Hide();
    }
    PostCommand(CmdStart);
    return true;
}

void SetupMainWindow::OnTimer() {
    StopTimer();
    PostCommand(CmdStart);
    if (splash_) splash_->Hide();
}

void SetupMainWindow::OnDestroy() {
    WindowObject::OnDestroy();
    PostQuitMessage(0);
}

void SetupMainWindow::OnSize(int width, int height) {
    HDC dc = GetDC(hwnd_);
    painter_.Paint(dc, width, height, ReadBackgroundSettings(context_));
    ReleaseDC(hwnd_, dc);
}

void SetupMainWindow::OnEraseBackground(HDC /*dc*/) {
    // The whole client area is copied from the painted bitmap: erasing
    // first would only make it flicker.
}

void SetupMainWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    painter_.Copy(dc);
    EndPaint(hwnd_, &paint);
}

void SetupMainWindow::OnCommand(unsigned command) {
    switch (command) {
    case CmdStart: Start(); return;
    case CmdEnd: End(); return;
    case CmdNext: GoTo(context_.Pages().Next()); return;
    case CmdBack: GoTo(context_.Pages().Previous()); return;
    case CmdFinalActions: FinalActions(); return;
    case CmdRunApplication: RunApplication(); return;
    }
    if (std::optional<WizardPage> page = PageOfCommand(command)) ShowPage(*page);
}

// ---- Wizard steps ----------------------------------------------------------------

void SetupMainWindow::Start() {
    if (!express_ && context_.GetBoolVariable("DlgSetupWindow")) {
        ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
        UpdateWindow(hwnd_);
    }
    if (!express_ && !CheckSystemRequirements()) return;
    if (express_ && !CheckFreeSpace()) return;
    SendCommand(ShowPageCommand(context_.Pages().First()));
}

bool SetupMainWindow::CheckFreeSpace() {
    // The target directory page's check, which an express setup never shows.
    const std::uint32_t requiredKb = context_.GetIntVariable("RequiredDiskSpace", 10);
    if (requiredKb == 0) return true;
    const std::string folder = context_.GetVariable("AppDir");
    const std::uint32_t freeKb = FreeDiskSpaceKb(folder);
    if (freeKb >= requiredKb) return true;
    // That page's texts, read here: its switch may be off in an express setup.
    const SetupScript& language = context_.Language();
    const std::string text = FreeSpaceMessage(
        folder, language.ReadString("TARGET_DIRECTORY_DIALOG", "Static5", "Space required:"), requiredKb,
        language.ReadString("TARGET_DIRECTORY_DIALOG", "Static7", "Space available:"), freeKb);
    std::string caption = language.ReadString("TARGET_DIRECTORY_DIALOG", "Dialog_Title", "Setup");
    context_.ExpandVariables(caption);
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    context_.SetExitCode(SetupContext::kExitFailed);
    SendCommand(CmdEnd);
    return false;
}

bool SetupMainWindow::CheckSystemRequirements() {
    const std::optional<RequirementMessage> message =
        CheckRequirements(WindowsVersion::Read(), ReadSystemRequirements(context_));
    if (!message) return true;
    const std::string text = RequirementText(context_.LanguageString(message->abort ? 21 : 22), message->name);
    MessageBoxA(nullptr, text.c_str(), context_.LanguageString(1).c_str(),
                MB_OK | (message->abort ? MB_ICONERROR : MB_ICONWARNING));
    if (!message->abort) return true;
    SendCommand(CmdEnd);
    return false;
}

void SetupMainWindow::GoTo(std::optional<WizardPage> page) { SendCommand(page ? ShowPageCommand(*page) : CmdEnd); }

void SetupMainWindow::ShowPage(WizardPage page) {
    context_.Pages().SetCurrent(page);
    PostCommand(RunPageDialog(page, hwnd_, context_));
}

void SetupMainWindow::End() {
    if (RestartRequired()) {
        const std::string text = context_.LanguageString(11);
        const std::string caption = context_.LanguageString(10);
        if (MessageBoxA(hwnd_, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) RequestReboot();
    }
    PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

// ---- Final actions ----------------------------------------------------------------

void SetupMainWindow::FinalActions() {
    if (context_.GetBoolVariable("Imitation")) {
        PostCommand(CmdEnd);
        return;
    }
    context_.Pages().SetCurrent(WizardPage::FinalActions);
    if (context_.ViewReadmeChosen()) {
        const std::string readme = context_.GetVariable("FinalReadmePathname");
        SHELLEXECUTEINFOA info{};
        info.cbSize = sizeof info;
        // No error box of the shell's own: a readme that does not open is
        // passed over silently and the application still starts.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpFile = readme.c_str();
        info.nShow = SW_SHOWNORMAL;
        windowcom::Need();  // the shell opens documents through its extensions
        if (ShellExecuteExA(&info)) {
            readmeWaiter_ = std::make_unique<ReadmeWaiter>(hwnd_, info.hProcess);
            readmeWaiter_->Start();
            return;
        }
    }
    RunApplication();
}

void SetupMainWindow::RunApplication() {
    context_.Pages().SetCurrent(WizardPage::FinalActions);
    if (context_.RunApplicationChosen()) {
        const std::string path = context_.GetVariable("Application_Pathname");
        const ApplicationLaunch plan = PlanApplicationLaunch(path);
        const char* directory = plan.directory.empty() ? nullptr : plan.directory.c_str();
        if (plan.asProcess) {
            Win32SystemCalls().RunProcess(path, plan.directory, std::nullopt, false);
        } else {
            SHELLEXECUTEINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
            info.lpFile = path.c_str();
            info.lpDirectory = directory;
            info.nShow = SW_SHOWNORMAL;
            windowcom::Need();
            if (ShellExecuteExA(&info) && info.hProcess) CloseHandle(info.hProcess);
        }
    }
    PostCommand(CmdEnd);
}

bool RequestReboot() {
    if (WindowsVersion::Read().IsNT()) {
        HANDLE token = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
            TOKEN_PRIVILEGES privileges{};
            privileges.PrivilegeCount = 1;
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            if (LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
                AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
            }
            CloseHandle(token);
        }
    }
    return ExitWindowsEx(EWX_REBOOT, 0) != FALSE;
}
