#include "WindowObject.h"

#include <exception>
#include <utility>

#include "Exceptions.h"

namespace {

// The first exception caught in a window procedure, until the loop throws it.
std::exception_ptr& PendingException() {
    static std::exception_ptr pending;
    return pending;
}

WindowObject* ObjectOf(HWND window) {
    return reinterpret_cast<WindowObject*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace

WindowObject::~WindowObject() {
    StopTimer();
    if (hwnd_ && IsWindow(hwnd_)) {
        // The window must no longer reach this object while it goes.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
}

bool WindowObject::StartTimer(unsigned milliseconds) {
    if (!hwnd_) return false;
    timer_ = SetTimer(hwnd_, 1, milliseconds, nullptr);
    return timer_ != 0;
}

void WindowObject::StopTimer() {
    if (timer_ && hwnd_) KillTimer(hwnd_, timer_);
    timer_ = 0;
}

LRESULT CALLBACK WindowObject::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_CREATE) {
            auto* object = static_cast<WindowObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
            object->hwnd_ = window;
            if (!object->OnCreate()) {
                object->hwnd_ = nullptr;
                return -1;
            }
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
            return 0;
        }
        if (WindowObject* object = ObjectOf(window)) return object->Dispatch(message, wParam, lParam);
    } catch (...) {
        if (!PendingException()) PendingException() = std::current_exception();
        PostQuitMessage(0);
        if (message == WM_CREATE) {
            // The window is not made after all: the object must not keep it.
            static_cast<WindowObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams)->hwnd_ = nullptr;
            return -1;
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT WindowObject::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        OnDestroy();
        return 0;
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: OnEraseBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_NOTIFY: OnNotify(wParam, lParam); return 0;
    case WM_TIMER: OnTimer(); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    }
    if (message >= WM_USER) {
        OnCommand(message);
        return 0;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void RegisterWindowClass(const WNDCLASSEXA& windowClass) {
    if (!RegisterClassExA(&windowClass)) throw WinException("RegisterClassEx");
}

int RunMessageLoop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) break;
        if (got == -1) return -1;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    RethrowWindowException();
    return static_cast<int>(message.wParam);
}

void RethrowWindowException() {
    if (std::exception_ptr pending = std::exchange(PendingException(), nullptr)) std::rethrow_exception(pending);
}
