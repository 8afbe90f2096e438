#pragma once
// Starting the programs a setup names in its command records: the
// before-install and after-install programs, and the uninstaller's
// before-uninstall program.

#include "ProgramRunner.h"

class SystemCalls;

// Starts `program` and, unless its no-wait flag is set, waits for it
// without limit.  A path containing ".exe" or ".bat" (lower case, anywhere)
// runs as a process whose command line is the path in double quotes,
// followed by a blank and the parameters when there are any, its window
// shown with the record's show command, in the record's working folder (the
// current folder when it names none).  Anything else (a document, an
// address) is opened through the shell's default action with the
// parameters and the show command.  A failure to start is not reported:
// returns whether it started.
bool RunProgram(const ProgramRunner& program, SystemCalls& system);
