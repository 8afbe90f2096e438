#pragma once
// The running processes, for the tests that watch the uninstaller and the
// copy of itself that it runs from the temporary folder.
#include <windows.h>
#include <tlhelp32.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace uninstall_testing {

// The program file's name of each running process, by process id.
inline std::vector<std::pair<DWORD, std::string>> Processes() {
    std::vector<std::pair<DWORD, std::string>> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return processes;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        processes.emplace_back(entry.th32ProcessID, entry.szExeFile);
    CloseHandle(snapshot);
    return processes;
}

// Whether a program file's name is that of the uninstaller's copy (uns*.tmp).
inline bool IsHelperCopy(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.size() > 7 && name.compare(0, 3, "uns") == 0 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

}  // namespace uninstall_testing
