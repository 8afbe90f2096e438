#include "DialogController.h"

#include <utility>

namespace {

DialogController* ControllerOf(HWND dialog) {
    return reinterpret_cast<DialogController*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

// Keeps the first exception for the runner and ends the dialog, so that the
// modal call returns and the runner can throw it.  Later ones add nothing:
// they are most likely the first one's consequences.
void Park(DialogFactory& factory, HWND dialog) {
    if (!factory.failure) factory.failure = std::current_exception();
    EndDialog(dialog, -1);
}

// The dialog manager's own messages above WM_USER: they carry a button id in
// wParam (DM_SETDEFID) and must never read as a click on that button.
bool IsDialogManagerMessage(UINT message) { return message >= DM_GETDEFID && message <= DM_REPOSITION; }

// Owner-drawn controls draw and measure themselves: the item structure's
// control id names the one to ask.
template <class ItemStruct>
INT_PTR ForwardToItem(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const ItemStruct*>(lParam);
    if (!item) return FALSE;
    HWND control = GetDlgItem(dialog, static_cast<int>(item->CtlID));
    return control ? static_cast<INT_PTR>(SendMessageA(control, message, wParam, lParam)) : FALSE;
}

// The factory of the dialog being created, and of each dialog after that,
// for parking exceptions: kept in a window property, since the user-data
// slot holds the controller.
constexpr char kFactoryProperty[] = "SetupDialogFactory";

DialogFactory* FactoryOf(HWND dialog) { return static_cast<DialogFactory*>(GetPropA(dialog, kFactoryProperty)); }

INT_PTR Dispatch(DialogController& controller, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return controller.OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
        return controller.OnNotify(dialog, wParam, lParam) ? TRUE : FALSE;
    case WM_TIMER:
        controller.OnTimer(dialog, static_cast<UINT_PTR>(wParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // A subclassed static keeps its own object in its user-data slot and
        // chooses its colours itself.
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control && GetWindowLongPtrA(control, GWLP_USERDATA) != 0) {
            return static_cast<INT_PTR>(SendMessageA(control, message, wParam, lParam));
        }
        return FALSE;
    }
    }
    if (message >= WM_USER && !IsDialogManagerMessage(message)) {
        return controller.OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        DialogFactory& factory = *reinterpret_cast<DialogFactory*>(lParam);
        SetPropA(dialog, kFactoryProperty, &factory);
        try {
            DialogController* controller = factory.Create(dialog).release();
            SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
            return controller->OnInitDialog(dialog) ? TRUE : FALSE;
        } catch (...) {
            Park(factory, dialog);
            return FALSE;
        }
    }
    case WM_DRAWITEM:
        return ForwardToItem<DRAWITEMSTRUCT>(dialog, message, wParam, lParam);
    case WM_MEASUREITEM:
        return ForwardToItem<MEASUREITEMSTRUCT>(dialog, message, wParam, lParam);
    case WM_DESTROY: {
        DialogController* controller = ControllerOf(dialog);
        DialogFactory* factory = FactoryOf(dialog);
        RemovePropA(dialog, kFactoryProperty);
        if (!controller) return FALSE;
        try {
            controller->OnDestroy(dialog);
        } catch (...) {
            if (factory && !factory->failure) factory->failure = std::current_exception();
        }
        delete controller;
        SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
        return TRUE;
    }
    }

    DialogController* controller = ControllerOf(dialog);
    if (!controller) return FALSE;
    try {
        return Dispatch(*controller, dialog, message, wParam, lParam);
    } catch (...) {
        if (DialogFactory* factory = FactoryOf(dialog)) Park(*factory, dialog);
        return TRUE;
    }
}

}  // namespace

INT_PTR RunDialog(int templateId, HWND owner, DialogFactory& factory) {
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner,
                                           DialogProcedure, reinterpret_cast<LPARAM>(&factory));
    if (factory.failure) std::rethrow_exception(std::exchange(factory.failure, nullptr));
    return result;
}
