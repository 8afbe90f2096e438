#pragma once
// The base of setup.exe's own windows (the main window and the splash):
// one C++ object per window, handed over as the creation parameter and kept
// in the window's user-data slot, with one window procedure shared by both
// window classes that forwards to the virtual OnXxx members.
//
// No exception crosses the system's callback: the window procedure catches
// it, keeps the first one, and asks the message loop to end (which also
// ends any modal loop running at the time); RunMessageLoop throws it again.

#include <windows.h>

#include <string>

class WindowObject {
public:
    WindowObject() = default;
    // Kills the object's timer, if any, and destroys its window if it still
    // exists.
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    HWND Window() const { return hwnd_; }

    // The procedure of every window class whose windows are WindowObjects;
    // CreateWindowExA gets the object as its creation parameter.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // WM_CREATE: true accepts the window, false makes its creation fail.
    virtual bool OnCreate() { return true; }
    // WM_DESTROY, after the user-data slot was cleared.  The base forgets
    // the window handle; overrides call it.
    virtual void OnDestroy() { hwnd_ = nullptr; }
    virtual void OnSize(int /*width*/, int /*height*/) {}
    // WM_ERASEBKGND; the message always counts as handled.
    virtual void OnEraseBackground(HDC /*dc*/) {}
    virtual void OnPaint() {}
    // WM_COMMAND's identifier, or the number of any message from WM_USER
    // up (their parameters are dropped): the SetupCommand values.
    virtual void OnCommand(unsigned /*command*/) {}
    virtual void OnNotify(WPARAM /*wParam*/, LPARAM /*lParam*/) {}
    virtual void OnTimer() {}

    // Starts the object's one timer (id 1) or replaces it.
    bool StartTimer(unsigned milliseconds);
    void StopTimer();

    HWND hwnd_ = nullptr;

private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    UINT_PTR timer_ = 0;
};

// Registers `windowClass`.  Throws WinException("RegisterClassEx") with the
// system's error code when the system refuses.
void RegisterWindowClass(const WNDCLASSEXA& windowClass);

// Gets and dispatches the thread's messages until WM_QUIT: its wParam, or
// -1 when getting a message fails.  Throws the first exception that a
// window procedure caught meanwhile.
int RunMessageLoop();

// Throws the exception a window procedure caught, if any, and forgets it.
// For callers that ran a modal loop of their own.
void RethrowWindowException();
