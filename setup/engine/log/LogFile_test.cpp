#include "LogFile.h"

#include <gtest/gtest.h>

#include "Exceptions.h"
#include "Paths.h"
#include "TestFolder.h"

namespace {

std::string Complement(std::string bytes) {
    for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

// Sections as "NAME:line|line" texts, for compact comparisons.
std::vector<std::string> Outline(const std::vector<LogSection>& sections) {
    std::vector<std::string> out;
    for (const LogSection& section : sections) {
        std::string text = section.name + ":";
        for (std::size_t i = 0; i < section.lines.size(); ++i) text += (i ? "|" : "") + section.lines[i];
        out.push_back(text);
    }
    return out;
}

TEST(ParseLog, SplitsSectionsAndCrLfLines) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> outline;
    } cases[] = {
        {"empty", "", {}},
        {"headers only", "[A]\r\n[B]\r\n", {"A:", "B:"}},
        {"lines in order", "[A]\r\nx\r\ny\r\n[B]\r\nz\r\n", {"A:x|y", "B:z"}},
        {"empty lines kept", "[A]\r\n\r\nx\r\n\r\n", {"A:|x|"}},
        {"LF CR inside a line", "[A]\r\nfirst\r\n\rsecond\r\n", {"A:first|\rsecond"}},
        {"lone LF stays", "[A]\r\na\nb\r\n", {"A:a\nb"}},
        {"last line unterminated", "[A]\r\nx\r\ny", {"A:x|y"}},
        {"header unterminated", "[A]\r\nx\r\n[B]", {"A:x", "B:"}},
        // Only an encoded log can start with anything but a header.
        {"text before any header", Complement("stray\r\n[A]\r\nx\r\n"), {"A:x"}},
        {"bracket line that is no header", "[A]\r\n[half\r\n", {"A:[half"}},
        {"no header at all", Complement("just text\r\n"), {}},
        {"plain text is taken for encoded", "just text\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outline(ParseLog(c.bytes)), c.outline);
        if (!c.bytes.empty() && c.bytes[0] == '[') {
            EXPECT_EQ(Outline(ParseLog(Complement(c.bytes))), c.outline) << "encoded";
        }
    }
}

TEST(DecodeLog, TellsTheFormsApartByTheFirstByte) {
    EXPECT_FALSE(IsEncodedLog(""));
    EXPECT_FALSE(IsEncodedLog("[COMMON]\r\n"));
    EXPECT_TRUE(IsEncodedLog(Complement("[COMMON]\r\n")));
    const std::string plain("[COMMON]\r\n\xFF\x00", 12);
    EXPECT_EQ(DecodeLog(Complement(plain)), plain);
    EXPECT_EQ(DecodeLog("[COMMON]\r\n"), "[COMMON]\r\n");
    EXPECT_EQ(DecodeLog(""), "");
}

TEST(FindSection, FindsTheFirstOfItsName) {
    const std::vector<LogSection> sections = ParseLog("[A]\r\n1\r\n[B]\r\n2\r\n[A]\r\n3\r\n");
    ASSERT_NE(FindSection(sections, "A"), nullptr);
    EXPECT_EQ(FindSection(sections, "A")->lines, std::vector<std::string>{"1"});
    EXPECT_EQ(FindSection(sections, "a"), nullptr);  // names are exact
    EXPECT_EQ(FindSection(sections, "C"), nullptr);
}

TEST(ReadLogFile, MissingFileThrowsCannotOpenWithThePath) {
    TestFolder folder;
    const std::string path = JoinPath(folder.Name(), "setup.log");
    try {
        ReadLogFile(path);
        FAIL() << "read a missing file";
    } catch (const FileException& error) {
        EXPECT_EQ(error.Code(), FileException::kCannotOpen);
        EXPECT_EQ(error.FileName(), path);
    }
}

TEST(ReadLogFile, ReadsTheBytesUnchanged) {
    TestFolder folder;
    const std::string bytes = Complement("[COMMON]\r\nApplication_Name=Zentrik\r\n\x1A\r\n");
    TestFolder::WriteBytes(folder.File("setup.log"), bytes);
    const std::string path = JoinPath(folder.Name(), "setup.log");
    EXPECT_EQ(ReadLogBytes(path), bytes);
    EXPECT_EQ(Outline(ReadLogFile(path)), (std::vector<std::string>{"COMMON:Application_Name=Zentrik|\x1A"}));
}

}  // namespace
