/*
 * Runs the uninstaller's dialogs. UninstallDialog binds each object to its window through the
 * user-data slot and forwards messages to virtual handlers. It catches their exceptions and
 * rethrows them after the modal call or the message loop, and moves controls when a text needs
 * more or less room. ConfirmationDialog and EndWindow run modally. ProgressWindow is modeless:
 * RunUntilDone steps its bar on each kStepMessage and ends on kDoneMessage, both posted by the
 * worker thread.
 */
#include "UninstallWindows.h"

#include <commctrl.h>

#include <utility>

#include "CommonControls.h"
#include "UninstallResource.h"
#include "UninstallResult.h"
#include "Window.h"

namespace {

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    // A null source maps from screen coordinates into the dialog's client area; the 2 points are
    // the rectangle's corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string TextOf(HWND control) {
    // The +1 leaves room for the terminator GetWindowTextA writes; the string is then cut to the
    // count copied.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

}  // namespace

UninstallDialog::~UninstallDialog() {
    // A modal dialog is already gone once RunModal returns. Clearing the user data first makes
    // messages sent during DestroyWindow find no object.
    if (dialog_ && !modal_) {
        SetWindowLongPtrA(dialog_, GWLP_USERDATA, 0);
        DestroyWindow(dialog_);
    }
}

INT_PTR UninstallDialog::RunModal(int templateId) {
    modal_ = true;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), nullptr,
                                           Procedure, reinterpret_cast<LPARAM>(this));
    // DialogBoxParamA returns only after the window is destroyed.
    dialog_ = nullptr;
    RethrowFailure();
    return result;
}

bool UninstallDialog::CreateModeless(int templateId) {
    modal_ = false;
    // Procedure sets dialog_ at WM_INITDIALOG, so dialog_ stays null when creation fails.
    CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), nullptr, Procedure,
                       reinterpret_cast<LPARAM>(this));
    RethrowFailure();
    if (!dialog_) return false;
    ShowWindow(dialog_, SW_SHOW);
    UpdateWindow(dialog_);
    return true;
}

void UninstallDialog::RethrowFailure() {
    // The exchange clears failure_, so a second call throws nothing.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

INT_PTR CALLBACK UninstallDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_INITDIALOG find no object and get FALSE.
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<UninstallDialog*>(lParam);
        self->dialog_ = dialog;
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    }
    auto* self = reinterpret_cast<UninstallDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!self) return FALSE;
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        // Only the first exception is kept; later ones are dropped.
        if (!self->failure_) self->failure_ = std::current_exception();
        if (self->modal_) {
            EndDialog(dialog, -1);
        } else {
            // A modeless dialog is only hidden. Its failure is thrown again by CreateModeless, or
            // after RunUntilDone's loop ends.
            ShowWindow(dialog, SW_HIDE);
        }
        return FALSE;
    }
}

INT_PTR UninstallDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const bool systemFocus = OnInit();
        win::CenterOnDesktop(dialog_);
        // TRUE lets the system set the focus.
        return systemFocus ? TRUE : FALSE;
    }
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
    }
    // WM_APP through 0xBFFF is the range for private window messages.
    if (message >= WM_APP && message <= 0xBFFF) return OnAppMessage(message, wParam, lParam) ? TRUE : FALSE;
    return FALSE;
}

void UninstallDialog::SetItemText(int id, const std::string& text) { win::SetText(Item(id), text); }

void UninstallDialog::SetIcon(int id, LPCSTR icon) {
    SendMessageA(Item(id), STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
}

void UninstallDialog::FitTextHeight(int id) {
    HWND control = Item(id);
    const RECT rect = ClientRectOf(dialog_, control);
    const std::string text = TextOf(control);
    // The width stays fixed and the height starts at 0; DT_CALCRECT sets bottom to the height the
    // text needs.
    RECT needed = {0, 0, rect.right - rect.left, 0};
    HDC dc = GetDC(control);
    // The control's own font is selected so the measurement matches what is drawn.
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SelectObject(dc, oldFont);
    ReleaseDC(control, dc);
    const int delta = needed.bottom - (rect.bottom - rect.top);
    // A text that already fits leaves the control at its template height.
    if (delta <= 0) return;
    SetWindowPos(control, nullptr, 0, 0, rect.right - rect.left, needed.bottom, SWP_NOMOVE | SWP_NOZORDER);
    // The control's own top lies above its old bottom, so only what is below it moves.
    ShiftBelow(rect.bottom, delta);
}

void UninstallDialog::RemoveControl(int id) {
    HWND control = Item(id);
    const RECT rect = ClientRectOf(dialog_, control);
    // The space up to the next control below, so the gap goes with it.
    LONG nextTop = -1;
    // Finds the nearest top at or below the control's bottom. For a control spanning 40 to 60 with
    // the next control at 68, the shift is -(68 - 40) = -28.
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG top = ClientRectOf(dialog_, child).top;
        if (child != control && top >= rect.bottom && (nextTop < 0 || top < nextTop)) nextTop = top;
    }
    ShowWindow(control, SW_HIDE);
    // With nothing below, the control is only hidden and the dialog keeps its size.
    if (nextTop >= 0) ShiftBelow(rect.bottom, -(nextTop - rect.top));
}

