#pragma once
// The whole run of setup.exe, from its first step to its exit code: 0
// after a normal end or a refused reinstall, -1 after a reported failure or
// a failing message loop.  Every failure ends in one message box here.

#include <windows.h>

#include <string>
#include <vector>

// `arguments` are the command-line arguments after the program name.
int SetupMain(HINSTANCE instance, const std::vector<std::string>& arguments);
