// Stand-ins until the installation driver lands: its restart flag and its
// start of a command record.
#include "Placeholders.h"

#include <windows.h>

#include "InstallWorker.h"
#include "Win32SystemCalls.h"

namespace {
bool restartRequired = false;
}  // namespace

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
