// setup.exe: the installer a user runs.  Everything happens in SetupMain.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SetupEntry.h"

// The C++ library's default answer to an uncaught exception prints the
// exception's type name, and to name the type it links a whole symbol
// demangler (about a tenth of the program).  setup.exe catches everything
// in SetupMain and has no console to print to: end at once instead.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The C runtime's split of the command line, without the program name.
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    return SetupMain(instance, arguments);
}
