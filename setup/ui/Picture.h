#pragma once
// A picture file loaded through the system's picture loader (any format it
// takes: BMP, GIF, JPEG, ICO and more), shown by the splash window and by
// the pages' custom picture.

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>

class Picture {
public:
    Picture() = default;
    ~Picture() { Reset(); }
    Picture(Picture&& other) noexcept : picture_(other.picture_) { other.picture_ = nullptr; }
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Reads the whole file at `path` (opened for reading, no sharing) into a
    // movable global memory block and makes the picture from a stream on it.
    // S_OK, or: the system's error as an HRESULT of the Win32 facility when
    // the file cannot be opened or sized, E_FAIL when fewer bytes were read
    // than the file holds or the loader refuses the bytes, E_OUTOFMEMORY
    // when the block cannot be had, CO_E_NOTINITIALIZED when COM cannot be
    // started on this thread (the first picture starts it: call this on the
    // window thread).  A picture loaded before is released first, also on
    // failure.
    HRESULT Load(const std::string& path);
    bool Loaded() const { return picture_ != nullptr; }

    // The natural size in pixels on `dc`'s logical pixels per inch (the
    // stored size in hundredths of millimetres times pixels per inch over
    // 2540); 0 by 0 without a picture.
    SIZE PixelSize(HDC dc) const;
    // Renders the whole picture upright into `rect`.  Nothing without one.
    void Draw(HDC dc, const RECT& rect) const;

    void Reset();

private:
    IPicture* picture_ = nullptr;
};
