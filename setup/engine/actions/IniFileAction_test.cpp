#include "IniFileAction.h"

#include <gtest/gtest.h>

#include "FakeSystemCalls.h"

namespace {

TEST(IniFileAction, WritesTheKeyUpToTheNextComma) {
    const struct {
        const char* record;
        const char* file;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Zentrik.ini,Settings,Units,mm", "C:\\WINDOWS\\Zentrik.ini", "Settings", "Units", "mm"},
        {"C:\\App\\z.ini,Paths,Designs,C:\\Designs,old,older", "C:\\App\\z.ini", "Paths", "Designs", "C:\\Designs"},
        {"C:\\App\\z.ini,Paths,List,a&comma;b", "C:\\App\\z.ini", "Paths", "List", "a&comma;b"},  // no escape here
        {"C:\\App\\z.ini,Paths,Empty", "C:\\App\\z.ini", "Paths", "Empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        FakeSystemCalls system;
        system.AddFolder("C:\\App");
        IniFileAction(system).Apply(c.record);
        EXPECT_EQ(system.ProfileString(c.file, c.section, c.key), c.value);
    }
}

TEST(IniFileAction, AnEmptyFileFieldWritesNothingAndFailuresPassSilently) {
    FakeSystemCalls system;
    IniFileAction ini(system);
    ini.Apply(",Settings,Units,mm");
    ini.Apply("");
    EXPECT_EQ(system.Calls(), std::vector<std::string>{});
    ini.Apply("C:\\Missing\\z.ini,Settings,Units,mm");  // refused: no folder
    EXPECT_EQ(system.Calls(), std::vector<std::string>{"WriteProfileString C:\\Missing\\z.ini"});
}

}  // namespace
