#include "FolderAction.h"

#include <gtest/gtest.h>

#include "ActionTestFixture.h"
#include "FakeSystemCalls.h"
#include "TestFolder.h"

namespace {


class FolderActionTest : public ::testing::Test {
protected:
    TestFolder logFolder_;
    InstallLog log_{logFolder_.Name(), "setup.log", false};
    FakeSystemCalls system_;
    FolderAction action_{log_, system_};
};

TEST_F(FolderActionTest, LogsEachFolderItCreatesUnderTheGroup) {
    struct Case {
        const char* name;
        InstallGroup group;
        const char* record;
        const char* existing;  // made before the record
        Items appDir, appFolders;
        Items folders;         // must exist afterwards
    } cases[] = {
        {"parent exists", InstallGroup::Application, "C:\\App\\Data\\", "C:\\App", {"C:\\App\\Data"}, {},
         {"C:\\App\\Data"}},
        {"three levels missing", InstallGroup::Application, "C:\\App\\Data\\Logs", "", 
         {"C:\\App\\Data\\Logs", "C:\\App\\Data", "C:\\App"}, {}, {"C:\\App\\Data\\Logs"}},
        {"shared group", InstallGroup::Shared, "C:\\Common\\Maker\\Shared", "C:\\Common", {},
         {"C:\\Common\\Maker\\Shared", "C:\\Common\\Maker"}, {"C:\\Common\\Maker\\Shared"}},
        {"system group", InstallGroup::System, "C:\\WINDOWS\\system32\\Maker", "", {},
         {"C:\\WINDOWS\\system32\\Maker"}, {"C:\\WINDOWS\\system32\\Maker"}},
        {"already there", InstallGroup::Application, "C:\\App\\Data", "C:\\App\\Data", {}, {}, {"C:\\App\\Data"}},
        {"comma in the name", InstallGroup::Application, "C:\\A&comma;B,x", "", {"C:\\A,B"}, {}, {"C:\\A,B"}},
        {"no backslash", InstallGroup::Application, "Data", "", {}, {}, {}},
        {"empty record", InstallGroup::Application, "", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        InstallLog log(folder.Name(), "setup.log", false);
        FakeSystemCalls system;
        if (*c.existing) system.AddFolder(c.existing);
        log.SetGroup(c.group);
        FolderAction(log, system).Apply(c.record);
        EXPECT_EQ(LoggedItems(log, "APPDIR"), c.appDir);
        EXPECT_EQ(LoggedItems(log, "APPFOLDERS"), c.appFolders);
        for (const std::string& path : c.folders) EXPECT_TRUE(system.HasFolder(path)) << path;
    }
}

TEST_F(FolderActionTest, ServerAndShareAreNeverCreated) {
    system_.AddFolder("\\\\server\\share");
    action_.Apply("\\\\server\\share\\App\\Data");
    EXPECT_EQ(LoggedItems(log_, "APPDIR"), (Items{"\\\\server\\share\\App\\Data", "\\\\server\\share\\App"}));
    for (const std::string& call : system_.Calls()) {
        EXPECT_NE(call, "CreateFolder \\\\server") << "the server is no folder to create";
        EXPECT_NE(call, "CreateFolder \\\\server\\share");
    }
}

TEST_F(FolderActionTest, ALevelThatFailsIsNotLoggedAndTheRestStillGo) {
    system_.AddFolder("C:\\App");
    system_.Fail("CreateFolder", "C:\\App\\Data\\Logs", syserr::kAccessDenied);
    action_.Apply("C:\\App\\Data\\Logs\\Today");
    // Data is made; Logs is refused, so Today has no parent.
    EXPECT_EQ(LoggedItems(log_, "APPDIR"), (Items{"C:\\App\\Data"}));
    EXPECT_FALSE(system_.HasFolder("C:\\App\\Data\\Logs\\Today"));
}

TEST_F(FolderActionTest, RemoveTakesTheLoggedFolderWhenEmpty) {
    system_.AddFolder("C:\\App\\Empty");
    system_.AddFile("C:\\App\\Full\\user.txt", "kept");
    action_.Remove("C:\\App\\Empty");
    action_.Remove("C:\\App\\Full");
    EXPECT_FALSE(system_.HasFolder("C:\\App\\Empty"));
    EXPECT_TRUE(system_.HasFolder("C:\\App\\Full"));
}

}  // namespace
