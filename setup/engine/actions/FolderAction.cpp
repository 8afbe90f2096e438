#include "FolderAction.h"

#include "FileRemoval.h"
#include "FileRules.h"
#include "InstallLog.h"
#include "SystemCalls.h"

FolderAction::FolderAction(InstallLog& log, SystemCalls& system) : log_(log), system_(system) {}

void FolderAction::Apply(const std::string& record) {
    const std::string folder = ParseFolderRecord(record);
    if (system_.CreateFolder(folder) == syserr::kOk) {
        log_.Add(LogItem::Folder, folder);
        return;
    }
    const auto steps = FolderSteps(folder);
    if (!steps) return;
    for (const std::string& step : *steps) {
        if (system_.CreateFolder(step) == syserr::kOk) log_.Add(LogItem::Folder, step);
    }
}

void FolderAction::Remove(const std::string& item) { RemoveInstalledFolder(system_, item); }
