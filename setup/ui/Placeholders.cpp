// Stand-ins until the wizard pages and the installation driver land: each
// "page" is a message box naming it (OK goes on, Cancel goes back); the
// finish page takes its check boxes' initial states as the user's choice.
#include "Placeholders.h"

#include <windows.h>
#include <shellapi.h>

#include "InstallWorker.h"
#include "Pages.h"
#include "SetupContext.h"

namespace {

const char* const kPageNames[] = {"Language", "Welcome", "License", "Readme", "User information",
                                  "Target directory", "Program group", "Start", "Process", "Finish"};
bool restartRequired = false;

}  // namespace

SetupCommand RunPageDialog(WizardPage page, HWND owner, SetupContext& context) {
    const int index = static_cast<int>(page);
    if (index < 0 || index >= static_cast<int>(sizeof kPageNames / sizeof kPageNames[0])) return CmdEnd;
    const int answer = MessageBoxA(owner, kPageNames[index], "Setup page", MB_OKCANCEL);
    if (answer != IDOK) return CmdBack;
    if (page == WizardPage::Finish) {
        const FinishFlags& finish = context.Finish();
        context.SetViewReadmeChosen(finish.viewReadmeCheckBox && finish.viewReadmeChecked);
        context.SetRunApplicationChosen(finish.runApplicationCheckBox && finish.runApplicationChecked);
    }
    return CmdNext;
}

SetupCommand RunExitConfirmation(HWND owner, SetupContext& /*context*/) {
    return MessageBoxA(owner, "Exit Setup?", "Exit Setup", MB_YESNO) == IDYES ? CmdEnd : CmdResume;
}

bool RestartRequired() { return restartRequired; }
void SetRestartRequired(bool required) { restartRequired = required; }

void RunProgram(const ProgramRunner& program) {
    HANDLE process = nullptr;
    if (program.path.find(".exe") != std::string::npos || program.path.find(".bat") != std::string::npos) {
        std::string commandLine = "\"" + program.path + "\"";
        if (!program.parameters.empty()) commandLine += " " + program.parameters;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(program.showCommand);
        PROCESS_INFORMATION info{};
        const char* directory = program.workingDirectory.empty() ? nullptr : program.workingDirectory.c_str();
        if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, directory, &startup,
                            &info)) {
            return;
        }
        CloseHandle(info.hThread);
        process = info.hProcess;
    } else {
        SHELLEXECUTEINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpFile = program.path.c_str();
        info.lpParameters = program.parameters.empty() ? nullptr : program.parameters.c_str();
        info.nShow = program.showCommand;
        if (!ShellExecuteExA(&info)) return;
        process = info.hProcess;
    }
    if (!process) return;
    if (!program.noWait) WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}
