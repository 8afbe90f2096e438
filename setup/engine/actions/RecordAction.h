#pragma once
// The interface of every install action: one record of a section of
// Setup.ini applied, or one logged item removed again by the uninstaller.

#include <string>

class RecordAction {
public:
    virtual ~RecordAction() = default;
    // Performs one record, its variables already expanded.  Never throws for
    // a problem of the record itself: such problems are skipped silently or
    // written to the error log, as each action says.
    virtual void Apply(const std::string& record) = 0;
    // Undoes one item this kind of action logged.  The default does
    // nothing: most items go with the files, folders and keys they belong to.
    virtual void Remove(const std::string& /*item*/) {}
};
