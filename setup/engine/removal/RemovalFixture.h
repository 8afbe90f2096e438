#pragma once
// For the removal's native tests: the text of a log as the installer writes
// it, a small installation of Zentrik on the in-memory system together with
// its log, and the folder listing the removal asks for.  Header only.

#include <string>
#include <utility>
#include <vector>

#include "FakeSystemCalls.h"
#include "SharedCount.h"

using Lines = std::vector<std::string>;

// A log's text: "[NAME]" and the lines of each section, every line ended by
// CR LF, sections in the order given.
inline std::string LogText(const std::vector<std::pair<std::string, Lines>>& sections) {
    std::string text;
    for (const auto& [name, lines] : sections) {
        text += "[" + name + "]\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
    }
    return text;
}

// What a folder of the in-memory system holds: the full paths of its files
// and folders, as the removal's listFolder gives them.
inline std::vector<std::string> FakeFolderContents(const FakeSystemCalls& system, const std::string& folder) {
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    };
    const std::string inside = lower(folder) + "\\";
    std::vector<std::string> contents;
    std::vector<std::string> all = system.FilePaths();
    const std::vector<std::string> folders = system.FolderPaths();
    all.insert(all.end(), folders.begin(), folders.end());
    for (const std::string& path : all) {
        const std::string key = lower(path);
        if (key.compare(0, inside.size(), inside) == 0 && key.find('\\', inside.size()) == std::string::npos)
            contents.push_back(path);
    }
    return contents;
}

// A small installation, made on the in-memory system as the installer
// would have made it, and its log.
struct ZentrikInstallation {
    static constexpr const char* kAppDir = "C:\\Program Files\\Zentrik";
    static constexpr const char* kData = "C:\\Program Files\\Zentrik\\Data";
    static constexpr const char* kExe = "C:\\Program Files\\Zentrik\\Zentrik.exe";
    static constexpr const char* kUninstaller = "C:\\Program Files\\Zentrik\\uninstall.exe";
    static constexpr const char* kLog = "C:\\Program Files\\Zentrik\\setup.log";
    static constexpr const char* kPicture = "C:\\Program Files\\Zentrik\\Data\\corenogap.gif";
    static constexpr const char* kGroup = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Zentrik";
    static constexpr const char* kLink =
        "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Zentrik\\Zentrik.lnk";
    static constexpr const char* kMakerFolder = "C:\\Program Files\\Common Files\\Maker";
    static constexpr const char* kSharedOnce = "C:\\Program Files\\Common Files\\Maker\\once.dll";   // count 1
    static constexpr const char* kSharedTwice = "C:\\Program Files\\Common Files\\Maker\\twice.dll"; // count 2
    static constexpr const char* kSystemFile = "C:\\WINDOWS\\system32\\zentrik.ocx";                 // count 1
    static constexpr const char* kProductKey = "Software\\Maker\\Zentrik";
    static constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrik";

    explicit ZentrikInstallation(FakeSystemCalls& system) {
        for (const char* file : {kExe, kUninstaller, kPicture, kLink}) system.AddFile(file, "installed");
        system.AddFile(kSharedOnce, "dll");
        system.AddFile(kSharedTwice, "dll");
        system.AddFile(kSystemFile, "ocx");
        system.AddKey(RegistryRoot::LocalMachine, kSharedDllsKey);
        for (const char* path : {kSharedOnce, kSystemFile}) IncreaseSharedCount(system, path);
        for (int i = 0; i < 2; ++i) IncreaseSharedCount(system, kSharedTwice);
        system.AddKey(RegistryRoot::LocalMachine, kProductKey);
        system.AddKey(RegistryRoot::LocalMachine, kUninstallKey);
        system.AddKey(RegistryRoot::ClassesRoot, "Zentrik.Design\\shell\\open\\command");
        system.AddKey(RegistryRoot::ClassesRoot, ".zdsn");
        system.AddFile(kLog, Text());
    }

    // The log as the installer writes it: most recent creation first.
    static std::vector<std::pair<std::string, Lines>> Sections() {
        return {
            {"COMMON", {"Application_Name=Zentrik", "Title=%ProductName% Uninstall", "Done=%ProductName% is gone."}},
            {"SHAREDFILES", {kSharedTwice, kSharedOnce}},
            {"STDFILES", {kSystemFile}},
            {"APPFILES", {kLink, kPicture, kUninstaller, kExe, kLog}},
            {"APPFOLDERS", {kGroup, kMakerFolder}},
            {"APPDIR", {kData, kAppDir}},
            {"REGVALUES", {std::string("HKLM,") + kUninstallKey + ",UninstallString"}},
            {"REGENTRY",
             {std::string("HKLM,") + kUninstallKey, "HKCR,Zentrik.Design\\shell\\open\\command",
              "HKCR,Zentrik.Design\\shell\\open", "HKCR,Zentrik.Design\\shell", "HKCR,Zentrik.Design", "HKCR,.zdsn",
              std::string("HKLM,") + kProductKey, "HKLM,Software\\Maker"}},
            {"REGDLLS", {}},
            {"RUNAPPS", {"BeforeUninstall=C:\\Program Files\\Zentrik\\Zentrik.exe,/cleanup,,1,0,0,"}},
        };
    }
    static std::string Text() { return LogText(Sections()); }
};
