#pragma once
// Stand-ins for what other parts of the installer will provide: the wizard
// pages, the restart flag of the installation driver and the start of a
// command record.  This file and Placeholders.cpp go once those have landed.

#include "ProgramRunner.h"

// Starts `program` by the command record's rule and waits for it unless
// its no-wait flag is set.  A failure to start is not reported.
void RunProgram(const ProgramRunner& program);