void UninstallDialog::ShiftBelow(int y, int delta) {
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = ClientRectOf(dialog_, child);
        // The style, not IsWindowVisible: the dialog itself is not shown yet.
        if (rect.top >= y && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            SetWindowPos(child, nullptr, rect.left, rect.top + delta, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // GetWindowRect gives the outer size, to which delta is added while the position stays.
    RECT window = {};
    GetWindowRect(dialog_, &window);
    SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + delta,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// ---- The question --------------------------------------------------------

namespace {

class ConfirmationDialog : public UninstallDialog {
public:
    explicit ConfirmationDialog(const UninstallTexts& texts) : texts_(texts) {}
    // RunModal gives -1 when the dialog cannot be created, which is not IDYES, so that counts as
    // No.
    bool Ask() { return RunModal(IDD_UNINSTALL_CONFIRM) == IDYES; }

private:
    bool OnInit() override {
        SetWindowTextA(Dialog(), texts_[UninstallText::kTitle].c_str());
        SetIcon(IDC_UNINSTALL_ICON, IDI_QUESTION);
        SetItemText(IDC_UNINSTALL_TEXT, texts_[UninstallText::kConfirm]);
        SetItemText(IDYES, texts_[UninstallText::kYes]);
        SetItemText(IDNO, texts_[UninstallText::kNo]);
        FitTextHeight(IDC_UNINSTALL_TEXT);
        return true;
    }
    bool OnCommand(int id) override {
        switch (id) {
        case IDYES: EndDialog(Dialog(), IDYES); return true;
        case IDNO:
        // Escape and the close box arrive as IDCANCEL and answer No.
        case IDCANCEL: EndDialog(Dialog(), IDNO); return true;
        }
        return false;
    }

    const UninstallTexts& texts_;
};

// ---- The end ---------------------------------------------------------------

class EndWindow : public UninstallDialog {
public:
    EndWindow(const UninstallTexts& texts, const std::vector<std::string>& stayed, bool atRestart)
        : texts_(texts), stayed_(stayed), atRestart_(atRestart) {}
    void Show() { RunModal(IDD_UNINSTALL_END); }

private:
    bool OnInit() override {
        SetWindowTextA(Dialog(), texts_[UninstallText::kTitle].c_str());
        // The warning icon shows when anything stayed.
        SetIcon(IDC_UNINSTALL_ICON, stayed_.empty() ? IDI_INFORMATION : IDI_WARNING);
        SetItemText(IDC_UNINSTALL_TEXT, EndMessage(texts_, !stayed_.empty(), atRestart_));
        SetItemText(IDOK, texts_[UninstallText::kClose]);
        FitTextHeight(IDC_UNINSTALL_TEXT);
        if (stayed_.empty()) {
            // An empty list is hidden and its gap closed. This comes after FitTextHeight, so the
            // list's position is already final.
            RemoveControl(IDC_UNINSTALL_LIST);
        } else {
            SetItemText(IDC_UNINSTALL_LIST, ListText(stayed_));
        }
        // The focus goes to Close by hand, so OnInit returns false to keep the system from moving
        // it.
        SetFocus(Item(IDOK));
        return false;
    }
    bool OnCommand(int id) override {
        if (id != IDOK && id != IDCANCEL) return false;
        EndDialog(Dialog(), IDOK);
        return true;
    }

    const UninstallTexts& texts_;
    const std::vector<std::string>& stayed_;
    bool atRestart_;
};

}  // namespace

bool AskConfirmation(const UninstallTexts& texts) { return ConfirmationDialog(texts).Ask(); }

void ShowEndMessage(const UninstallTexts& texts, const std::vector<std::string>& stayed, bool atRestart) {
    EndWindow(texts, stayed, atRestart).Show();
}

void ShowNoLogMessage(const std::string& logPath) {
    const std::string text = "The list of what to remove cannot be read:\r\n\r\n" + logPath +
                             "\r\n\r\nThe file is missing or damaged, so nothing was removed.";
    // The text is built in, since the texts would come from the very log that cannot be read.
    MessageBoxA(nullptr, text.c_str(), "Uninstall", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// ---- Progress --------------------------------------------------------------

ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::Create() {
    // Its bar is the only common control the uninstaller shows.
    LoadCommonControls(false, 0);
    return CreateModeless(IDD_UNINSTALL_PROGRESS);
}

bool ProgressWindow::OnInit() {
    SetWindowTextA(Dialog(), texts_[UninstallText::kTitle].c_str());
    SetItemText(IDC_UNINSTALL_TEXT, texts_[UninstallText::kWait]);
    FitTextHeight(IDC_UNINSTALL_TEXT);
    // The range is at least 0 to 1, so a log with no items still gets a usable bar.
    SendMessageA(Item(IDC_UNINSTALL_PROGRESS), PBM_SETRANGE32, 0, steps_ > 0 ? steps_ : 1);
    SendMessageA(Item(IDC_UNINSTALL_PROGRESS), PBM_SETSTEP, 1, 0);
    return true;
}

bool ProgressWindow::OnAppMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case kStatusMessage:
        // An out-of-range wParam is ignored, which keeps the index into texts_ in bounds.
        if (wParam < kUninstallTextCount)
            SetItemText(IDC_UNINSTALL_STATUS, texts_[static_cast<UninstallText>(wParam)]);
        return true;
    case kStepMessage:
        SendMessageA(Item(IDC_UNINSTALL_PROGRESS), PBM_STEPIT, 0, 0);
        return true;
    case kDoneMessage:
        // The bar is set full even when fewer steps arrived, as after a failure.
        SendMessageA(Item(IDC_UNINSTALL_PROGRESS), PBM_SETPOS, steps_ > 0 ? steps_ : 1, 0);
        done_ = true;
        return true;
    }
    return false;
}

void ProgressWindow::RunUntilDone() {
    MSG message;
    // GetMessageA returns 0 on WM_QUIT and -1 on error, and both end the loop. done_ is set when
    // kDoneMessage is dispatched to the handler.
    while (!done_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(Dialog(), &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Rethrows a failure caught in a handler, only after the loop has ended.
    RethrowFailure();
}
