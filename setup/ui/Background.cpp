/*
 * Turns the background's settings into plain values. BackgroundFills and AppendGradientBand build
 * the ordered list of row fills. The parsers turn the SW variables' text into fonts, colours and
 * alignments, and ReadBackgroundSettings reads all of them from the context. SameBackground
 * compares two results field by field. Nothing here draws; a painter carries the fills and
 * positions out.
 */
#include "Background.h"

#include <algorithm>
#include <cstring>

#include "SetupContext.h"
#include "Text.h"

namespace {

// The channel `shift` bits up of `from`, moved toward `to` by p / g2.
ColourValue Channel(ColourValue from, ColourValue to, int shift, std::int64_t p, std::int64_t g2) {
    // Each channel is one byte of the colour value; e.g. shift 8 of 0x00FF8000 takes 0x80.
    const std::int64_t f = (from >> shift) & 0xFF;
    const std::int64_t t = (to >> shift) & 0xFF;
    // C++ division truncates toward zero, as the band's arithmetic asks.
    const std::int64_t c = f - (f - t) * p / g2;
    return static_cast<ColourValue>(c & 0xFF) << shift;
}

}  // namespace

void AppendGradientBand(int top, int height, ColourValue from, ColourValue to, std::vector<RowFill>& fills) {
    // E.g. height 600 gives graded 500, 100 solid rows, and steps of 1 row.
    const int graded = 5 * height / 6;
    fills.push_back({top, height - graded, from});
    int y = top + height - graded;
    // Steps grow past one row only once 512 or more rows are graded, keeping the number of graded
    // fills near 256; e.g. 1000 graded rows take steps of 3.
    const int step = std::max(1, graded / 256);
    // graded squared can pass the int range for tall bands, hence 64 bits. For height 0 or 1,
    // graded and g2 are 0, but then the loop never runs, so Channel never divides by zero.
    const std::int64_t g2 = static_cast<std::int64_t>(graded) * graded;
    int r = graded;
    // E.g. with graded 1000 and step 3, r goes 1000, 997, ..., 1 and ends at -2 after 334 steps,
    // so the closing `to` fill starts 2 rows back over the last graded step.
    while (r > 0) {
        // p uses the distance already covered, graded - r, so the first step has p = 0 and gives
        // exactly `from`.
        const std::int64_t p = static_cast<std::int64_t>(graded - r) * (graded - r);
        const ColourValue colour =
            Channel(from, to, 0, p, g2) | Channel(from, to, 8, p, g2) | Channel(from, to, 16, p, g2);
        fills.push_back({y, step, colour});
        y += step;
        r -= step;
    }
    // r is 0 or negative here: the last step may overlap the one before.
    fills.push_back({y + r, step, to});
}

std::vector<RowFill> BackgroundFills(int height, bool gradient, ColourValue from, ColourValue to) {
    std::vector<RowFill> fills;
    if (!gradient) {
        fills.push_back({0, height, from});
        return fills;
    }
    // E.g. height 800 gives a band of 600 and 200 solid top rows; the band then adds 100 more
    // solid rows before grading.
    const int band = 3 * height / 4;
    fills.push_back({0, height - band, from});
    AppendGradientBand(height - band, band, from, to, fills);
    return fills;
}

