// Stand-ins until the wizard pages and the installation driver land: each
// "page" is a message box naming it (OK goes on, Cancel goes back); the
// finish page takes its check boxes' initial states as the user's choice.
#include "Placeholders.h"

#include <windows.h>

#include "InstallWorker.h"
#include "Pages.h"
#include "SetupContext.h"
#include "Win32SystemCalls.h"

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
    Win32SystemCalls system;
    const bool wait = !program.noWait;
    if (program.path.find(".exe") != std::string::npos || program.path.find(".bat") != std::string::npos) {
        std::string commandLine = "\"" + program.path + "\"";
        if (!program.parameters.empty()) commandLine += " " + program.parameters;
        system.RunProcess(commandLine, program.workingDirectory, program.showCommand, wait);
    } else {
        system.ShellOpen(program.path, program.parameters, program.showCommand, wait);
    }
}
