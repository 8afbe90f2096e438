#include "SetupEntry.h"

#include <memory>
#include <new>

#include "Application.h"
#include "CommandLine.h"
#include "Exceptions.h"
#include "Paths.h"
#include "ProgramStart.h"
#include "ReinstallTest.h"
#include "SetupContext.h"
#include "SetupMainWindow.h"
#include "SystemFactsWin32.h"
#include "Win32SystemCalls.h"
#include "WindowsVersion.h"
#include "WindowThreadCom.h"

namespace {

void OutOfMemory() { throw WinException("Out of memory"); }

// The wait cursor while the settings load.
class WaitCursor : public LoadingIndicator {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() override { SetCursor(previous_); }

private:
    HCURSOR previous_;
};

// The context is current for the life of this object.
class PublishedContext {
public:
    explicit PublishedContext(SetupContext& context) { app::SetContext(&context); }
    ~PublishedContext() { app::SetContext(nullptr); }
    PublishedContext(const PublishedContext&) = delete;
    PublishedContext& operator=(const PublishedContext&) = delete;
};

// Steps 2 to the end of the message loop.  The context is built into
// `context`, so that the caller can still write the installation log, and
// report a failure to write it, after anything here failed.
int RunSetup(HINSTANCE instance, const std::vector<std::string>& arguments,
             std::unique_ptr<SetupContext>& context) {
    // The first page needs no shell folder: each is named when first read.
    context = std::make_unique<SetupContext>(ReadSystemFacts(WindowsVersion::Read(), ShellFolders::kOnDemand),
                                             "setup.zip", [] { return std::make_unique<WaitCursor>(); });
    // COM comes when the first picture or shell call needs it.
    const windowcom::Run com;
    ApplyCommandLine(*context, ModuleDirectory(), ParseCommandLine(arguments));
    const PublishedContext published(*context);

    SetupMainWindow::RegisterClass(instance);
    SetupMainWindow window(*context);
    if (!context->ExpressSetup() && context->GetBoolVariable("EnableUninstaller") && !RunReinstallTest(*context)) {
        return 0;
    }
    if (const std::optional<ProgramRunner>& before = context->BeforeInstallProgram()) {
        Win32SystemCalls system;
        windowcom::Need();  // the shell may open it through its extensions
        RunProgram(*before, system);
    }
    if (!window.Create(context->GetVariable("SWWindowTitle"), instance)) {
        RethrowWindowException();  // what made the creation fail, when it was ours
        throw WinException("Can't create application window");
    }
    const int loop = RunMessageLoop();
    // The pages say how the installation went; the loop's own code only
    // when it failed.
    return loop != 0 ? loop : context->ExitCode();
}

void ShowFailure(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

// Runs `step`; any exception ends in its message box and -1.  The texts are
// formatted into a fixed buffer by the system's formatter, so that reporting
// "Out of memory" needs no memory (and the C library's printf family, with
// its floating-point formatting, stays out of the program).
template <typename Step>
int Guarded(Step step) {
    char text[1024];  // wsprintfA writes at most 1024 characters
    try {
        return step();
    } catch (const WinException& e) {
        wsprintfA(text, "%s, Error %d", e.Message(), static_cast<int>(e.Code()));
        ShowFailure(text, "Exception");
    } catch (const FileException& e) {
        // The name is cut so that the whole text fits.
        wsprintfA(text, "%s: \"%.900s\"", e.Text(), e.FileName().c_str());
        ShowFailure(text, "Error");
    } catch (...) {
        ShowFailure("Unknown", "Exception");
    }
    return -1;
}

}  // namespace

int SetupMain(HINSTANCE instance, const std::vector<std::string>& arguments) {
    app::SetInstance(instance);
    std::set_new_handler(OutOfMemory);
    std::unique_ptr<SetupContext> context;
    const int result = Guarded([&] { return RunSetup(instance, arguments, context); });
    // The installation run wrote its own log; closing only encodes an
    // earlier installation's plain one where this run made none.
    if (context) context->Close();
    return result;
}
