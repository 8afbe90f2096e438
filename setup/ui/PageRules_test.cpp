#include "PageRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(IsRichTextName, OnlyALowerCaseSuffixAfterAtLeastOneCharacter) {
    struct Case {
        const char* path;
        bool rich;
    } cases[] = {
        {"C:\\Setup\\License.rtf", true},
        {"a.rtf", true},                    // five characters: the shortest rich-text name
        {".rtf", false},                    // four characters: plain text
        {"C:\\Setup\\LICENSE.RTF", false},  // the suffix test is case-sensitive
        {"License.Rtf", false},
        {"License.rtf.txt", false},
        {"License.txt", false},
        {"rtf", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsRichTextName(c.path), c.rich);
    }
}

TEST(StartSummary, HeadingsWithTheirValuesIndentedOnTheNextLines) {
    EXPECT_EQ(StartSummary("Destination folder:", "C:\\Program Files\\Zentrik", "Program folder:", "Orlenta"),
              "Destination folder:\r\n  C:\\Program Files\\Zentrik\r\n\r\nProgram folder:\r\n  Orlenta");
    // Unset texts leave their places empty rather than closing up.
    EXPECT_EQ(StartSummary("", "", "", ""), "\r\n  \r\n\r\n\r\n  ");
}

TEST(FreeSpaceQueryPath, TheDriveRootWhenTheSecondCharacterIsAColon) {
    struct Case {
        const char* path;
        const char* query;
    } cases[] = {
        {"C:\\Program Files\\Zentrik", "C:\\"},
        {"d:", "d:\\"},
        {"D:relative", "D:\\"},
        {"\\\\server\\share\\folder", "\\\\server\\share\\folder"},  // network paths as they are
        {"Zentrik", "Zentrik"},
        {"C", "C"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FreeSpaceQueryPath(c.path), c.query);
    }
}

TEST(KilobytesOf, RoundsDownAndHoldsAtTheLargest32BitCount) {
    struct Case {
        std::uint64_t bytes;
        std::uint32_t kilobytes;
    } cases[] = {
        {0, 0},
        {1023, 0},
        {1024, 1},
        {999 * 1024 + 1023, 999},
        {63ull * 1024 * 1024 * 1024, 63u * 1024 * 1024},
        {0xFFFFFFFFull * 1024, 0xFFFFFFFFu},
        // Past 4 TiB the low 32 bits alone would read as a nearly full disk.
        {0x100000000ull * 1024, 0xFFFFFFFFu},
        {0x100000001ull * 1024, 0xFFFFFFFFu},
        {~0ull, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(KilobytesOf(c.bytes), c.kilobytes);
    }
}

TEST(ClusterBytes, MultipliesInSixtyFourBits) {
    EXPECT_EQ(ClusterBytes(8, 512, 1000), 4096000u);
    // 64 KB clusters on a 2 TB-class volume: past 32 bits long before the end.
    EXPECT_EQ(ClusterBytes(128, 512, 0x10000000u), 0x10000000ull * 65536);
    EXPECT_EQ(ClusterBytes(8, 512, 0xFFFFFFFFu), 0xFFFFFFFFull * 4096);
}

TEST(KilobyteText, NumberAndUnit) {
    EXPECT_EQ(KilobyteText(0), "0 KB");
    EXPECT_EQ(KilobyteText(999), "999 KB");
    EXPECT_EQ(KilobyteText(4294967295u), "4294967295 KB");
}

TEST(IsProgramGroupEntry, DirectoriesNotBeginningWithADot) {
    EXPECT_TRUE(IsProgramGroupEntry("Orlenta Magnetics", true));
    EXPECT_TRUE(IsProgramGroupEntry("Tools.old", true));
    EXPECT_FALSE(IsProgramGroupEntry(".", true));
    EXPECT_FALSE(IsProgramGroupEntry("..", true));
    EXPECT_FALSE(IsProgramGroupEntry(".hidden", true));
    EXPECT_FALSE(IsProgramGroupEntry("Zentrik.lnk", false));
    EXPECT_FALSE(IsProgramGroupEntry("", true));
}

TEST(LanguageToSwitchTo, OnlyAnotherSelectedLanguage) {
    EXPECT_EQ(LanguageToSwitchTo(std::string("Deutsch"), "English"), "Deutsch");
    EXPECT_EQ(LanguageToSwitchTo(std::string("English"), "English"), std::nullopt);
    // The comparison is exact: another spelling loads that file.
    EXPECT_EQ(LanguageToSwitchTo(std::string("english"), "English"), "english");
    // Nothing selected keeps the current language.
    EXPECT_EQ(LanguageToSwitchTo(std::nullopt, "English"), std::nullopt);
    EXPECT_EQ(LanguageToSwitchTo(std::nullopt, ""), std::nullopt);
}

}  // namespace
