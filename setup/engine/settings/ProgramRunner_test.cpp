#include "ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* record;
    ProgramRunner expected;
};

ProgramRunner Fields(std::string path, std::string parameters, std::string folder, int show, int unused,
                     bool noWait, std::string text) {
    return ProgramRunner{std::move(path), std::move(parameters), std::move(folder), show, unused, noWait,
                         std::move(text)};
}

const ParseCase kParseCases[] = {
    {"C:\\Tool\\app.exe,/s /v,C:\\Tool,1,0,1,note", Fields("C:\\Tool\\app.exe", "/s /v", "C:\\Tool", 1, 0, true, "note")},
    {"C:\\Tool\\app.exe", Fields("C:\\Tool\\app.exe", "", "", 0, 0, false, "")},
    {"readme.txt,,", Fields("readme.txt", "", "", 0, 0, false, "")},
    {"", Fields("", "", "", 0, 0, false, "")},
    // Numbers read like atoi; anything that is not a number reads 0.
    {"a.exe,,, 5x,7,0", Fields("a.exe", "", "", 5, 7, false, "")},
    {"a.exe,,,SW_SHOW,,yes", Fields("a.exe", "", "", 0, 0, false, "")},
    {"a.exe,,,3,,-1", Fields("a.exe", "", "", 3, 0, true, "")},
    {"a.exe,,,99999999999,,0", Fields("a.exe", "", "", 2147483647, 0, false, "")},
    // Blanks are kept; no "&comma;" escape in command records.
    {" a.exe , -x&comma;y ,,1", Fields(" a.exe ", " -x&comma;y ", "", 1, 0, false, "")},
    {"a.exe,,,1,0,0,text,more,fields", Fields("a.exe", "", "", 1, 0, false, "text")},
};

TEST(ProgramRunnerTest, ParsesTheSevenFieldsOfACommandRecord) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.record);
        const ProgramRunner r = ProgramRunner::Parse(c.record);
        EXPECT_EQ(r.path, c.expected.path);
        EXPECT_EQ(r.parameters, c.expected.parameters);
        EXPECT_EQ(r.workingDirectory, c.expected.workingDirectory);
        EXPECT_EQ(r.showCommand, c.expected.showCommand);
        EXPECT_EQ(r.unusedNumber, c.expected.unusedNumber);
        EXPECT_EQ(r.noWait, c.expected.noWait);
        EXPECT_EQ(r.unusedText, c.expected.unusedText);
    }
}

}  // namespace
