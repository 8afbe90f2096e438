/*
 * Tests the background arithmetic: the row fills and gradient steps, the parsing of font, colour
 * and alignment values, the splash duration, settings comparison and reading the settings from a
 * loaded setup. Row-level checks turn a fill list into one colour per row, where later fills
 * overwrite earlier ones and rows outside the bitmap are dropped. Expected recomputes each graded
 * channel independently as a square curve.
 */
#include "Background.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ContextFixture.h"

namespace {

constexpr ColourValue kFrom = 0x804020;  // red 0x20, green 0x40, blue 0x80
constexpr ColourValue kTo = 0x10F0FF;    // red 0xFF, green 0xF0, blue 0x10
constexpr ColourValue kUnpainted = 0xFFFFFFFFu;

// The colour of every row of a bitmap of `height` rows after the fills.
std::vector<ColourValue> Rows(const std::vector<RowFill>& fills, int height) {
    // Rows no fill reaches stay kUnpainted, so a gap in the fills shows up as a mismatch.
    std::vector<ColourValue> rows(height, kUnpainted);
    for (const RowFill& fill : fills) {
        for (int y = fill.top; y < fill.top + fill.height; ++y) {
            if (y >= 0 && y < height) rows[y] = fill.colour;
        }
    }
    return rows;
}

// One channel of the graded row `k` rows into the graded part of `g` rows.
int Expected(int from, int to, long long k, long long g) { return from - (from - to) * (k * k) / (g * g); }

ColourValue ExpectedRow(long long k, long long g) {
    return static_cast<ColourValue>(Expected(0x20, 0xFF, k, g)) |
           static_cast<ColourValue>(Expected(0x40, 0xF0, k, g)) << 8 |
           static_cast<ColourValue>(Expected(0x80, 0x10, k, g)) << 16;
}

TEST(BackgroundFills, A768RowWindowHas192SolidRowsThen96MoreThen480GradedRows) {
    // The first 288 rows must be kFrom, and the remaining 480 rows are the graded part.
    const std::vector<ColourValue> rows = Rows(BackgroundFills(768, true, kFrom, kTo), 768);
    for (int y = 0; y < 288; ++y) {
        SCOPED_TRACE(y);
        ASSERT_EQ(rows[y], kFrom);
    }
    for (int k = 0; k < 480; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(rows[288 + k], ExpectedRow(k, 480));
    }
    // The curve is a square: a quarter of the way down the grade has moved
    // a sixteenth of the way.
    EXPECT_EQ(rows[288 + 120] & 0xFF, 0x20u + (0xFF - 0x20) * 120 * 120 / (480 * 480));
    // At k 479 the red channel is 0x20 + 223 * 229441 / 230400 = 0x20 + 222 = 0xFE, one short of
    // 0xFF.
    EXPECT_NE(rows[767], kTo) << "the last graded row stops short of the end colour";
}

TEST(BackgroundFills, WithoutGradientEveryRowIsTheFromColour) {
    const std::vector<RowFill> fills = BackgroundFills(600, false, kFrom, kTo);
    for (ColourValue row : Rows(fills, 600)) ASSERT_EQ(row, kFrom);
}

TEST(GradientBand, StepsOfSeveralRowsEndWithAnOverlappingStepOfTheEndColour) {
    // 1000 rows: 833 graded in steps of 3, r runs 833, 830, ..., 2, -1, so
    // the final step of `to` starts one row above where the grade stopped.
    std::vector<RowFill> fills;
    // The first fill is the solid part, rows 0 to 166. Graded steps start at 167, 170, ... up to
    // 998. The last graded step reaches row 1000, where the final `to` step of 3 rows begins.
    AppendGradientBand(0, 1000, kFrom, kTo, fills);
    ASSERT_EQ(fills.front().top, 0);
    ASSERT_EQ(fills.front().height, 1000 - 833);
    const RowFill& last = fills.back();
    const RowFill& lastGraded = fills[fills.size() - 2];
    EXPECT_EQ(lastGraded.height, 3);
    EXPECT_EQ(lastGraded.top + 3, 167 + 3 * 278);
    EXPECT_EQ(last.colour, kTo);
    EXPECT_EQ(last.top, lastGraded.top + 3 - 1);
    EXPECT_EQ(last.height, 3);

    const std::vector<ColourValue> rows = Rows(fills, 1000);
    for (int i = 0; i < 278; ++i) {
        SCOPED_TRACE(i);
        // Only each step's first row is checked. That row's k is its offset into the graded part,
        // 3 * i.
        ASSERT_EQ(rows[167 + 3 * i], ExpectedRow(3 * i, 833)) << "each step starts at its own colour";
    }
}

TEST(GradientBand, TinyAndTallBandsStayInRange) {
    // One row: nothing graded, the end colour on the row after the solid one.
    std::vector<RowFill> fills;
    // A one-row band gives exactly two fills: the solid row 10 and the end colour at row 11.
    AppendGradientBand(10, 1, kFrom, kTo, fills);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].top, 10);
    EXPECT_EQ(fills[0].height, 1);
    EXPECT_EQ(fills[1].top, 11);
    EXPECT_EQ(fills[1].colour, kTo);

    // A band tall enough that 255 * G * G no longer fits 32 bits.
    fills.clear();
    // 255 * 60000 * 60000 is about 9.2e11, far past 32 bits. Black to white checks that the
    // arithmetic neither wraps nor goes backwards.
    AppendGradientBand(0, 60000, 0x000000, 0xFFFFFF, fills);
    ColourValue previous = 0;
    // The first fill (the solid start) and the last (the end colour) are skipped. Every step in
    // between must be grey, with all three channels equal to the low byte.
    for (std::size_t i = 1; i + 1 < fills.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(fills[i].colour & 0xFF, previous & 0xFF) << "the grade never turns back";
        ASSERT_EQ(fills[i].colour, (fills[i].colour & 0xFF) * 0x010101u);
        previous = fills[i].colour;
    }
}

