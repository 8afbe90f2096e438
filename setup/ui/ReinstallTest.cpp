#include "ReinstallTest.h"

#include <windows.h>

#include <optional>
#include <string>

#include "Application.h"
#include "Launch.h"
#include "ModalDialog.h"
#include "SetupCommand.h"
#include "SetupContext.h"
#include "Window.h"
#include "resource.h"

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A registry key opened for reading values, closed once.
class ValueKey {
public:
    ValueKey(HKEY root, const std::string& path) {
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~ValueKey() {
        if (key_) RegCloseKey(key_);
    }
    ValueKey(const ValueKey&) = delete;
    ValueKey& operator=(const ValueKey&) = delete;
    explicit operator bool() const { return key_ != nullptr; }

    bool Has(const char* name) const {
        return key_ && RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    // The value as text, without the terminator the system may store; none
    // when it is missing.
    std::optional<std::string> Text(const char* name) const {
        DWORD size = 0;
        if (!key_ || RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        std::string value(size, '\0');
        if (size && RegQueryValueExA(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value[0]), &size) !=
                        ERROR_SUCCESS) {
            return std::nullopt;
        }
        value.resize(std::min<std::size_t>(size, value.size()));
        const std::size_t end = value.find('\0');
        if (end != std::string::npos) value.resize(end);
        return value;
    }

private:
    HKEY key_ = nullptr;
};

class ReinstallDialog : public ModalDialog {
public:
    explicit ReinstallDialog(SetupContext& context) : context_(context) {}

protected:
    bool OnInitDialog() override {
        win::SetText(Dialog(), context_.GetVariable("ReinstallDialogTitle"));
        win::SetText(Item(IDC_STATIC1), context_.GetVariable("ReinstallDialogText"));
        win::SetText(Item(IDC_REINSTALL_YES), context_.GetVariable("ReinstallDialogYes"));
        win::SetText(Item(IDC_REINSTALL_NO), context_.GetVariable("ReinstallDialogNo"));
        win::SetText(Item(IDC_REINSTALL_CANCEL), context_.GetVariable("ReinstallDialogCancel"));
        win::CenterOnDesktop(Dialog());
        return true;
    }

    bool OnCommand(int id, int /*code*/) override {
        switch (id) {
        case IDC_REINSTALL_YES: End(CmdReinstallYes); return true;
        case IDC_REINSTALL_NO: End(CmdReinstallNo); return true;
        case IDC_REINSTALL_CANCEL:
        case IDCANCEL: End(CmdReinstallCancel); return true;
        }
        return false;
    }

private:
    SetupContext& context_;
};

// Starts the earlier installation's uninstaller; false when its entry is
// missing or it does not start.
bool StartUninstaller(SetupContext& context) {
    const ValueKey key(HKEY_LOCAL_MACHINE, kUninstallKey + context.GetVariable("ProductName"));
    const std::optional<std::string> value = key.Text("UninstallString");
    if (!value) return false;
    const std::optional<ProcessLaunch> launch = UninstallLaunch(*value);
    if (!launch) return false;

    std::string commandLine = launch->commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const char* directory = launch->workingDirectory.empty() ? nullptr : launch->workingDirectory.c_str();
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, directory, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool RunReinstallTest(SetupContext& context) {
    if (!context.GetBoolVariable("TestReinstall")) return true;
    const ValueKey earlier(HKEY_LOCAL_MACHINE, context.GetVariable("TestReinstallRegKey"));
    if (!earlier || !earlier.Has("qndAppDir")) return true;

    ReinstallDialog dialog(context);
    switch (dialog.Run(app::Instance(), IDD_REINSTALL, nullptr)) {
    case CmdReinstallYes:
        if (StartUninstaller(context)) return false;
        MessageBoxA(nullptr, context.GetVariable("ReinstallDialogError1").c_str(), "Setup", MB_OK | MB_ICONWARNING);
        return true;
    case CmdReinstallNo:
        if (std::optional<std::string> folder = earlier.Text("AppDir")) {
            context.SetVariable("DefaultInstallationPath", *folder);
            context.SetAppDir(*folder);
        }
        if (std::optional<std::string> group = earlier.Text("AppShortcutFolder")) {
            context.SetVariable("DefaultShortcutFolderName", *group);
            context.SetOutputProgramGroup(*group);
        }
        return true;
    default:
        // Cancel, and a dialog that could not be shown: nothing was decided,
        // so nothing is installed over the earlier installation.
        return false;
    }
}
