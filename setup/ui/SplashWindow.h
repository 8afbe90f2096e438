#pragma once
// The splash: a picture in a borderless pop-up with a modal frame, centred
// on the screen, owned by the main window.  The main window decides how
// long it shows.

#include <string>

#include "Picture.h"
#include "WindowObject.h"

class SplashWindow : public WindowObject {
public:
    static constexpr char kClassName[] = "DIVedizSplash";

    // Registers the splash class (once per process).  Throws WinException
    // as RegisterWindowClass does.
    static void RegisterClass(HINSTANCE instance);

    // Loads the picture at `path` and, when it loads, creates the window at
    // the picture's pixel size, centred on the screen, and shows it without
    // taking the activation.  False (no window) when the picture does not
    // load or the window cannot be made.
    bool Show(HWND owner, const std::string& path, HINSTANCE instance);
    void Hide();

protected:
    void OnPaint() override;

private:
    Picture picture_;
};
