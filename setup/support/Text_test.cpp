/*
 * Table-driven tests of the Text readers. Each case pairs an input with its expected result, and
 * SCOPED_TRACE names the input when a check fails. The cases cover empty input, signs, bases,
 * saturation and replacement that must not rescan.
 */
#include "Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplitFields, EveryCommaSeparatesAndEmptyFieldsCount) {
    struct Case {
        const char* record;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a,b,c", {"a", "b", "c"}},
        {",", {"", ""}},
        {"a,,c,", {"a", "", "c", ""}},
        {" a , b ", {" a ", " b "}},          // blanks belong to the fields
        {"x&comma;y,z", {"x&comma;y", "z"}},  // no escape applied here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(SplitFields(c.record), c.fields);
    }
    // Field reads past the end as an empty string rather than failing: "a,b" has only fields 0 and
    // 1.
    EXPECT_EQ(Field(SplitFields("a,b"), 1), "b");
    EXPECT_EQ(Field(SplitFields("a,b"), 2), "");
}

TEST(LeadingInt, ReadsAsAtoiDoesAndNeverOverflows) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},           {"abc", 0},         {"42", 42},
        {"  \t7x", 7},     {"-5", -5},         {"+9", 9},
        {"- 5", 0},        {"1e3", 1},         {"0x10", 0},
        {"99999999999", 2147483647},           {"-99999999999", -2147483647 - 1},
    };
    // A sign must touch its digits, so "- 5" reads 0. "1e3" and "0x10" stop at their first
    // non-digit, and the two long inputs clamp to INT_MAX and INT_MIN.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LeadingInt(c.text), c.value);
    }
}

TEST(ReadUnsigned32, ReadsAsStrtoulDoesInAnyBase) {
    struct Case {
        const char* text;
        int base;
        std::uint32_t value;
    } cases[] = {
        {"10", 16, 16u},
        {"ffffffff", 16, 4294967295u},
        {"0xFF", 16, 255u},
        {"0x", 16, 0u},  // no digit after the prefix: the 0 is the number
        {"7g", 16, 7u},
        {"100000000", 16, 4294967295u},  // saturates
        {"-1", 10, 4294967295u},         // negated modulo 2^32
        {" 12", 10, 12u},
        {"017", 0, 15u},
        {"0x1A", 0, 26u},
        {"19", 8, 1u},
        {"5", 1, 0u},  // no such base
        {"", 10, 0u},
    };
    // In base 0 a leading 0 picks octal, so "017" is 1*8+7 = 15. "19" in base 8 stops at the 9 and
    // gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
        EXPECT_EQ(ReadUnsigned32(c.text, c.base), c.value);
    }
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    EXPECT_EQ(ReplaceAll("a&comma;b&comma;", "&comma;", ","), "a,b,");
    // Each search resumes after the inserted "aa", so the three a's become six and the loop ends.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(UnescapeCommas("C:\\a&comma;b.txt"), "C:\\a,b.txt");
}

}  // namespace
