#include "ModalDialog.h"

#include <utility>

INT_PTR ModalDialog::Run(HINSTANCE instance, int templateId, HWND owner) {
    failure_ = nullptr;
    const INT_PTR result =
        DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, DialogProc, reinterpret_cast<LPARAM>(this));
    hwnd_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return result;
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ModalDialog* self = message == WM_INITDIALOG
                            ? reinterpret_cast<ModalDialog*>(lParam)
                            : reinterpret_cast<ModalDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
    if (!self) return FALSE;
    try {
        switch (message) {
        case WM_INITDIALOG:
            self->hwnd_ = dialog;
            SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
            return self->OnInitDialog() ? TRUE : FALSE;
        case WM_COMMAND:
            return self->OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        case WM_DESTROY:
            SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
            return FALSE;
        }
    } catch (...) {
        if (!self->failure_) self->failure_ = std::current_exception();
        EndDialog(dialog, -1);
        return TRUE;
    }
    return FALSE;
}
