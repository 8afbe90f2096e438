// The maker's web site in the system's default web browser.
#pragma once

#include <windows.h>

#include <string>

namespace zentrik::forms {

// Finds the program that opens .html files (through a probe file in
// `tempFolder`) and starts it with MakerWebSite; every failure is told in
// a message box owned by `owner`.  Leaves no probe file behind.
void OpenMakerWebSite(HWND owner, const std::string& tempFolder);

}  // namespace zentrik::forms
