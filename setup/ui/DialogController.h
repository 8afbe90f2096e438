#pragma once
// The dialog framework every page and the exit confirmation use.  A
// DialogFactory, living on the stack of whoever runs the dialog, arrives as
// the dialog's initialisation parameter and creates the page's
// DialogController for the new dialog window; the controller lives in the
// dialog's user-data slot until the dialog is destroyed, and the one
// dialog procedure forwards to its virtual operations.  No exception
// crosses the dialog procedure: the first one ends the dialog and is thrown
// again once the modal call has returned.

#include <windows.h>

#include <exception>
#include <memory>

class SetupContext;

class DialogController {
public:
    DialogController(SetupContext& context, HWND dialog) : context_(context), dialog_(dialog) {}
    virtual ~DialogController() = default;
    DialogController(const DialogController&) = delete;
    DialogController& operator=(const DialogController&) = delete;

    // WM_INITDIALOG: true lets the system give the focus to the first
    // control; false when the controller has set the focus itself.
    virtual bool OnInitDialog(HWND dialog) = 0;
    // WM_COMMAND (control or command id, notification code), and every
    // message from WM_USER up with its wParam split the same way.  True
    // when handled.
    virtual bool OnCommand(HWND dialog, int id, int code) = 0;
    virtual bool OnNotify(HWND /*dialog*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }
    // WM_DESTROY, before the controller is deleted; the controls still exist.
    virtual void OnDestroy(HWND /*dialog*/) {}
    virtual void OnTimer(HWND /*dialog*/, UINT_PTR /*timerId*/) {}

protected:
    SetupContext& Context() { return context_; }
    HWND Dialog() const { return dialog_; }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    // Ends the modal dialog with `result` (a SetupCommand).
    void End(INT_PTR result) { EndDialog(dialog_, result); }

private:
    SetupContext& context_;
    HWND dialog_;
};

class DialogFactory {
public:
    explicit DialogFactory(SetupContext& context) : context_(context) {}
    virtual ~DialogFactory() = default;
    DialogFactory(const DialogFactory&) = delete;
    DialogFactory& operator=(const DialogFactory&) = delete;

    virtual std::unique_ptr<DialogController> Create(HWND dialog) = 0;
    SetupContext& Context() { return context_; }

    // The first exception a dialog of this factory caught; the dialog runner
    // throws it again.
    std::exception_ptr failure;

private:
    SetupContext& context_;
};

// The factory of one kind of page: makes a Controller(context, dialog).
template <class Controller>
class PageFactory : public DialogFactory {
public:
    using DialogFactory::DialogFactory;
    std::unique_ptr<DialogController> Create(HWND dialog) override {
        return std::make_unique<Controller>(Context(), dialog);
    }
};

// Runs the dialog of template `templateId` from this program's resources
// modally, owned by `owner`, with `factory` making its controller.  Returns
// the dialog's end result, or -1 when the dialog could not be created.  An
// exception caught inside the dialog is thrown again here, after the dialog
// has closed.
INT_PTR RunDialog(int templateId, HWND owner, DialogFactory& factory);
