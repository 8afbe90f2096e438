#include "InstallRun.h"

#include <optional>
#include <string>

#include "ErrorLog.h"
#include "Exceptions.h"
#include "FileAction.h"
#include "FileTypeAction.h"
#include "FolderAction.h"
#include "IniFileAction.h"
#include "InstallLog.h"
#include "InstallWorker.h"
#include "LogFile.h"
#include "ProgramStart.h"
#include "ProgressDisplay.h"
#include "RegistryAction.h"
#include "SetupContext.h"
#include "ShortcutAction.h"
#include "SystemCalls.h"

namespace {

// The records that register the uninstaller with the system's list of
// installed programs.
const char* const kUninstallRegistration[] = {
    "key,HKLM,SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%ProductName%",
    "value,HKLM,SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%ProductName%,DisplayName,S,"
    "%AddRemoveProgramsDescription%",
    "value,HKLM,SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%ProductName%,UninstallString,S,"
    "\"%AppDir%\\uninstall.exe\"",
};

// Installing over an earlier installation: the log it left where the new
// one goes lists what it created, which the new log must not forget.  No
// earlier log, or one that cannot be read: nothing to take over.
void TakeOverEarlierLog(InstallLog& log) {
    try {
        log.KeepEarlierItems(ReadLogBytes(log.Path()));
    } catch (const FileException&) {
    }
}

class Run {
public:
    Run(SetupContext& context, SystemCalls& system, ProgressDisplay& progress, const WindowsVersion& version,
        InstallObserver& observer, const std::atomic<bool>* stop)
        : context_(context), system_(system), progress_(progress), version_(version), observer_(observer),
          stop_(stop) {}

    void Execute();

private:
    bool Stopped() const { return stop_ && stop_->load(); }
    void ProcessSection(const char* section, RecordAction& action);
    void RegisterUninstaller(RegistryAction& registry);

    SetupContext& context_;
    SystemCalls& system_;
    ProgressDisplay& progress_;
    WindowsVersion version_;
    InstallObserver& observer_;
    const std::atomic<bool>* stop_;
    bool imitation_ = false;
};

void Run::Execute() {
    int total = 0;
    for (const char* section : kActionSections) total += context_.RecordCount(section);
    progress_.SetRange(ProgressBar::Overall, static_cast<std::uint32_t>(total));
    progress_.SetStep(ProgressBar::Overall, 1);
    progress_.SetStatus("");

    imitation_ = context_.GetBoolVariable("Imitation");
    const bool logDisabled = imitation_ || !context_.GetBoolVariable("EnableUninstaller");
    const std::string appDir = context_.GetVariable("AppDir");
    InstallLog& log = context_.CreateInstallLog(appDir, "setup.log", logDisabled);
    if (!logDisabled) TakeOverEarlierLog(log);

    ErrorLog errors(appDir, &log);
    FileAction files(log, progress_, system_, FileInstallSettings{context_.GetVariable("SetupDir"),
                                                                   context_.WindowsDir(), version_});
    FolderAction folders(log, system_);

    const struct {
        InstallGroup group;
        const char* folders;
        const char* files;
    } groups[] = {
        {InstallGroup::Application, "APPLICATION_FOLDERS", "APPLICATION_FILES"},
        {InstallGroup::Shared, "SHARED_FOLDERS", "SHARED_FILES"},
        {InstallGroup::System, "SYSTEM_FOLDERS", "SYSTEM_FILES"},
    };
    for (const auto& group : groups) {
        log.SetGroup(group.group);
        ProcessSection(group.folders, folders);
        ProcessSection(group.files, files);
    }
    SetRestartRequired(files.RestartRequired() || context_.GetBoolVariable("ForceRestart"));

    progress_.SetStatus("Create registry keys");
    RegistryAction registry(system_, log, errors);
    ProcessSection("REGISTRY_ENTRIES", registry);
    FileTypeAction types(registry);
    ProcessSection("FILE_TYPES", types);
    {
        ShortcutAction shortcuts(context_, system_, log, errors, progress_);
        ProcessSection("SHORTCUTS", shortcuts);
    }
    IniFileAction ini(system_);
    ProcessSection("INI_FILES", ini);

    if (!imitation_) RegisterUninstaller(registry);

    if (Stopped()) return;  // the page is going away; nothing more to show or start
    progress_.SetStatus("");
    observer_.HidePage();
    if (context_.AfterInstallCommand()) {
        if (std::optional<std::string> command = context_.ExpandAfterInstallCommand())
            RunProgram(ProgramRunner::Parse(*command), system_);
    }
    // The actions and then the error log go as this scope ends.
}

void Run::ProcessSection(const char* section, RecordAction& action) {
    const int count = context_.RecordCount(section);
    progress_.SetRange(ProgressBar::Section, static_cast<std::uint32_t>(count));
    progress_.SetStep(ProgressBar::Section, 1);
    for (int i = 0; i < count && !Stopped(); ++i) {
        std::string record;
        if (!imitation_ && context_.ReadRecord(section, i, record)) {
            context_.ExpandVariables(record);
            action.Apply(record);
        }
        system_.Sleep(kRecordPauseMs);
        progress_.Step(ProgressBar::Overall);
        progress_.Step(ProgressBar::Section);
    }
}

void Run::RegisterUninstaller(RegistryAction& registry) {
    if (!context_.GetBoolVariable("EnableUninstaller")) return;
    // An interrupted run registers only an uninstaller that is there to run.
    if (Stopped() && !system_.Attributes(context_.GetVariable("AppDir") + "\\uninstall.exe")) return;
    registry.SetMode(RegistryAction::Mode::Registration);
    for (const char* record : kUninstallRegistration) {
        std::string expanded = record;
        context_.ExpandVariables(expanded);
        registry.Apply(expanded);
    }
    registry.SetMode(RegistryAction::Mode::Normal);
}

}  // namespace

void RunInstallation(SetupContext& context, SystemCalls& system, ProgressDisplay& progress,
                     const WindowsVersion& version, InstallObserver& observer, const std::atomic<bool>* stop) {
    try {
        Run(context, system, progress, version, observer, stop).Execute();
    } catch (...) {
        // An internal error ends the run at the record where it happened;
        // the page still hears that the run is over.
    }
}
