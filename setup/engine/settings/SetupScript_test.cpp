/*
 * Tests the setup-script reader against its format rules. One table of texts drives ReadString
 * (with default "default") and LineCount together, so each row fixes both where a section starts
 * and ends and how a key line is matched. A second table covers ReadBool under both defaults. The
 * remaining tests cover ReadLine indexing, a missing file, and a fixture read from disk.
 */
#include "SetupScript.h"

#include <gtest/gtest.h>

#include <string>

#include "Exceptions.h"

namespace {

// One row per rule of the format: what ReadString gives for a key and how
// many lines the section has.
struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;  // ReadString with the default "default"
    int lineCount;
};

// A nonzero lineCount with "default" shows that the section was found and walked but the key did
// not match. As a traced example, in "header found inside a value" the first "[S]" sits in v's
// value. The section's lines are therefore "k=x" and then the real "[S]" header, which ends it,
// giving "x" and 1 line.
const ReadCase kReadCases[] = {
    {"plain key", "[S]\r\nk=value\r\n", "S", "k", "value", 1},
    {"header as the last line without CR LF", "[A]\r\nk=a\r\n[S]", "S", "k", "default", 0},
    {"header with text after it but no CR LF", "[S]k=v", "S", "k", "default", 0},
    {"blank before = belongs to the key", "[S]\r\nProductName = Zentrik\r\n", "S", "ProductName", "default", 1},
    {"key with its blank", "[S]\r\nProductName = Zentrik\r\n", "S", "ProductName ", " Zentrik", 1},
    {"keys are case-sensitive", "[S]\r\nKey=1\r\n", "S", "key", "default", 1},
    {"first of two keys wins", "[S]\r\nk=first\r\nk=second\r\n", "S", "k", "first", 2},
    {"first of two sections wins", "[S]\r\nk=1\r\n[T]\r\n[S]\r\nk=2\r\n", "S", "k", "1", 1},
    // The header is found anywhere, even inside a value: the section's lines
    // start on the line after the one holding it.
    {"header found inside a value", "[A]\r\nv=see [S] here\r\nk=x\r\n[S]\r\nk=y\r\n", "S", "k", "x", 1},
    {"<br> becomes LF CR", "[S]\r\nk=one<br>two\r\n", "S", "k", "one\n\rtwo", 1},
    {"<tab> becomes TAB", "[S]\r\nk=a<tab>b<tab>\r\n", "S", "k", "a\tb\t", 1},
    {"escapes next to each other", "[S]\r\nk=<br><br><tab>\r\n", "S", "k", "\n\r\n\r\t", 1},
    {"an unfinished escape stays", "[S]\r\nk=<br<tab\r\n", "S", "k", "<br<tab", 1},
    {"blank and white-space lines are skipped",
     "[S]\r\n\r\n  \t\r\na=1\r\n \r\nk=2\r\n\r\n", "S", "k", "2", 2},
    {"unterminated last line is not seen", "[S]\r\na=1\r\nk=2", "S", "k", "default", 1},
    {"section ends at a line starting [", "[S]\r\na=1\r\n[T]\r\nk=2\r\n", "S", "k", "default", 1},
    {"a line with a blank before [ does not end it", "[S]\r\na=1\r\n [T]\r\nk=2\r\n", "S", "k", "2", 3},
    {"LF-only file has no lines after a header", "[S]\nk=1\nb=2\n", "S", "k", "default", 0},
    {"LF-only lines fuse until the next CR LF", "[S]\r\nk=1\nb=2\r\n", "S", "k", "1\nb=2", 1},
    {"present but empty key gives empty", "[S]\r\nk=\r\n", "S", "k", "", 1},
    {"value holding =", "[S]\r\nk=a=b\r\n", "S", "k", "a=b", 1},
    {"line without = is a line but no key", "[S]\r\nk\r\nk=v\r\n", "S", "k", "v", 2},
    {"missing section", "[S]\r\nk=v\r\n", "T", "k", "default", 0},
    {"section names are case-sensitive", "[s]\r\nk=v\r\n", "S", "k", "default", 0},
    {"missing key", "[S]\r\nk=v\r\n", "S", "x", "default", 1},
    {"empty file", "", "S", "k", "default", 0},
    {"blanks around the value stay", "[S]\r\nk=  v \r\n", "S", "k", "  v ", 1},
};

