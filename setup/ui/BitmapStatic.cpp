/*
 * Subclasses a static control so that, once a picture file loads with a non-zero size, the control
 * paints that picture instead of its own content. Attach stores the object in the control's
 * user-data slot and swaps in WindowProc, keeping the previous procedure. WindowProc finds the
 * object through that slot and handles only WM_PAINT, passing everything else on. Detach puts back
 * the procedure and clears the slot.
 */
#include "BitmapStatic.h"

void BitmapStatic::Attach(HWND control, const std::string& path) {
    // Detach comes first, so attaching again hands back any earlier control before taking the new
    // one.
    Detach();
    if (!control) return;
    control_ = control;
    if (!path.empty() && SUCCEEDED(picture_.Load(path))) {
        HDC dc = GetDC(control);
        const SIZE size = picture_.PixelSize(dc);
        ReleaseDC(control, dc);
        showsPicture_ = size.cx > 0 && size.cy > 0;
    }
    // The object in the control's user-data slot also tells the page's
    // dialog procedure to let the control choose its own colours.
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The user data is set before the procedure is swapped, so the first message WindowProc
    // receives already finds the object.
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BitmapStatic::WindowProc)));
}

void BitmapStatic::Detach() {
    if (!control_) return;
    // A control that was already destroyed has nothing to restore, but the object's state is still
    // cleared.
    if (IsWindow(control_)) {
        SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        SetWindowLongPtrA(control_, GWLP_USERDATA, 0);
    }
    control_ = nullptr;
    previous_ = nullptr;
    picture_.Reset();
    showsPicture_ = false;
}

LRESULT CALLBACK BitmapStatic::WindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<BitmapStatic*>(GetWindowLongPtrA(control, GWLP_USERDATA));
    // With the slot cleared, the saved procedure cannot be reached, so the default procedure
    // handles the message.
    if (!self) return DefWindowProcA(control, message, wParam, lParam);
    if (message == WM_PAINT && self->showsPicture_) {
        self->Paint();
        return 0;
    }
    return CallWindowProcA(self->previous_, control, message, wParam, lParam);
}

// Draws the picture at its own pixel size from the top-left corner. BeginPaint and EndPaint
// validate the update region, so WM_PAINT is not sent again for the same region.
void BitmapStatic::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control_, &paint);
    const SIZE size = picture_.PixelSize(dc);
    const RECT where{0, 0, size.cx, size.cy};
    picture_.Draw(dc, where);
    EndPaint(control_, &paint);
}
