#include "SplashWindow.h"

namespace {
constexpr DWORD kStyle = WS_POPUP;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
}  // namespace

void SplashWindow::RegisterClass(HINSTANCE instance) {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowObject::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
    windowClass.lpszClassName = kClassName;
    RegisterWindowClass(windowClass);
    registered = true;
}

bool SplashWindow::Show(HWND owner, const std::string& path, HINSTANCE instance) {
    if (FAILED(picture_.Load(path))) return false;

    // The picture's size on the display is the client size.
    HDC screen = CreateCompatibleDC(nullptr);
    const SIZE size = picture_.PixelSize(screen);
    DeleteDC(screen);
    RECT frame{0, 0, size.cx, size.cy};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

    if (!CreateWindowExA(kExStyle, kClassName, "", kStyle, 0, 0, width, height, owner, nullptr, instance, this)) {
        return false;
    }
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) >> 1;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) >> 1;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    return true;
}

void SplashWindow::Hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void SplashWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    const SIZE size = picture_.PixelSize(dc);
    if (size.cx > 0 && size.cy > 0) {
        const RECT rect{0, 0, size.cx, size.cy};
        picture_.Draw(dc, rect);
    }
    EndPaint(hwnd_, &paint);
}
