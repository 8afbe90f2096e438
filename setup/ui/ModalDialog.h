#pragma once
// A modal dialog from one of the program's templates, as one C++ object:
// the object arrives as the dialog's initialisation parameter, lives in its
// user-data slot, and the one dialog procedure here forwards to the virtual
// members.  An exception thrown by a member ends the dialog and is thrown
// again by Run, after the modal loop, never across the system's callback.

#include <windows.h>

#include <exception>

class ModalDialog {
public:
    virtual ~ModalDialog() = default;

    // Runs the dialog `templateId` modally and returns what it ended with;
    // -1 when the dialog could not be created.  `owner` may be null.
    INT_PTR Run(HINSTANCE instance, int templateId, HWND owner);

protected:
    ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // True lets the system set the focus.
    virtual bool OnInitDialog() { return true; }
    // A control's or the keyboard's command; true when handled.
    virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }

    void End(INT_PTR result) { EndDialog(hwnd_, result); }
    HWND Dialog() const { return hwnd_; }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    std::exception_ptr failure_;
};