// Each row builds a fresh script from text, so no file is read, and SCOPED_TRACE names the failing
// row.
TEST(SetupScriptTest, ReadsKeysAndCountsLinesAsWritten) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        const SetupScript script = SetupScript::FromText(c.text);
        EXPECT_EQ(script.ReadString(c.section, c.key, "default"), c.expected);
        EXPECT_EQ(script.LineCount(c.section), c.lineCount);
    }
}

struct BoolCase {
    const char* value;  // nullptr: no such key
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

// The direct reading accepts words that the variables' reading (first
// character only) does not, and refuses a lone "y".
const BoolCase kBoolCases[] = {
    {"yes", true, true},    {"YES", true, true},     {"Yes", true, true},
    {"true", true, true},   {"TRUE", true, true},    {"tRuE", true, true},
    {"1", true, true},      {"10", true, true},      {"1abc", true, true},
    {"no", false, false},   {"0", false, false},     {"y", false, false},
    {"Y", false, false},    {"yess", false, false},  {"truely", false, false},
    {" yes", false, false}, {"", false, true},       {nullptr, false, true},
};

// Each value is read under both defaults. Only "" and the missing key differ between the two
// columns, which shows the default is used nowhere else.
TEST(SetupScriptTest, ReadBoolAcceptsYesTrueOrLeadingOne) {
    for (const BoolCase& c : kBoolCases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        // A nullptr value writes the section without a k line, so ReadString returns "" and
        // ReadBool takes its default.
        const SetupScript script =
            SetupScript::FromText(c.value ? std::string("[S]\r\nk=") + c.value + "\r\n" : "[S]\r\n");
        EXPECT_EQ(script.ReadBool("S", "k", false), c.whenDefaultFalse);
        EXPECT_EQ(script.ReadBool("S", "k", true), c.whenDefaultTrue);
    }
}

// Blank and white-space lines take no index. Index 1 is therefore the "<br>" line, though two
// blank lines come before it in the text.
TEST(SetupScriptTest, ReadLineWalksNonBlankLinesWithEscapes) {
    const SetupScript script = SetupScript::FromText(
        "[UNINSTALL_DIALOG]\r\n\r\nfirst line\r\n   \r\nsecond<br>line\r\nthird<tab>x\r\n[NEXT]\r\nnot this\r\n");
    // Seeded with a stale value to show that ReadLine overwrites it on success and clears it on
    // failure.
    std::string line = "stale";
    ASSERT_TRUE(script.ReadLine("UNINSTALL_DIALOG", 0, line));
    EXPECT_EQ(line, "first line");
    ASSERT_TRUE(script.ReadLine("UNINSTALL_DIALOG", 1, line));
    EXPECT_EQ(line, "second\n\rline");
    ASSERT_TRUE(script.ReadLine("UNINSTALL_DIALOG", 2, line));
    EXPECT_EQ(line, "third\tx");

    line = "stale";
    // Index 3 is past the three lines; "not this" lies in [NEXT], after the line that ends the
    // section.
    EXPECT_FALSE(script.ReadLine("UNINSTALL_DIALOG", 3, line));
    EXPECT_EQ(line, "");
    line = "stale";
    // A negative index fails without walking the section and still clears the stale value.
    EXPECT_FALSE(script.ReadLine("UNINSTALL_DIALOG", -1, line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(script.ReadLine("MISSING", 0, line));
    EXPECT_EQ(line, "");
}

// The exception carries the name it was given, not the path that was tried, and the code
// kCannotOpen.
TEST(SetupScriptTest, MissingFileThrowsCannotOpenWithTheReportedName) {
    try {
        SetupScript::FromFile("no-such-folder/Setup.ini", "Setup.ini");
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.FileName(), "Setup.ini");
        EXPECT_EQ(e.Code(), FileException::kCannotOpen);
    }
}

TEST(SetupScriptTest, ReadsTheFixtureFileByteForByte) {
    // The fixture keeps CR LF (see testdata/.gitattributes); were it
    // converted, no key would be found.
    const SetupScript script = SetupScript::FromFile("testdata/Setup.ini", "Setup.ini");
    // Confirms that CR LF endings survived checkout before the key checks depend on them.
    EXPECT_NE(script.Text().find("\r\n"), std::string::npos);
    EXPECT_EQ(script.ReadString("GENERAL_INFO", "ProductName", ""), "Zentrik");
    // Counts non-blank lines only. SHARED_FILES reads 0 whether the section is missing or holds no
    // non-blank line.
    EXPECT_EQ(script.LineCount("APPLICATION_FILES"), 5);
    EXPECT_EQ(script.LineCount("SHARED_FILES"), 0);
}

}  // namespace
