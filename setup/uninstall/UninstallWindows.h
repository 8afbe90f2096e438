#pragma once
// uninstall.exe's windows: the question, the progress of the removal and
// the end message, each a dialog of this program's resources whose texts
// come from setup.log (UninstallTexts); and the built-in message for a log
// that cannot be read.

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "UninstallTexts.h"

// What every window of the uninstaller does alike: one object per dialog,
// in the dialog's user-data slot, to which the one dialog procedure
// forwards.  No exception crosses the procedure: the first one ends the
// dialog and is thrown again once the modal call or the loop has returned.
// Each window grows where its texts need more room and stands in the middle
// of the desktop.
class UninstallDialog {
public:
    virtual ~UninstallDialog();
    UninstallDialog(const UninstallDialog&) = delete;
    UninstallDialog& operator=(const UninstallDialog&) = delete;

protected:
    UninstallDialog() = default;

    // Runs the dialog of `templateId` modally without owner; its end result,
    // or -1 when it cannot be created.
    INT_PTR RunModal(int templateId);
    // Creates the dialog of `templateId` without owner and shows it; false
    // when it cannot be created.
    bool CreateModeless(int templateId);
    // Throws the exception a message handler caught, if any.
    void RethrowFailure();

    // WM_INITDIALOG, after the dialog exists: true lets the system set the
    // focus.  The dialog is centred afterwards.
    virtual bool OnInit() = 0;
    // WM_COMMAND from a control or the dialog manager (IDCANCEL for Escape
    // and the close box).  True when handled.
    virtual bool OnCommand(int /*id*/) { return false; }
    // Messages from WM_APP up.  True when handled.
    virtual bool OnAppMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }

    HWND Dialog() const { return dialog_; }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    void SetItemText(int id, const std::string& text);
    // The system's icon `icon` (IDI_QUESTION and the like) in an icon control.
    void SetIcon(int id, LPCSTR icon);
    // Makes a text control as high as its text needs at its width (never
    // lower than the template made it); what lies below moves down and the
    // dialog grows by as much.
    void FitTextHeight(int id);
    // Hides a control and closes the gap: what lies below moves up by the
    // control's height and the space after it, and the dialog shrinks.
    void RemoveControl(int id);

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Moves every control whose top lies at or below `y` (dialog client
    // pixels) by `delta` and changes the dialog's height by as much.
    void ShiftBelow(int y, int delta);

    HWND dialog_ = nullptr;
    bool modal_ = false;
    std::exception_ptr failure_;
};

// The question before anything is removed: true for Yes, false for No,
// Escape or the close box.
bool AskConfirmation(const UninstallTexts& texts);

// The window shown while the removal runs on another thread, which posts
// the messages below to Window().
class ProgressWindow : public UninstallDialog {
public:
    static constexpr UINT kStatusMessage = WM_APP + 1;  // wParam: the UninstallText to show
    static constexpr UINT kStepMessage = WM_APP + 2;    // one more item handled
    static constexpr UINT kDoneMessage = WM_APP + 3;    // the work has ended

    // `steps`: the number of kStepMessage to come.
    ProgressWindow(const UninstallTexts& texts, int steps) : texts_(texts), steps_(steps) {}
    ~ProgressWindow() override;

    // Creates and shows the window; false when it cannot be created.
    bool Create();
    HWND Window() const { return Dialog(); }
    // Handles this thread's messages until kDoneMessage has arrived.
    void RunUntilDone();

private:
    bool OnInit() override;
    bool OnAppMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const UninstallTexts& texts_;
    int steps_;
    bool done_ = false;
};

// The end window: the end message, the list of what stayed (when anything
// did) in a read-only box the user can copy from, and Close.
void ShowEndMessage(const UninstallTexts& texts, const std::vector<std::string>& stayed, bool atRestart);

// The built-in English message box for a setup.log that is missing or
// cannot be read.
void ShowNoLogMessage(const std::string& logPath);