// Defaults are face Arial, height -12 and weight 400. A field up to underline counts only when a
// comma follows it, while strikeOut is read up to a comma or the end. Numbers are read as with
// atoi, so "x" gives 0, and bytes keep their low eight bits: 257 gives 1 and -1 gives 255.
TEST(ParseFontValue, FieldsAreTakenOnlyWhenACommaFollows) {
    struct Case {
        const char* value;
        const char* face;
        long height;
        long weight;
        int italic, underline, strikeOut;
    } cases[] = {
        {"", "Arial", -12, 400, 0, 0, 0},
        {"Verdana", "Arial", -12, 400, 0, 0, 0},  // no comma: even the face stays
        {"Verdana,", "Verdana", -12, 400, 0, 0, 0},
        {"Verdana,-24", "Verdana", -12, 400, 0, 0, 0},
        {"Verdana,-24,", "Verdana", -24, 400, 0, 0, 0},
        {"Verdana,-24,700,1,0,0", "Verdana", -24, 700, 1, 0, 0},
        {"Verdana, -24, 700, 1, 0, 0", "Verdana", -24, 700, 1, 0, 0},
        {"Times,30,700,0,1,", "Times", 30, 700, 0, 1, 0},
        {"Times,30,700,0,1,1,9", "Times", 30, 700, 0, 1, 1},  // the rest: read up to the comma
        {"Times,x,bold,257,-1,1", "Times", 0, 0, 1, 255, 1},  // numbers as atoi, bytes kept low
        {",-20,", "", -20, 400, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const FontValue font = ParseFontValue(c.value);
        EXPECT_STREQ(font.face, c.face);
        EXPECT_EQ(font.height, c.height);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.strikeOut, c.strikeOut);
        // The fields no value sets.
        EXPECT_EQ(font.width, 0);
        EXPECT_EQ(font.charSet, 1);
        EXPECT_EQ(font.quality, 2);
    }
}

TEST(ParseFontValue, ALongFaceIsCutTo31Characters) {
    // Forty characters in, 31 out: the face stays within the 32-byte array with room for its
    // terminator.
    const std::string face(40, 'F');
    const FontValue font = ParseFontValue(face + ",-30,700,0,0,0");
    EXPECT_EQ(std::strlen(font.face), 31u);
    EXPECT_EQ(std::string(font.face), face.substr(0, 31));
    EXPECT_EQ(font.height, -30) << "the fields after a long face still count";
}

TEST(ParseColour, HexadecimalWindowsColourValues) {
    // Values are hexadecimal with red in the low byte. A 0x prefix is accepted, reading stops at
    // the first non-hex character ("12G4" gives 0x12), and an empty value gives 0.
    EXPECT_EQ(ParseColour("FF"), 0x0000FFu);  // red
    EXPECT_EQ(ParseColour("FF0000"), 0xFF0000u);  // blue
    EXPECT_EQ(ParseColour("0x00ff00"), 0x00FF00u);
    EXPECT_EQ(ParseColour("12G4"), 0x12u);
    EXPECT_EQ(ParseColour(""), 0u);
}

TEST(Alignment, FirstCharacterDecidesAndXFollows) {
    struct Case {
        const char* value;
        TextAlign align;
        int x;
    } cases[] = {
        {"1", TextAlign::Centre, 512}, {"2", TextAlign::Right, 1004}, {"0", TextAlign::Left, 20},
        {"", TextAlign::Left, 20},     {"12", TextAlign::Centre, 512}, {"x", TextAlign::Left, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseAlignment(c.value), c.align);
        // Left and Right keep a 20-pixel margin in a 1024-wide window (20 and 1004). Centre is
        // half the width rounded down, so 1023 gives 511.
        EXPECT_EQ(AlignedX(ParseAlignment(c.value), 1024), c.x);
    }
    EXPECT_EQ(AlignedX(TextAlign::Centre, 1023), 511);
}

