#pragma once
// What the settings need to know about the running system, gathered in one
// place so that loading the settings is plain C++: the Windows build fills
// this from the system (ReadSystemFacts), tests fill it by hand, and
// setupcheck uses a default Windows XP installation's folders when it runs
// elsewhere.

#include <functional>
#include <map>
#include <optional>
#include <string>

// The shell folders the installer names, by their CSIDL numbers.
enum ShellFolderId : int {
    kCsidlDesktop = 0,
    kCsidlPrograms = 2,
    kCsidlStartup = 7,
    kCsidlStartMenu = 11,
    kCsidlCommonStartMenu = 22,
    kCsidlCommonPrograms = 23,
    kCsidlCommonStartup = 24,
    kCsidlCommonDesktop = 25,
    kCsidlAppData = 26,
};

// The shell folders the settings use, in the order they are read: desktop,
// programs, startup, start menu, the four common folders (start menu,
// programs, startup, desktop) and the roaming application data.
inline constexpr ShellFolderId kSettingsShellFolders[] = {
    kCsidlDesktop,         kCsidlPrograms,       kCsidlStartup,        kCsidlStartMenu,    kCsidlCommonStartMenu,
    kCsidlCommonPrograms,  kCsidlCommonStartup,  kCsidlCommonDesktop,  kCsidlAppData,
};

struct SystemFacts {
    // Full path of the installer's program file.  Its folder is SetupDir and
    // the folder Setup.ini and the language files are read from.
    std::string programFile;
    // Registry values ProgramFilesDir and CommonFilesDir of
    // HKLM\Software\Microsoft\Windows\CurrentVersion; empty when unreadable
    // (the settings then fall back to their defaults).
    std::optional<std::string> programFilesDir;
    std::optional<std::string> commonFilesDir;
    std::string windowsDir;  // no trailing backslash
    std::string systemDir;   // no trailing backslash
    // Shell folders by their CSIDL number (kSettingsShellFolders).
    // A folder the system could not name is absent and reads as "".
    std::map<int, std::string> shellFolders;
    // Names a shell folder that shellFolders lacks, when the settings first
    // need it: naming them all costs a start a few milliseconds, and most
    // runs need them only for their shortcuts.  Without a reader, or when it
    // returns nullopt, the folder reads as "".
    std::function<std::optional<std::string>(int csidl)> nameShellFolder;
    std::string tempDir;  // ends with a backslash, as the system returns it
    bool isNT = true;     // the version information reports the NT platform

    const std::string& ShellFolder(int csidl) const {
        static const std::string kNone;
        auto it = shellFolders.find(csidl);
        return it == shellFolders.end() ? kNone : it->second;
    }
};
