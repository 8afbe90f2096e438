#include "UninstallLog.h"

#include <gtest/gtest.h>

#include "Exceptions.h"
#include "LogFile.h"
#include "RemovalFixture.h"
#include "TestFolder.h"

namespace {

using Z = ZentrikInstallation;

TEST(ParseUninstallLog, ReadsPlainAndEncodedLogsAlike) {
    for (bool encoded : {false, true}) {
        SCOPED_TRACE(encoded ? "encoded" : "plain");
        const std::string text = Z::Text();
        const std::optional<UninstallLog> log = ParseUninstallLog(encoded ? ComplementBytes(text) : text);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->ProductName(), "Zentrik");
        EXPECT_EQ(log->CommonValue("Title"), "%ProductName% Uninstall");
        EXPECT_EQ(log->CommonValue("Confirm"), std::nullopt);
        EXPECT_EQ(log->BeforeUninstall(), "C:\\Program Files\\Zentrik\\Zentrik.exe,/cleanup,,1,0,0,");
        EXPECT_EQ(log->Items(RemovalSection::kSharedFiles), (Lines{Z::kSharedTwice, Z::kSharedOnce}));
        EXPECT_EQ(log->Items(RemovalSection::kAppFiles),
                  (Lines{Z::kLink, Z::kPicture, Z::kUninstaller, Z::kExe, Z::kLog}));
        EXPECT_EQ(log->Items(RemovalSection::kAppDir), (Lines{Z::kData, Z::kAppDir}));
        EXPECT_EQ(log->Items(RemovalSection::kRegEntry).front(), std::string("HKLM,") + Z::kUninstallKey);
        EXPECT_EQ(log->ItemCount(), 2u + 1 + 5 + 2 + 2 + 8);
    }
}

TEST(ParseUninstallLog, FollowsTheScriptRulesForLines) {
    // Blank lines go; a header is a whole line, so a folder named after a
    // section stays an item; a last line without CR LF may be half a path
    // and is not read.
    const std::string text =
        "[COMMON]\r\nApplication_Name=Zentrik\r\n\r\n   \r\n"
        "[APPFILES]\r\nC:\\Odd\\[APPDIR]\\a.txt\r\n \t \r\nC:\\App\\b.txt\r\n"
        "[APPDIR]\r\nC:\\App\r\nC:\\App\\Zentr";
    const std::optional<UninstallLog> log = ParseUninstallLog(text);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->common, Lines{"Application_Name=Zentrik"});
    EXPECT_EQ(log->Items(RemovalSection::kAppFiles), (Lines{"C:\\Odd\\[APPDIR]\\a.txt", "C:\\App\\b.txt"}));
    EXPECT_EQ(log->Items(RemovalSection::kAppDir), Lines{"C:\\App"});
    EXPECT_TRUE(log->Items(RemovalSection::kRegEntry).empty()) << "a section the log lacks is empty";
}

TEST(ParseUninstallLog, JoinsATextSplitByALineBreakEscape) {
    // "<br>" in the language file is LF CR; written with CR LF line ends the
    // log holds "...first\r\n\rsecond".
    const std::optional<UninstallLog> log =
        ParseUninstallLog("[COMMON]\r\nConfirm=First line\r\n\rsecond line\r\nYes=&Yes\r\n[APPFILES]\r\n\rC:\\x\r\n");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->CommonValue("Confirm"), "First line\r\nsecond line");
    EXPECT_EQ(log->CommonValue("Yes"), "&Yes");
    EXPECT_EQ(log->Items(RemovalSection::kAppFiles), Lines{"\rC:\\x"}) << "only COMMON lines continue";
}

TEST(ParseUninstallLog, RefusesWhatIsNoLog) {
    const std::string notLogs[] = {"", "[COMMON]", "garbage\r\n[COMMON]\r\n", std::string(10, '\0'),
                                   ComplementBytes("no header\r\n")};
    for (const std::string& bytes : notLogs) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_FALSE(ParseUninstallLog(bytes));
    }
    EXPECT_TRUE(ParseUninstallLog("[COMMON]\r\n")) << "an empty log is still a log";
}

TEST(UninstallLog, BeforeUninstallNeedsACommand) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", std::nullopt},
        {"BeforeUninstall=\r\n", std::nullopt},
        {"Other=x\r\nBeforeUninstall=a.exe,,,1\r\n", "a.exe,,,1"},
    };
    for (const auto& [lines, command] : cases) {
        SCOPED_TRACE(lines);
        const std::optional<UninstallLog> log = ParseUninstallLog("[RUNAPPS]\r\n" + lines);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->BeforeUninstall(), command);
    }
}

TEST(ReadUninstallLog, ReadsTheFileAndThrowsWhenItCannotBeRead) {
    TestFolder folder;
    TestFolder::WriteBytes(folder.File("setup.log"), ComplementBytes(Z::Text()));
    const std::optional<UninstallLog> log = ReadUninstallLog(folder.File("setup.log").string());
    ASSERT_TRUE(log);
    EXPECT_EQ(log->ProductName(), "Zentrik");
    EXPECT_THROW(ReadUninstallLog(folder.File("missing.log").string()), FileException);
}

TEST(WithoutLogLine, TakesOneLineOutOfItsSectionKeepingTheEncoding) {
    const std::string text = LogText({{"SHAREDFILES", {"C:\\a.dll", "C:\\b.dll", "C:\\a.dll"}},
                                      {"STDFILES", {"C:\\b.dll"}}});
    EXPECT_EQ(WithoutLogLine(text, RemovalSection::kSharedFiles, "C:\\a.dll"),
              LogText({{"SHAREDFILES", {"C:\\b.dll", "C:\\a.dll"}}, {"STDFILES", {"C:\\b.dll"}}}));
    EXPECT_EQ(WithoutLogLine(text, RemovalSection::kStdFiles, "C:\\b.dll"),
              LogText({{"SHAREDFILES", {"C:\\a.dll", "C:\\b.dll", "C:\\a.dll"}}, {"STDFILES", {}}}));
    EXPECT_EQ(WithoutLogLine(ComplementBytes(text), RemovalSection::kSharedFiles, "C:\\b.dll"),
              ComplementBytes(LogText({{"SHAREDFILES", {"C:\\a.dll", "C:\\a.dll"}}, {"STDFILES", {"C:\\b.dll"}}})));
    EXPECT_EQ(WithoutLogLine(text, RemovalSection::kStdFiles, "C:\\a.dll"), text) << "not in that section";
    EXPECT_EQ(WithoutLogLine(text, RemovalSection::kAppFiles, "C:\\a.dll"), text) << "no such section";
}

}  // namespace