TEST(SplashDuration, ZeroMeansTwoSeconds) {
    EXPECT_EQ(SplashDurationMs(0), 2000u);
    EXPECT_EQ(SplashDurationMs(5), 5000u);
    // The cap is 2147483 seconds, the most whose milliseconds stay within a signed 32-bit int: one
    // more second would give 2147484000.
    EXPECT_EQ(SplashDurationMs(4294967295u), 2147483000u);
}

// A background is painted again only when something it shows differs: any
// one field changed makes it another background.
TEST(SameBackground, AnyFieldThatDiffersMakesAnotherBackground) {
    BackgroundSettings base;
    base.gradient = true;
    base.from = 0x102030;
    base.to = 0x405060;
    base.heading.text = "Zentrik";
    base.subheading.text = "Setup";
    base.footer.text = "(c) Orlenta";
    EXPECT_TRUE(SameBackground(base, base));
    const struct {
        const char* what;
        void (*change)(BackgroundSettings&);
    } changes[] = {
        {"gradient", [](BackgroundSettings& s) { s.gradient = false; }},
        {"from", [](BackgroundSettings& s) { s.from = 0x102031; }},
        {"to", [](BackgroundSettings& s) { s.to = 0; }},
        {"heading text", [](BackgroundSettings& s) { s.heading.text = "Zentrik 3"; }},
        {"subheading colour", [](BackgroundSettings& s) { s.subheading.colour = 0xFFFFFF; }},
        {"footer alignment", [](BackgroundSettings& s) { s.footer.align = TextAlign::Right; }},
        {"heading shadow", [](BackgroundSettings& s) { s.heading.shadow = true; }},
        {"heading font height", [](BackgroundSettings& s) { s.heading.font.height = -20; }},
        {"footer font weight", [](BackgroundSettings& s) { s.footer.font.weight = 700; }},
        {"subheading font italic", [](BackgroundSettings& s) { s.subheading.font.italic = 1; }},
        {"heading font face", [](BackgroundSettings& s) { std::strcpy(s.heading.font.face, "Times New Roman"); }},
    };
    // Each change is compared in both argument orders, so the comparison must give the same answer
    // either way.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        BackgroundSettings changed = base;
        c.change(changed);
        EXPECT_FALSE(SameBackground(base, changed));
        EXPECT_FALSE(SameBackground(changed, base));
    }
}

TEST(ReadBackgroundSettings, ReadsTheSetupWindowSectionExpanded) {
    ContextFixture fixture(
        "[GENERAL_INFO]\nProductName=Zentrik\n"
        "[DIALOGS]\nSetupWindow=Yes\n"
        "[SETUP_WINDOW]\nGradientFill=y\nColorFrom=FF0000\nColorTo=0x00FF00\n"
        "Heading=%ProductName% Setup\nHeadingFont=Verdana,-24,700,1,0,0\nHeadingColor=FFFFFF\n"
        "HeadingAlignment=1\nHeading3D=Yes\n"
        "Subheading=Sub\nSubheadingAlignment=2\nSubheading3D=true\n"
        "Footer=Foot\nFooterFont=Courier\nFooterColor=FF\n",
        "[STRINGS]\n1=x\n");
    // Heading has %ProductName% expanded. FooterFont has no comma, so its face stays Arial. The
    // unset FooterAlignment stays Left.
    const BackgroundSettings s = ReadBackgroundSettings(fixture.context());
    EXPECT_TRUE(s.gradient);
    EXPECT_EQ(s.from, 0xFF0000u);
    EXPECT_EQ(s.to, 0x00FF00u);
    EXPECT_EQ(s.heading.text, "Zentrik Setup");
    EXPECT_STREQ(s.heading.font.face, "Verdana");
    EXPECT_EQ(s.heading.colour, 0xFFFFFFu);
    EXPECT_EQ(s.heading.align, TextAlign::Centre);
    EXPECT_TRUE(s.heading.shadow);
    EXPECT_EQ(s.subheading.align, TextAlign::Right);
    EXPECT_FALSE(s.subheading.shadow) << "the variables' rule: only Y, y or 1 count";
    EXPECT_EQ(s.footer.colour, 0xFFu);
    EXPECT_STREQ(s.footer.font.face, "Arial");
    EXPECT_EQ(s.footer.align, TextAlign::Left);
}

TEST(ReadBackgroundSettings, NothingIsReadWithoutTheSetupWindow) {
    ContextFixture fixture("[DIALOGS]\nSetupWindow=No\n[SETUP_WINDOW]\nHeading=Hidden\nColorFrom=FF\n",
                           "[STRINGS]\n");
    // With SetupWindow=No even the values present in the section stay at their defaults.
    const BackgroundSettings s = ReadBackgroundSettings(fixture.context());
    EXPECT_EQ(s.heading.text, "");
    EXPECT_EQ(s.from, 0u);
}

}  // namespace
