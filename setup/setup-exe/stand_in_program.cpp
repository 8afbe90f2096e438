// A stand-in for the programs setup.exe starts (the earlier installation's
// uninstaller, the installed application): appends one line to ran.txt
// beside itself, "<current directory>|<command line>", and ends.  Tests read
// the file to see that it ran, with what, and where.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log = path;
    log = log.substr(0, log.rfind('\\') + 1) + "ran.txt";
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, directory);
    if (std::FILE* file = std::fopen(log.c_str(), "ab")) {
        std::fprintf(file, "%s|%s\r\n", directory, GetCommandLineA());
        std::fclose(file);
    }
    return 0;
}
