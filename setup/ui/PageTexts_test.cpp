// The pages' text tables against the settings: every variable a page reads
// must be one that the language file fills, or the page would show an empty
// text for a key the publisher did write.
#include "PageTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SetupContext.h"

namespace {

namespace fs = std::filesystem;

struct NamedTable {
    const char* page;
    const TextTable& texts;
};

const NamedTable kTables[] = {
    {"exit", kExitSetupTexts},    {"language", kLanguageTexts},   {"welcome", kWelcomeTexts},
    {"license", kLicenseTexts},   {"readme", kReadmeTexts},       {"user info", kUserInfoTexts},
    {"target", kTargetDirTexts},  {"group", kProgramGroupTexts},  {"start", kStartTexts},
    {"process", kProcessTexts},   {"finish", kFinishTexts},
};

// The fixture setup enables every page and both finish check boxes, and its
// English.dat has every key.
SetupContext LoadFixture() {
    SystemFacts facts;
    facts.programFile = "testdata/setup.exe";
    facts.windowsDir = "C:\\WINDOWS";
    facts.systemDir = "C:\\WINDOWS\\system32";
    return SetupContext(facts, "testdata/Setup.ini");  // any file that exists serves as the archive
}

TEST(PageTexts, EveryVariableIsFilledFromTheLanguageFile) {
    SetupContext context = LoadFixture();
    for (const NamedTable& table : kTables) {
        SCOPED_TRACE(table.page);
        EXPECT_NE(context.GetVariable(table.texts.title), "") << table.texts.title;
        for (const ControlText& control : table.texts) {
            EXPECT_NE(context.GetVariable(control.variable), "") << control.variable;
        }
    }
    for (const char* name : {kRequiredSpaceLabel, kAvailableSpaceLabel, kChooseDirTitle, kChooseDirPrompt,
                             kViewReadmeCaption, kRunApplicationCaption}) {
        EXPECT_NE(context.GetVariable(name), "") << name;
    }
}

TEST(PageTexts, NoControlGetsTwoTexts) {
    for (const NamedTable& table : kTables) {
        SCOPED_TRACE(table.page);
        std::set<int> ids;
        for (const ControlText& control : table.texts) EXPECT_TRUE(ids.insert(control.id).second) << control.id;
    }
}

}  // namespace
