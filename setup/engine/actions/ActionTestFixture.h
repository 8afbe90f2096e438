#pragma once
// For the actions' native tests: an in-memory system, an installation log
// and an error log in a fresh folder, and the logged items of a section in
// the order setup.log lists them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ErrorLog.h"
#include "FakeSystemCalls.h"
#include "InstallLog.h"
#include "LogFile.h"
#include "TestFolder.h"

// The items of `section` as the written log lists them (the last added
// first), without the log's own path.
inline std::vector<std::string> LoggedItems(const InstallLog& log, const std::string& section) {
    std::vector<std::string> items;
    const std::vector<LogSection> sections = ParseLog(log.Text());
    if (const LogSection* found = FindSection(sections, section)) {
        for (const std::string& line : found->lines) {
            if (line != log.Path()) items.push_back(line);
        }
    }
    return items;
}

// A fresh system with its logs; tests with a table of cases make one per
// case.
struct ActionScene {
    std::vector<std::string> Logged(const std::string& section) const { return LoggedItems(log, section); }

    // Declared first, so the logs write into it before it goes.
    TestFolder folder;
    FakeSystemCalls system;
    InstallLog log{folder.Name(), "setup.log", false};
    ErrorLog errors{folder.Name(), nullptr};
};

class ActionTest : public testing::Test {
protected:
    std::vector<std::string> Logged(const std::string& section) const { return scene_.Logged(section); }
    const std::vector<std::string>& Errors() const { return errors_.Messages(); }

    ActionScene scene_;
    FakeSystemCalls& system_ = scene_.system;
    InstallLog& log_ = scene_.log;
    ErrorLog& errors_ = scene_.errors;
};

using Items = std::vector<std::string>;

// Bytes by their values, for binary registry data.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}
