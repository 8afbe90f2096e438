#pragma once
// The records of INI_FILES: one key written into a section of an INI file
// through the system's profile-string writer.
//
// Record (comma-separated, no escape): INI file path,section,key,value.
// The value ends at the next comma.  Nothing is logged, so the uninstaller
// leaves INI entries in place.

#include <string>

#include "RecordAction.h"

class SystemCalls;

class IniFileAction : public RecordAction {
public:
    explicit IniFileAction(SystemCalls& system);

    // Writes key=value into the section of the file, missing fields being
    // empty; a file name without folder lands in the Windows folder.  An
    // empty file field writes nothing.  Whether the write succeeded is not
    // looked at: an INI entry that cannot be written is no error of the run.
    void Apply(const std::string& record) override;
    // Nothing.
    void Remove(const std::string&) override {}

private:
    SystemCalls& system_;
};
