#pragma once
// Stand-ins for what the installation driver will provide: its restart
// flag (declared in InstallWorker.h) and the start of a command record.
// This file and Placeholders.cpp go once the driver has landed.

#include "ProgramRunner.h"

// Starts `program` by the command record's rule and waits for it unless
// its no-wait flag is set.  A failure to start is not reported.
void RunProgram(const ProgramRunner& program);
