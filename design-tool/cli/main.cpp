#include <exception>
#include <iostream>

#include "Cli.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // The designer writes UTF-8 ("°C"); let a console show it as such.
  SetConsoleOutputCP(CP_UTF8);
#endif
  // Whatever slips past the commands' own checks ends with a message and a
  // status of its own rather than an abort.
  try {
    return zentrik::RunCli(argc, argv, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "zentrik: " << e.what() << "\n";
    return zentrik::kExitInternal;
  }
}
