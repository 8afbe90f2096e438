// A stand-in for a BeforeUninstall program: waits until the file named by
// its command line exists (at most a minute), so a test can look at the
// uninstaller's progress window while it waits.  Exits 0 when the file
// came, 1 otherwise.  A GUI program, so no console window opens for it.
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 2) return 1;
    for (int waited = 0; waited < 60000; waited += 50) {
        if (GetFileAttributesA(__argv[1]) != INVALID_FILE_ATTRIBUTES) return 0;
        Sleep(50);
    }
    return 1;
}
