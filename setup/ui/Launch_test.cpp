#include "Launch.h"

#include <gtest/gtest.h>

namespace {

TEST(UninstallLaunch, QuotedAndUnquotedValuesStartAsTheyStand) {
    struct Case {
        const char* value;
        const char* commandLine;
        const char* directory;
    } cases[] = {
        {"\"C:\\Program Files\\Zentrik\\uninstall.exe\"", "\"C:\\Program Files\\Zentrik\\uninstall.exe\"",
         "C:\\Program Files\\Zentrik"},
        // Arguments after the quoted path do not move the folder.
        {"\"C:\\Zentrik\\uninstall.exe\" C:\\Zentrik\\setup.log", "\"C:\\Zentrik\\uninstall.exe\" C:\\Zentrik\\setup.log",
         "C:\\Zentrik"},
        // Without quotes nothing is lost, not even the first character.
        {"C:\\Zentrik\\uninstall.exe", "C:\\Zentrik\\uninstall.exe", "C:\\Zentrik"},
        {"uninstall.exe", "uninstall.exe", ""},
        {"\"C:\\Zentrik\\uninstall.exe", "\"C:\\Zentrik\\uninstall.exe", "C:\\Zentrik"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<ProcessLaunch> launch = UninstallLaunch(c.value);
        ASSERT_TRUE(launch);
        EXPECT_EQ(launch->commandLine, c.commandLine);
        EXPECT_EQ(launch->workingDirectory, c.directory);
    }
    EXPECT_FALSE(UninstallLaunch(""));
}

TEST(PlanApplicationLaunch, OnlyALowerCaseExeStartsAsAProcess) {
    struct Case {
        const char* path;
        bool asProcess;
        const char* directory;
    } cases[] = {
        {"C:\\Program Files\\Zentrik\\Zentrik.exe", true, "C:\\Program Files\\Zentrik"},
        {"C:\\Zentrik\\ZENTRIK.EXE", false, "C:\\Zentrik"},
        {"C:\\Zentrik\\Help\\directions.hlp", false, "C:\\Zentrik\\Help"},
        {"C:\\tools.exe.d\\run.bat", true, "C:\\tools.exe.d"},
        {"notepad.exe", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ApplicationLaunch launch = PlanApplicationLaunch(c.path);
        EXPECT_EQ(launch.asProcess, c.asProcess);
        EXPECT_EQ(launch.directory, c.directory);
    }
}

}  // namespace
