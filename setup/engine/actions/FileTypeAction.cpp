#include "FileTypeAction.h"

#include "InstallLog.h"
#include "RegistryAction.h"
#include "RegistryRecord.h"

FileTypeAction::FileTypeAction(RegistryAction& registry) : registry_(registry) {}

void FileTypeAction::Apply(const std::string& record) {
    SystemCalls& system = registry_.System();
    InstallLog& log = registry_.Log();
    for (const FileTypeKey& key : FileTypeKeys(SplitEscapedFields(record))) {
        bool created = false;
        if (system.CreateKey(RegistryRoot::ClassesRoot, key.subKey, &created) != syserr::kOk) return;
        system.SetValue(RegistryRoot::ClassesRoot, key.subKey, "", RegistryType::String, key.defaultValue);
        for (const std::string& item : key.logItems) log.Add(LogItem::RegistryKey, item);
    }
}