FontValue ParseFontValue(const std::string& value) {
    FontValue font;
    std::size_t comma = value.find(',');
    if (comma == std::string::npos) return font;

    // Cut to kFaceSize - 1 bytes so that the terminator written next always fits.
    const std::size_t faceLength = std::min<std::size_t>(comma, FontValue::kFaceSize - 1);
    std::memcpy(font.face, value.data(), faceLength);
    font.face[faceLength] = '\0';

    // Fields 1 to 4 each need a comma after them; the fifth field is the rest.
    std::size_t begin = comma + 1;
    for (int field = 1; field <= 5; ++field) {
        std::string text;
        if (field < 5) {
            comma = value.find(',', begin);
            // Stopping here leaves this field and every later one at its default, the fifth
            // included, even though the fifth needs no comma of its own.
            if (comma == std::string::npos) break;
            text = value.substr(begin, comma - begin);
            begin = comma + 1;
        } else {
            text = value.substr(begin);
        }
        const int number = LeadingInt(text);
        switch (field) {
        case 1: font.height = number; break;
        case 2: font.weight = number; break;
        // The casts keep only the low byte; e.g. 257 becomes 1.
        case 3: font.italic = static_cast<unsigned char>(number); break;
        case 4: font.underline = static_cast<unsigned char>(number); break;
        case 5: font.strikeOut = static_cast<unsigned char>(number); break;
        }
    }
    return font;
}

ColourValue ParseColour(const std::string& value) { return ReadUnsigned32(value, 16); }

TextAlign ParseAlignment(const std::string& value) {
    if (value.empty()) return TextAlign::Left;
    if (value[0] == '1') return TextAlign::Centre;
    if (value[0] == '2') return TextAlign::Right;
    return TextAlign::Left;
}

int AlignedX(TextAlign align, int width) {
    switch (align) {
    // Halving by shift rounds down for a nonnegative width; e.g. 801 gives 400.
    case TextAlign::Centre: return width >> 1;
    case TextAlign::Right: return width - 20;
    case TextAlign::Left: break;
    }
    return 20;
}

BackgroundSettings ReadBackgroundSettings(SetupContext& context) {
    BackgroundSettings settings;
    settings.gradient = context.GetBoolVariable("SWGradientFill");
    settings.from = ParseColour(context.GetVariable("SWColorFrom"));
    settings.to = ParseColour(context.GetVariable("SWColorTo"));
    // Each text's five variables share a stem; for Heading they are SWHeading, SWHeadingFont,
    // SWHeadingColor, SWHeadingAlignment and SWHeading3D.
    auto read = [&context](const std::string& name, BackgroundText& text) {
        text.text = context.GetVariable("SW" + name);
        text.font = ParseFontValue(context.GetVariable("SW" + name + "Font"));
        text.colour = ParseColour(context.GetVariable("SW" + name + "Color"));
        text.align = ParseAlignment(context.GetVariable("SW" + name + "Alignment"));
        text.shadow = context.GetBoolVariable("SW" + name + "3D");
    };
    read("Heading", settings.heading);
    read("Subheading", settings.subheading);
    read("Footer", settings.footer);
    return settings;
}

unsigned SplashDurationMs(std::uint32_t seconds) {
    if (seconds == 0) return 2000;
    // 0x7FFFFFFF / 1000 is 2147483 seconds, so the product is at most 2147483000 ms and stays in
    // signed 32-bit range.
    constexpr std::uint32_t kLongestSeconds = 0x7FFFFFFF / 1000;
    return std::min(seconds, kLongestSeconds) * 1000u;
}

namespace {

bool SameFont(const FontValue& a, const FontValue& b) {
    // Faces compare as strings up to their terminator, so bytes after it do not make two fonts
    // differ.
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
           a.pitchAndFamily == b.pitchAndFamily && std::strncmp(a.face, b.face, FontValue::kFaceSize) == 0;
}

bool SameText(const BackgroundText& a, const BackgroundText& b) {
    return a.text == b.text && SameFont(a.font, b.font) && a.colour == b.colour && a.align == b.align &&
           a.shadow == b.shadow;
}

}  // namespace

// The texts are compared after expansion, so a changed variable inside a text counts as a
// different background.
bool SameBackground(const BackgroundSettings& a, const BackgroundSettings& b) {
    return a.gradient == b.gradient && a.from == b.from && a.to == b.to && SameText(a.heading, b.heading) &&
           SameText(a.subheading, b.subheading) && SameText(a.footer, b.footer);
}
