/*
 * Reads what the removal needs through SystemCalls and Win32. ProtectedFoldersOf gathers the
 * folders no removal may take, from SystemFacts and from values under the CurrentVersion registry
 * key. ListFolder lists a folder's contents.
 */
#include "UninstallSystem.h"

#include <windows.h>

#include "Handles.h"
#include "Paths.h"
#include "SystemCalls.h"

namespace {

// A text value of HKLM\Software\Microsoft\Windows\CurrentVersion; "" when
// there is none.
std::string CurrentVersionText(SystemCalls& system, const char* name) {
    RegistryType type = RegistryType::None;
    std::string data;
    // REG_EXPAND_SZ has no named RegistryType here, so it is cast; such a value is returned
    // unexpanded.
    constexpr auto kExpandString = static_cast<RegistryType>(REG_EXPAND_SZ);
    if (system.QueryValue(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", name, &type,
                          &data) != syserr::kOk ||
        (type != RegistryType::String && type != kExpandString))
        return "";
    // Cut at the first NUL, so the stored terminator does not end up in the path.
    return data.substr(0, data.find('\0'));
}

}  // namespace

ProtectedFolders ProtectedFoldersOf(SystemCalls& system, const SystemFacts& facts) {
    ProtectedFolders folders;
    folders.Add(facts.windowsDir);
    folders.Add(facts.systemDir);
    // The fallback takes the Windows folder's first two characters, its drive: "C:\Windows" gives
    // "C:\Program Files".
    const std::string programFiles = facts.programFilesDir.value_or(facts.windowsDir.substr(0, 2) + "\\Program Files");
    folders.Add(programFiles);
    folders.Add(facts.commonFilesDir.value_or(programFiles + "\\Common Files"));
    // A value that is missing or not text reaches folders.Add as "".
    for (const char* name : {"ProgramW6432Dir", "CommonW6432Dir", "ProgramFilesDir (x86)", "CommonFilesDir (x86)"})
        folders.Add(CurrentVersionText(system, name));
    return folders;
}

std::optional<std::vector<std::string>> ListFolder(const std::string& folder) {
    WIN32_FIND_DATAA found = {};
    win::FindHandle search(FindFirstFileA(JoinPath(folder, "*").c_str(), &found));
    if (!search) {
        // ERROR_FILE_NOT_FOUND means nothing matched, which counts as an empty folder. Any other
        // failure gives no list.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
        return std::nullopt;
    }
    std::vector<std::string> contents;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") contents.push_back(JoinPath(folder, name));
    } while (FindNextFileA(search.get(), &found));
    return contents;
}
