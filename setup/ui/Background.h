#pragma once
// What the setup background shows and where, as plain arithmetic: the solid
// and graded rows of the fill, the three texts with their fonts, colours,
// alignment and shadow, and the splash's time.  The Win32 painter
// (BackgroundPainter) only carries these out, so every row and position is
// checked natively.

#include <cstdint>
#include <string>
#include <vector>

class SetupContext;

// A Windows colour value: red in bits 0 to 7, green 8 to 15, blue 16 to 23.
using ColourValue = std::uint32_t;

// `height` rows from row `top` on, the whole width, in one colour.  The
// painter carries the fills out in order, so a later one covers an earlier
// one where they overlap; rows outside the bitmap are simply not there.
struct RowFill {
    int top;
    int height;
    ColourValue colour;
};

// Appends the fills of a gradient band of `height` rows from `top`, going
// from `from` to `to` with the square of the distance (slowly at first,
// fastest at the end): the first height - 5*height/6 rows solid `from`,
// then 5*height/6 graded rows in steps of max(1, (5*height/6)/256) rows,
// then one step of `to` that may overlap the last graded step or lie just
// past the band.  Each channel is computed in 64 bits, so tall bands do not
// overflow.
void AppendGradientBand(int top, int height, ColourValue from, ColourValue to, std::vector<RowFill>& fills);

// The fill of a background of `height` rows: with `gradient`, the top
// height - 3*height/4 rows `from` and the rest a gradient band to `to`;
// otherwise all of it `from`.
std::vector<RowFill> BackgroundFills(int height, bool gradient, ColourValue from, ColourValue to);

// The fields of a logical font record as the background's texts use them.
struct FontValue {
    static constexpr int kFaceSize = 32;  // the face field, terminator included

    long height = -12;  // negative: character height; positive: cell height
    long width = 0;
    long escapement = 0;
    long orientation = 0;
    long weight = 400;
    unsigned char italic = 0;
    unsigned char underline = 0;
    unsigned char strikeOut = 0;
    unsigned char charSet = 1;  // the default character set
    unsigned char outPrecision = 0;
    unsigned char clipPrecision = 0;
    unsigned char quality = 2;  // proof quality
    unsigned char pitchAndFamily = 0;
    char face[kFaceSize] = "Arial";
};

// Reads "face,height,weight,italic,underline,strikeout" over the defaults.
// A value without a comma changes nothing (not even the face).  The face is
// the text before the first comma, cut to 31 characters; each later field
// is taken only when a comma follows it, except the strike-out field, which
// is whatever follows the fifth comma; reading stops at the first field
// without a comma after it.  Numbers are read like atoi; italic, underline
// and strike-out keep their low byte.
FontValue ParseFontValue(const std::string& value);

// A hexadecimal colour ("FF" red, "0xFF0000" blue); reading stops at the
// first character that is not a hex digit; 0 when there is none.
ColourValue ParseColour(const std::string& value);

enum class TextAlign { Left, Centre, Right };

// The first character decides: "1" centre, "2" right, anything else (or
// nothing) left.
TextAlign ParseAlignment(const std::string& value);

// The reference x of a text of that alignment in a window `width` wide:
// the middle (width / 2) for centred text, 20 pixels from the right edge
// for right-aligned text, 20 from the left otherwise.
int AlignedX(TextAlign align, int width);

// Where the texts stand: the heading's top at 10, the subheading's top 20
// below the heading font's line height (character height plus external
// leading), the footer's bottom 10 above the bottom edge.  The shadow is
// drawn kShadowOffset pixels right of and below the text.
inline constexpr int kHeadingTop = 10;
inline constexpr int kShadowOffset = 3;
inline int SubheadingTop(int headingLineHeight) { return headingLineHeight + 20; }
inline int FooterBottom(int height) { return height - 10; }

// One of the three texts with everything it is drawn with.
struct BackgroundText {
    std::string text;  // drawn on one line, byte for byte; empty draws nothing
    FontValue font;
    ColourValue colour = 0;
    TextAlign align = TextAlign::Left;
    bool shadow = false;  // a black copy behind it, offset by kShadowOffset
};

struct BackgroundSettings {
    bool gradient = false;
    ColourValue from = 0;
    ColourValue to = 0;
    BackgroundText heading;
    BackgroundText subheading;
    BackgroundText footer;
};

// Whether the two would paint the same background: every field alike.
bool SameBackground(const BackgroundSettings& a, const BackgroundSettings& b);

// The SW... variables as they stand now (the texts expanded), read each
// time the background is painted so that later changes show.
BackgroundSettings ReadBackgroundSettings(SetupContext& context);

// How long the splash stays, in milliseconds, for SplWBitmap_Duration read
// as a decimal number of seconds: 0 (or no value) means 2 seconds.  Held
// below the longest time a system timer takes (about 24.8 days).
unsigned SplashDurationMs(std::uint32_t seconds);
