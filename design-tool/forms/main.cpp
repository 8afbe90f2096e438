// Zentrik.exe: the design tool's entry.
#include <windows.h>
#include <ole2.h>

#include <exception>

#include "App.h"
#include "Contacts.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The report viewer embeds the web browser control, which needs OLE.
  HRESULT ole = OleInitialize(nullptr);
  try {
    int status;
    {
      zentrik::forms::App app;
      status = app.Run();
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return status;
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), zentrik::ApplicationTitle, MB_OK | MB_ICONSTOP);
  } catch (...) {
    MessageBoxA(nullptr, "An unexpected error ended the program.", zentrik::ApplicationTitle, MB_OK | MB_ICONSTOP);
  }
  return 1;
}
