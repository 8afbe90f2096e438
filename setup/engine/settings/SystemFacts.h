#pragma once
// What the settings need to know about the running system, gathered in one
// place so that loading the settings is plain C++: the Windows build fills
// this from the system (ReadSystemFacts), tests fill it by hand, and
// setupcheck uses a default Windows XP installation's folders when it runs
// elsewhere.

#include <map>
#include <optional>
#include <string>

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
    // Shell folders by their CSIDL number (0, 2, 7, 11, 22, 23, 24, 25, 26).
    // A folder the system could not name is absent and reads as "".
    std::map<int, std::string> shellFolders;
    std::string tempDir;  // ends with a backslash, as the system returns it
    bool isNT = true;     // the version information reports the NT platform

    const std::string& ShellFolder(int csidl) const {
        static const std::string kNone;
        auto it = shellFolders.find(csidl);
        return it == shellFolders.end() ? kNone : it->second;
    }
};
