// Installs file records with FileAction on the real system, as the
// installer does on the system it runs on, for the tests that run it under
// a version override (Windows 98 for the WinInit.ini path):
//   file_action_probe RESULT SETUPDIR RECORD...
// Reads setup.zip from its current folder and writes to RESULT the line
// "version <platform>.<major>.<minor> restart <0|1>" CR LF.  Exit status 0;
// 1 for a bad command line, 2 when setup.zip cannot be opened.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Exceptions.h"
#include "FileAction.h"
#include "InstallLog.h"
#include "ProgressDisplay.h"
#include "Win32SystemCalls.h"
#include "WindowsVersion.h"

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    char windowsFolder[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;

    const WindowsVersion version = WindowsVersion::Read();
    Win32SystemCalls system;
    NoProgressDisplay progress;
    InstallLog log("", "setup.log", true);
    bool restart = false;
    try {
        FileAction action(log, progress, system, {argv[2], windowsFolder, version});
        for (int i = 3; i < argc; ++i) action.Apply(argv[i]);
        restart = action.RestartRequired();
    } catch (const FileException&) {
        return 2;
    }
    std::FILE* result = std::fopen(argv[1], "wb");
    if (!result) return 1;
    std::fprintf(result, "version %u.%u.%u restart %d\r\n", static_cast<unsigned>(version.platform),
                 static_cast<unsigned>(version.major), static_cast<unsigned>(version.minor), restart ? 1 : 0);
    return std::fclose(result) == 0 ? 0 : 1;
}
