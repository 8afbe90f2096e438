/*
 * Checks the command-line round trip: the splitting into words, the silent switch, a helper line
 * written by HelperCommandLine and read back by ParseUninstallArgs, and helper switches with
 * missing or refused values, which leave an original.
 */
#include "UninstallArgs.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(CommandLineWords, SplitsAtBlanksOutsideQuotes) {
    EXPECT_EQ(CommandLineWords("\"C:\\Program Files\\Zentrik\\uninstall.exe\""),
              Words{"C:\\Program Files\\Zentrik\\uninstall.exe"});
    // Leading blanks and tabs give no word. The quoted part joins its neighbours, so x"y z"w
    // becomes "xy zw". A lone pair of quotes gives an empty word.
    EXPECT_EQ(CommandLineWords("  uninstall.exe\t/s   x\"y z\"w \"\""), (Words{"uninstall.exe", "/s", "xy zw", ""}));
    EXPECT_EQ(CommandLineWords(""), Words{});
}

TEST(ParseUninstallArgs, KnowsTheSilentSwitchAndIgnoresTheRest) {
    const struct {
        const char* line;
        bool silent;
    } cases[] = {
        {"\"C:\\App\\uninstall.exe\"", false},
        {"\"C:\\App\\uninstall.exe\" /s", true},
        {"uninstall.exe /S", true},
        {"uninstall.exe -s", true},
        {"uninstall.exe /silent /x", false},
        {"/s", false},  // the program's own name, not a switch
        {"\"C:\\/s\\uninstall.exe\" other /s", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const UninstallArgs args = ParseUninstallArgs(c.line);
        EXPECT_EQ(args.silent, c.silent);
        EXPECT_FALSE(args.IsHelper());
    }
}

TEST(ParseUninstallArgs, ReadsBackTheHelpersCommandLine) {
    for (bool silent : {false, true}) {
        UninstallArgs args;
        args.silent = silent;
        args.original = "C:\\Program Files\\Zentrik Tools\\uninstall.exe";
        args.originalProcess = 0x1234;
        // 18446744073709551615 / 10 is 1844674407370955161, 19 digits: the longest handle
        // ReadHandle accepts.
        args.resultPipe = 18446744073709551615ull / 10;
        const UninstallArgs read =
            ParseUninstallArgs(HelperCommandLine("C:\\users\\me\\Temp\\uns1A.tmp", args));
        EXPECT_TRUE(read.IsHelper());
        EXPECT_EQ(read.silent, silent);
        EXPECT_EQ(read.original, args.original);
        EXPECT_EQ(read.originalProcess, args.originalProcess);
        EXPECT_EQ(read.resultPipe, args.resultPipe);
    }
}

TEST(ParseUninstallArgs, AnIncompleteHelperSwitchIsNoHelper) {
    // The cases in order: no values, too few values, a pipe "x" with a non-digit, a process handle
    // of 0, an empty original, and "-1", whose minus sign is not a digit.
    for (const char* line : {"u.exe /helper", "u.exe /helper \"C:\\u.exe\" 12", "u.exe /helper \"C:\\u.exe\" 12 x",
                             "u.exe /helper \"C:\\u.exe\" 0 12", "u.exe /helper \"\" 1 2",
                             "u.exe /helper \"C:\\u.exe\" -1 2"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseUninstallArgs(line).IsHelper());
    }
}

}  // namespace
