/*
 * Renders the setup background once into an off-screen bitmap and copies that bitmap to the window
 * on each paint. Paint fills the rows from BackgroundFills, then draws the heading, the subheading
 * below it and the footer at the bottom. The subheading's top comes from the heading font's line
 * height. The bitmap, its size and the settings it shows are kept together, and Paint rebuilds
 * them only when one of the three changes. Copy only reads what the last Paint kept.
 */
#include "BackgroundPainter.h"

#include <cstring>

namespace {

// Copies each FontValue field into a LOGFONTA and asks GDI for the font. The result may be null,
// and DrawBackgroundText then keeps the font already selected.
HFONT CreateFontFrom(const FontValue& value) {
    LOGFONTA font{};
    font.lfHeight = value.height;
    font.lfWidth = value.width;
    font.lfEscapement = value.escapement;
    font.lfOrientation = value.orientation;
    font.lfWeight = value.weight;
    font.lfItalic = value.italic;
    font.lfUnderline = value.underline;
    font.lfStrikeOut = value.strikeOut;
    font.lfCharSet = value.charSet;
    font.lfOutPrecision = value.outPrecision;
    font.lfClipPrecision = value.clipPrecision;
    font.lfQuality = value.quality;
    font.lfPitchAndFamily = value.pitchAndFamily;
    // The assert ties the copy length to both face arrays, so a change to either size stops the
    // build instead of overrunning.
    static_assert(sizeof font.lfFaceName == FontValue::kFaceSize, "the face field");
    std::memcpy(font.lfFaceName, value.face, sizeof font.lfFaceName);
    return CreateFontIndirectA(&font);
}

// Paints rows fill.top to fill.top + fill.height - 1 across the whole width. The old brush goes
// back in before the new one is deleted, because a brush still selected into a DC must not be
// deleted. GDI clips any rows that fall below the bitmap.
void FillRows(HDC dc, int width, const RowFill& fill) {
    HBRUSH brush = CreateSolidBrush(fill.colour);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, 0, fill.top, width, fill.height, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
}

// Draws one text with its shadow; `vertical` is TA_TOP or TA_BOTTOM.
void DrawBackgroundText(HDC dc, const BackgroundText& text, HFONT font, int width, int y, UINT vertical) {
    if (font) SelectObject(dc, font);
    UINT horizontal = TA_LEFT;
    if (text.align == TextAlign::Centre) horizontal = TA_CENTER;
    if (text.align == TextAlign::Right) horizontal = TA_RIGHT;
    SetTextAlign(dc, horizontal | vertical);
    const int x = AlignedX(text.align, width);
    // Font and alignment are already selected when an empty text returns here. Paint relies on
    // this: it reads the heading font's metrics even when the heading is empty.
    if (text.text.empty()) return;
    const int length = static_cast<int>(text.text.size());
    // The black shadow is drawn first, kShadowOffset away on both axes, so the coloured text drawn
    // after it lies on top.
    if (text.shadow) {
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutA(dc, x + kShadowOffset, y + kShadowOffset, text.text.data(), length);
    }
    SetTextColor(dc, text.colour);
    TextOutA(dc, x, y, text.text.data(), length);
}

}  // namespace

void BackgroundPainter::Reset() {
    // The bitmap is never left selected into a DC: Paint deselects it with RestoreDC and Copy puts
    // the old object back. That makes it deletable here.
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = nullptr;
}

void BackgroundPainter::Paint(HDC dc, int width, int height, const BackgroundSettings& settings) {
    // All three must match to reuse the bitmap. A failed or zero-size Paint leaves bitmap_ null,
    // so the next call always renders again.
    if (bitmap_ && width == width_ && height == height_ && SameBackground(settings, settings_)) return;
    Reset();
    width_ = width;
    height_ = height;
    // The size is recorded even when it is empty, and Copy reads it only when a bitmap exists.
    if (width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!bitmap) {
        DeleteDC(memory);
        return;
    }
    // The state is saved before the bitmap is selected, so RestoreDC later hands back the DC's
    // original bitmap, brush and font.
    const int saved = SaveDC(memory);
    SelectObject(memory, bitmap);

    for (const RowFill& fill : BackgroundFills(height, settings.gradient, settings.from, settings.to)) {
        FillRows(memory, width, fill);
    }
    // With a transparent background mode, text cells leave the gradient visible between the
    // glyphs.
    SetBkMode(memory, TRANSPARENT);

    HFONT headingFont = CreateFontFrom(settings.heading.font);
    HFONT subheadingFont = CreateFontFrom(settings.subheading.font);
    HFONT footerFont = CreateFontFrom(settings.footer.font);

    // The heading must be drawn first so that its font is selected when the metrics are read. For
    // example, tmHeight 29 and tmExternalLeading 2 give a lineHeight of 31 for SubheadingTop. If
    // the heading font failed, these are the metrics of the DC's previous font.
    DrawBackgroundText(memory, settings.heading, headingFont, width, kHeadingTop, TA_TOP);
    TEXTMETRICA metrics{};
    GetTextMetricsA(memory, &metrics);  // of the heading font, selected just now
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    DrawBackgroundText(memory, settings.subheading, subheadingFont, width, SubheadingTop(lineHeight), TA_TOP);
    // With TA_BOTTOM, FooterBottom(height) is where the footer's text cell ends, not where it
    // starts.
    DrawBackgroundText(memory, settings.footer, footerFont, width, FooterBottom(height), TA_BOTTOM);

    // Restoring the state deselects the bitmap and the fonts, so all can go.
    RestoreDC(memory, saved);
    // Fonts are deleted only here, after RestoreDC has deselected them.
    for (HFONT font : {headingFont, subheadingFont, footerFont}) {
        if (font) DeleteObject(font);
    }
    DeleteDC(memory);
    // Bitmap and settings are stored only once rendering is complete, so they always describe each
    // other.
    bitmap_ = bitmap;
    settings_ = settings;
}

void BackgroundPainter::Copy(HDC dc) const {
    if (!bitmap_) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    // The old object goes back in before DeleteDC, so bitmap_ is not left selected in a deleted
    // DC.
    HGDIOBJ old = SelectObject(memory, bitmap_);
    BitBlt(dc, 0, 0, width_, height_, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}
