// Stands in for a web browser in the GUI tests: appends the command line it
// was started with, and a line end, to the file beside it named like it with
// ".log" for ".exe", and ends at once.
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH + 8] = "";
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length < 4 || length >= MAX_PATH) return 1;
  std::strcpy(path + length - 4, ".log");
  HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (log == INVALID_HANDLE_VALUE) return 1;
  const char* commandLine = GetCommandLineA();
  DWORD written = 0;
  bool ok = WriteFile(log, commandLine, static_cast<DWORD>(std::strlen(commandLine)), &written, nullptr) &&
            WriteFile(log, "\r\n", 2, &written, nullptr);
  CloseHandle(log);
  return ok ? 0 : 1;
}
