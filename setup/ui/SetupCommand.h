#pragma once
// The numbered commands with which the wizard's pages and the installer's
// threads drive the main window.  A page dialog ends with one of them as
// its result; the threads post theirs as WM_COMMAND identifiers; the main
// window treats both forms alike.

#include <optional>

#include "PageTable.h"

enum SetupCommand : unsigned {
    CmdResume = 1025,          // the exit confirmation's "resume"
    CmdEnd = 1026,             // the end step
    CmdStart = 1027,           // the start step
    CmdNext = 1028,            // the next enabled page
    CmdBack = 1029,            // the previous enabled page
    CmdShowLanguage = 1031,
    CmdShowWelcome = 1032,
    CmdShowLicense = 1033,
    CmdShowTargetDirectory = 1034,
    CmdShowProgramGroup = 1035,
    CmdShowStart = 1036,
    CmdShowProcess = 1037,
    CmdShowReadme = 1038,
    CmdShowUserInfo = 1039,
    CmdShowFinish = 1040,
    CmdFinalActions = 1042,    // view readme, then run the application
    CmdReinstallYes = 1046,
    CmdReinstallNo = 1047,
    CmdReinstallCancel = 1048,
    CmdInstallDone = 1049,     // posted by the installation worker to the process page
    CmdRunApplication = 1050,  // run the application chosen on the finish page
};

// The command that shows `page` (CmdFinalActions for the final actions).
SetupCommand ShowPageCommand(WizardPage page);
// The page a show command stands for; none for any other value.
std::optional<WizardPage> PageOfCommand(unsigned command);
