#include <iostream>

#include "SetupCheck.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The report is UTF-8; let a console show it as such.
    SetConsoleOutputCP(CP_UTF8);
#endif
    return setupcheck::RunSetupCheck(argc, argv, std::cout, std::cerr);
}
