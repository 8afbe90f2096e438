#pragma once
// Paints the setup background off-screen: the fill, then the heading,
// subheading and footer with their fonts, colours, alignment and shadow
// (the arithmetic is in Background.h).  The finished bitmap is kept and
// copied to the window on every paint, so the window never shows a
// half-drawn or cleared background.

#include <windows.h>

#include "Background.h"

class BackgroundPainter {
public:
    BackgroundPainter() = default;
    ~BackgroundPainter() { Reset(); }
    BackgroundPainter(const BackgroundPainter&) = delete;
    BackgroundPainter& operator=(const BackgroundPainter&) = delete;

    // Renders `settings` at `width` x `height` into a new bitmap compatible
    // with `dc` and keeps it in place of the one before.  A size of zero or
    // a bitmap the system refuses leaves no bitmap (nothing is copied).  The
    // bitmap kept is used again when the size and settings are those it was
    // rendered with (a maximised window hears its size twice as it shows).
    void Paint(HDC dc, int width, int height, const BackgroundSettings& settings);
    // Copies the kept bitmap to `dc` at (0, 0), its full size.
    void Copy(HDC dc) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Reset();

    HBITMAP bitmap_ = nullptr;
    BackgroundSettings settings_;  // what the kept bitmap shows
    int width_ = 0;
    int height_ = 0;
};
