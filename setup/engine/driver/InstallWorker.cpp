#include "InstallWorker.h"

#include "InstallRun.h"
#include "SetupContext.h"

namespace {

std::atomic<bool> restartRequired{false};

}  // namespace

InstallWorker::InstallWorker(SetupContext& context, SystemCalls& system, ProgressDisplay& progress,
                             InstallObserver& observer, const WindowsVersion& version)
    : context_(context), system_(system), progress_(progress), observer_(observer), version_(version) {
    // Named here, on the thread that built the worker: the page may still
    // read the settings while the run's reads would otherwise name a folder.
    context_.NameShellFolders();
}

void InstallWorker::Run() {
    outcome_ = RunInstallation(context_, system_, progress_, version_, observer_, &stop_);
    observer_.Done();
}

bool RestartRequired() { return restartRequired.load(); }
void SetRestartRequired(bool required) { restartRequired.store(required); }
