#include "PageController.h"

#include "Pages.h"
#include "SetupContext.h"
#include "Window.h"

namespace {

// Edit boxes are read into a buffer of this size, as they always were: a
// longer entry is cut to its first 511 characters.
constexpr int kItemTextBuffer = 512;

// The picture control's place in every template that has one, in dialog
// units.  The wizard picture fills it exactly in the template's font; a
// static control sizes itself to its bitmap, so where the font is smaller
// the picture would run into the line above the buttons.
constexpr RECT kPictureRect{10, 10, 10 + 80, 10 + 160};

void KeepPictureInPlace(HWND dialog, HWND picture) {
    if (!picture) return;
    RECT place = kPictureRect;
    MapDialogRect(dialog, &place);
    SetWindowPos(picture, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void ApplyTexts(SetupContext& context, HWND dialog, const TextTable& texts) {
    win::SetText(dialog, context.GetVariable(texts.title));
    for (const ControlText& control : texts) {
        win::SetText(GetDlgItem(dialog, control.id), context.GetVariable(control.variable));
    }
}

bool PageController::OnInitDialog(HWND dialog) {
    KeepPictureInPlace(dialog, Item(IDC_PICTURE));
    picture_.Attach(Item(IDC_PICTURE), Variable("CustomDlgBitmap_Pathname"));
    ApplyTexts(Context(), dialog, texts_);
    const bool result = Fill();
    win::CenterOnDesktop(dialog);
    return result;
}

bool PageController::OnCommand(HWND /*dialog*/, int id, int /*code*/) {
    switch (id) {
    case IDC_BACK: OnBack(); return true;
    case IDC_NEXT: OnNext(); return true;
    case kCancelId: ConfirmExit(); return true;
    }
    return false;
}

void PageController::OnDestroy(HWND /*dialog*/) { picture_.Detach(); }

void PageController::OnBack() { End(CmdBack); }

void PageController::OnNext() { End(CmdNext); }

void PageController::ConfirmExit() {
    if (RunExitConfirmation(Dialog(), Context()) == CmdEnd) End(CmdEnd);
}

std::string PageController::Variable(const char* name) { return Context().GetVariable(name); }

void PageController::SetItemText(int id, const std::string& text) { win::SetText(Item(id), text); }

std::string PageController::ItemText(int id) const {
    char text[kItemTextBuffer] = "";
    GetDlgItemTextA(Dialog(), id, text, kItemTextBuffer);
    return text;
}

void PageController::ShowItem(int id, bool shown) { ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE); }

std::optional<std::string> PageController::SelectedListText(int listId) const {
    HWND list = Item(listId);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return std::nullopt;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

bool ExitConfirmation::OnInitDialog(HWND dialog) {
    ApplyTexts(Context(), dialog, kExitSetupTexts);
    win::CenterOnDesktop(dialog);
    return true;
}

bool ExitConfirmation::OnCommand(HWND /*dialog*/, int id, int /*code*/) {
    switch (id) {
    case IDC_BACK: End(CmdResume); return true;
    case IDC_EXIT:
    case kCancelId: End(CmdEnd); return true;
    }
    return false;
}
