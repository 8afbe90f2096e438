#pragma once
// For the actions' tests: what an installation log lists, section by
// section.  Header only.

#include <string>
#include <vector>

#include "InstallLog.h"
#include "LogFile.h"

// The items of one section of the log's text, as the file lists them (the
// item added last first); {"<no section>"} when the section is missing.
inline std::vector<std::string> LoggedItems(const InstallLog& log, const char* section) {
    const std::vector<LogSection> sections = ParseLog(log.Text());
    const LogSection* found = FindSection(sections, section);
    return found ? found->lines : std::vector<std::string>{"<no section>"};
}
