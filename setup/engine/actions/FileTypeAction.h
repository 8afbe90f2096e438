#pragma once
// The records of FILE_TYPES: an extension tied to a file type with its
// description, open command and optional icon, below HKEY_CLASSES_ROOT.
//
// Record: extension,type name,description,open command,icon file,icon index
// ("&comma;" stands for a comma in every field; missing fields are empty).

#include <string>

#include "RecordAction.h"

class RegistryAction;

class FileTypeAction : public RecordAction {
public:
    // Writes through the registry action's system and logs into its log.
    explicit FileTypeAction(RegistryAction& registry);

    // Creates (or opens) the keys of FileTypeKeys in order, sets each one's
    // default value (REG_SZ without the terminating zero) and logs its items
    // (every key is logged, also one that was there before: the uninstaller
    // removes the file type through them).  A key that cannot be created
    // ends the record silently; what was made before it stays logged.
    void Apply(const std::string& record) override;
    // Nothing: the keys go with their logged registry key items.
    void Remove(const std::string&) override {}

private:
    RegistryAction& registry_;
};
