#include "ProgramStart.h"

#include "SystemCalls.h"

bool RunProgram(const ProgramRunner& program, SystemCalls& system) {
    const bool wait = !program.noWait;
    if (program.path.find(".exe") != std::string::npos || program.path.find(".bat") != std::string::npos) {
        std::string commandLine = "\"" + program.path + "\"";
        if (!program.parameters.empty()) commandLine += " " + program.parameters;
        return system.RunProcess(commandLine, program.workingDirectory, program.showCommand, wait);
    }
    return system.ShellOpen(program.path, program.parameters, program.showCommand, wait);
}
