#include "ErrorLog.h"

#include <gtest/gtest.h>

#include "InstallLog.h"
#include "LogFile.h"
#include "TestFolder.h"

namespace {

TEST(ErrorLog, WritesEveryMessageInOrderAndListsItselfInTheLog) {
    TestFolder folder;
    InstallLog log(folder.Name(), "setup.log", false);
    log.SetGroup(InstallGroup::Shortcut);
    {
        ErrorLog errors(folder.Name(), &log);
        errors.Add("Invalid major key:hklm");
        errors.Add("Invalid major key:hklm");  // duplicates stay
        errors.Add("bad\n\rline");             // a "<br>" of the record
    }
    EXPECT_EQ(TestFolder::ReadBytes(folder.File("error.log")),
              "Invalid major key:hklm\r\nInvalid major key:hklm\r\nbad\r\n\rline\r\n");
    const std::string text = log.Text();
    // Listed as an application file, whatever group the run was in.
    EXPECT_NE(text.find("[APPFILES]\r\n" + folder.Name() + "\\error.log\r\n"), std::string::npos) << text;
}

TEST(ErrorLog, NoMessagesNoFile) {
    TestFolder folder;
    InstallLog log(folder.Name(), "setup.log", false);
    {
        ErrorLog errors(folder.Name(), &log);
        EXPECT_TRUE(errors.Write());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("error.log")));
    EXPECT_EQ(log.Text().find("error.log"), std::string::npos);
}

TEST(ErrorLog, AFileThatCannotBeWrittenIsNotListed) {
    TestFolder folder;
    InstallLog log(folder.Name(), "setup.log", false);
    ErrorLog errors(folder.Name() + "\\missing folder", &log);
    errors.Add("can't save shortcut:x.lnk");
    EXPECT_FALSE(errors.Write());
    EXPECT_EQ(log.Text().find("error.log"), std::string::npos);
}

}  // namespace
