#pragma once
// The common controls library is loaded when the first window that uses
// its controls is about to show, not imported.  Loading it registers its
// window classes and, under Wine, connects to the display and loads the
// visual styles: about 25 ms of every start, and most of the start of a run
// that shows no window at all (a silent removal, the uninstaller's copy).

#include <windows.h>

// Loads the library (once per process; the first call decides how) and
// registers its classes: InitCommonControlsEx with `classes` when
// `extended` is asked for and the library has it, InitCommonControls
// otherwise (the first common controls of Windows 95 have only that).  False
// when the library cannot be loaded; a dialog that needs its controls then
// fails to be made, as it would have without the library.
bool LoadCommonControls(bool extended, DWORD classes);
