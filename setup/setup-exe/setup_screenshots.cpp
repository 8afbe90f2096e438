// setup_screenshots OUTDIR: runs setup.exe over Zentrik's own setup folder
// (as an imitation run, so nothing is installed) and saves what a user meets as OUTDIR\<name>.bmp: the reinstall question,
// the splash, the background with the first page over it, and every page
// up to the end.  Needs an X display for Wine.
#include <cctype>
#include <cstdio>
#include <string>

#include "SetupScenario.h"

using namespace guidriver;

namespace {

std::string outDir;
int failures = 0;

void Fail(const std::string& what) {
    std::fprintf(stderr, "setup_screenshots: %s\n", what.c_str());
    ++failures;
}

void Shoot(HWND window, const std::string& name) {
    WaitUntil([] { return false; }, 400);  // let it come to the front and paint
    const std::string path = outDir + "\\" + name + ".bmp";
    if (SaveScreenshot(window, path)) {
        std::printf("%s\n", path.c_str());
    } else if (window && !IsWindowVisible(window)) {
        // The process page of a short run may be gone before its picture.
        std::printf("%s: gone before its picture was taken\n", name.c_str());
    } else {
        Fail("could not save " + path);
    }
}

const char kEarlierKey[] = "SOFTWARE\\Orlenta\\Zentrik";

// Marks an earlier installation for the reinstall question, for the life
// of the object.
struct EarlierInstallation {
    EarlierInstallation() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEarlierKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            const char value[] = "C:\\Program Files\\Orlenta\\Zentrik";
            RegSetValueExA(key, "qndAppDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
            RegCloseKey(key);
        }
    }
    ~EarlierInstallation() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kEarlierKey); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: setup_screenshots OUTDIR\n");
        return 64;
    }
    if (!HaveDisplay()) {
        std::fprintf(stderr, "setup_screenshots: no X display for Wine (DISPLAY is not set)\n");
        return 1;
    }
    outDir = argv[1];
    CreateDirectoryA(outDir.c_str(), nullptr);

    SetupScenario scenario;
    scenario.Omit("Setup.ini");
    scenario.Omit("English.dat");
    for (const char* name : {"Setup.ini", "English.dat", "Deutsch.dat", "splash.bmp", "License.rtf", "Readme.txt"}) {
        CopyFileA((WindowsPath(ZENTRIK_SETUP_FOLDER) + "\\" + name).c_str(), scenario.File(name).c_str(), FALSE);
    }
    const EarlierInstallation earlier;
    // An imitation run: the pages all show, but nothing lands in the prefix.
    if (!scenario.Start("-i")) {
        Fail("setup.exe did not start");
        return 1;
    }

    if (HWND question = WaitForWindow(scenario.Program(), "Zentrik Setup")) {
        Shoot(question, "reinstall");
        Click(Control(question, 1060));  // No: install over it
        WaitForWindowGone(question);
    } else {
        Fail("no reinstall question: " + DescribeWindows(scenario.Program()));
    }

    HWND splash = nullptr;
    if (WaitUntil([&] { return (splash = FindWindowA("DIVedizSplash", nullptr)) && IsWindowVisible(splash); })) {
        Shoot(splash, "splash");
    } else {
        Fail("no splash");
    }

    for (int n = 1; n <= 12; ++n) {
        HWND page = WaitForPage(scenario.Program(), 10000);
        if (!page) break;
        if (n == 1) Shoot(nullptr, "background");
        char title[128] = "";
        GetWindowTextA(page, title, sizeof title);
        std::string name = "page-" + std::to_string(n) + "-";
        for (const char* c = title; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
        Shoot(page, name);
        // On: the default button, else Next, else the license page's Yes.
        const LRESULT id = SendMessageA(page, DM_GETDEFID, 0, 0);
        HWND button = HIWORD(id) == DC_HASDEFID ? Control(page, LOWORD(id)) : nullptr;
        for (int on : {1003, IDYES}) {
            if (!button) button = Control(page, on);
        }
        if (button) Click(button);
        WaitForWindowGone(page, 60000);
    }
    if (scenario.ExitCode(20000) == STILL_ACTIVE) Fail("setup.exe did not end: " + DescribeWindows(scenario.Program()));
    return failures == 0 ? 0 : 1;
}
