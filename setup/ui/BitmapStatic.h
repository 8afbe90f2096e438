#pragma once
// The pages' picture control (1040) with the setup's own picture: the
// template shows the built-in wizard bitmap there; when the setup names a
// picture file that loads, the control paints that picture instead, at its
// natural size from its top-left corner.

#include <windows.h>

#include <string>

#include "Picture.h"

class BitmapStatic {
public:
    BitmapStatic() = default;
    ~BitmapStatic() { Detach(); }
    BitmapStatic(const BitmapStatic&) = delete;
    BitmapStatic& operator=(const BitmapStatic&) = delete;

    // Subclasses `control` (nothing when it is null) and loads the picture at
    // `path`.  An empty path, a picture that does not load or one without
    // width or height leaves the control's own painting in place.
    void Attach(HWND control, const std::string& path);
    // Gives the control its own window procedure and user data back; the
    // owning page calls it while the control still exists.  Later calls do
    // nothing.
    void Detach();

    // Whether the control paints the setup's picture.
    bool ShowsPicture() const { return showsPicture_; }

private:
    static LRESULT CALLBACK WindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND control_ = nullptr;
    WNDPROC previous_ = nullptr;
    Picture picture_;
    bool showsPicture_ = false;
};
