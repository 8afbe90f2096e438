#pragma once
// One complete installation run, as the installation worker performs it on
// its thread; callable directly, so that tests can run it without one.

#include <atomic>

#include "WindowsVersion.h"

class SetupContext;
class SystemCalls;
class ProgressDisplay;
class InstallObserver;

// The ten action sections in the order their records are counted.
inline constexpr const char* kActionSections[] = {
    "APPLICATION_FOLDERS", "SHARED_FOLDERS", "SYSTEM_FOLDERS", "APPLICATION_FILES", "SHARED_FILES",
    "SYSTEM_FILES",        "REGISTRY_ENTRIES", "FILE_TYPES",   "SHORTCUTS",         "INI_FILES",
};

// The pause after every record, in milliseconds, so the progress moves
// visibly.
inline constexpr unsigned kRecordPauseMs = 50;

// The run:
//  1. counts the records of the ten sections: the overall bar's range is
//     their sum, its step 1; the status text is cleared;
//  2. makes the run's installation log in the context, for the folder
//     AppDir and "setup.log", disabled for an imitation run (Imitation) and
//     when EnableUninstaller is not true;
//  3. the error log for AppDir + "\error.log";
//  4. opens setup.zip for the file records (a missing archive ends the run
//     here, silently);
//  5. the folder and file sections with the log's group set to
//     Application, Shared, System in turn;
//  6. the restart flag: a deferred replacement, or ForceRestart;
//  7. "Create registry keys", REGISTRY_ENTRIES and FILE_TYPES;
//  8. SHORTCUTS ("Create shortcuts" while they run);
//  9. INI_FILES;
// 10. unless an imitation, the uninstall registration (three records
//     applied in registration mode) when EnableUninstaller is true;
// 11. clears the status text and asks the observer to hide the page;
// 12. runs the after-install program, if any;
// 13. closes the archive and writes error.log when it holds messages.
// A section record is expanded and applied only outside an imitation;
// every record, applied or not, is followed by the pause and one step of
// the overall and the section bar.  Any exception ends the run where it
// stands: what was built is taken down (error.log is still written) and the
// remaining steps are skipped.  The observer's Done is not called here.
//
// `stop` (may be null) asks the run to stop before its next record: the
// remaining records, the after-install program and the page's hiding are
// skipped; the uninstall registration is written only when the
// uninstaller (AppDir\uninstall.exe) is there to be registered, so the
// interrupted installation can be removed; error.log is written as usual.
void RunInstallation(SetupContext& context, SystemCalls& system, ProgressDisplay& progress,
                     const WindowsVersion& version, InstallObserver& observer,
                     const std::atomic<bool>* stop = nullptr);
