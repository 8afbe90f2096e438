// setup.exe: the installer a user runs.  Everything happens in SetupMain.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SetupEntry.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The C runtime's split of the command line, without the program name.
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    return SetupMain(instance, arguments);
}
