#pragma once
// The process-wide values of setup.exe, set once by the entry and read
// everywhere in its user interface.

#include <windows.h>

class SetupContext;

namespace app {

// The program's module instance: dialogs, icons and window classes.
HINSTANCE Instance();
void SetInstance(HINSTANCE instance);

// The one settings object.  Published by the entry once the command line
// is applied, withdrawn before the context is destroyed; calling Context()
// outside that span is a programming error.
SetupContext& Context();
bool HasContext();
void SetContext(SetupContext* context);

}  // namespace app
