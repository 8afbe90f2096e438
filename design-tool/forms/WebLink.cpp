#include "WebLink.h"

#include <shellapi.h>

#include "App.h"
#include "Contacts.h"

namespace zentrik::forms {

namespace {

constexpr char kProbeName[] = "x27z42j.html";

void Tell(HWND owner, const std::string& text) { MessageBoxA(owner, text.c_str(), ApplicationTitle, MB_OK); }

}  // namespace

void OpenMakerWebSite(HWND owner, const std::string& tempFolder) {
  const std::string probe = tempFolder + "\\" + kProbeName;

  // An empty file with the extension shows which program the system would
  // open a page with.
  HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD failure = GetLastError();
    DeleteFileA(probe.c_str());  // in case it exists after all
    Tell(owner, "An error has occured, please report this to you lowly programmer\r\nError Number: " +
                    std::to_string(failure) + "\r\nError description: " + SystemErrorText(failure));
    return;
  }
  CloseHandle(file);

  // The system writes up to MAX_PATH characters here, whatever size it is told.
  char program[MAX_PATH + 1] = "";
  INT_PTR found = reinterpret_cast<INT_PTR>(FindExecutableA(kProbeName, tempFolder.c_str(), program));
  DeleteFileA(probe.c_str());

  if (found < 0) return;
  if (found == 0) {
    Tell(owner, "Sorry out of memory, please close some programs and try again.");
  } else if (found <= 30) {
    Tell(owner, "Error Number: " + std::to_string(found));
  } else if (found == SE_ERR_NOASSOC) {
    Tell(owner, "Unable to find Web Browser.");
  } else {
    INT_PTR started = reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "Open", MakerWebSite, "", "", SW_SHOWNORMAL));
    if (started <= 31) Tell(owner, "Unable to launch Web Browser.");
  }
}

}  // namespace zentrik::forms
