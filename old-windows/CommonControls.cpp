#include "CommonControls.h"

#include <commctrl.h>

bool LoadCommonControls(bool extended, DWORD classes) {
    static HMODULE library = nullptr;
    if (library) return true;
    library = LoadLibraryA("comctl32.dll");
    if (!library) return false;
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    using Init = void(WINAPI*)();
    if (extended) {
        if (auto initEx = reinterpret_cast<InitEx>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")))) {
            INITCOMMONCONTROLSEX controls{};
            controls.dwSize = sizeof controls;
            controls.dwICC = classes;
            initEx(&controls);
            return true;
        }
    }
    if (auto init = reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControls")))) init();
    return true;
}
