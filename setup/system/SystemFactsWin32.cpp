#include "SystemFactsWin32.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "Handles.h"
#include "WindowsVersion.h"

namespace {

// A text value of at most 259 characters (the 260-byte buffer of the
// folder settings).  Empty when the value is missing, is not text, or is
// longer: a cut folder would be a wrong folder, and the default is right.
std::optional<std::string> ReadFolderValue(HKEY key, const char* name) {
    char buffer[MAX_PATH + 1] = {};  // one spare zero: the value may lack its own
    DWORD type = 0;
    DWORD size = MAX_PATH;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::string value(buffer, size);
    value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    return value;
}

// Reads a path through one of the calls that return its length: the buffer
// grows when the first one was too small.  "" when the call fails.
template <typename Call>
std::string ReadSystemPath(Call call) {
    std::string buffer(MAX_PATH + 1, '\0');
    UINT length = call(&buffer[0], static_cast<UINT>(buffer.size()));
    if (length >= buffer.size()) {
        buffer.assign(length + 1, '\0');
        length = call(&buffer[0], static_cast<UINT>(buffer.size()));
        if (length >= buffer.size()) length = 0;
    }
    buffer.resize(length);
    return buffer;
}

// Folders are kept without a trailing backslash; a drive root ("C:\") keeps
// its backslash, without which it would name the drive's current folder.
std::string WithoutTrailingBackslash(std::string path) {
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// SHGetFolderPathA: shell32 has it from Windows 2000 and ME on, and it
// names a folder from the settings directly; the item-list way below, which
// every system has, costs a start about 2 ms a folder (Wine parses each
// path back into a list).
using FolderPathCall = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// The shell library may not be loaded yet (it comes at its first call), and
// it stays loaded once it is.
FolderPathCall FolderPathFunction() {
    HMODULE shell = LoadLibraryA("shell32.dll");
    return shell ? reinterpret_cast<FolderPathCall>(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetFolderPathA")))
                 : nullptr;
}

std::optional<std::string> ShellFolder(int csidl, FolderPathCall folderPath) {
    char direct[MAX_PATH] = {};
    // Only a folder that exists (S_OK): for any other answer the item-list
    // way decides, as it always did.
    if (folderPath && folderPath(nullptr, csidl, nullptr, 0 /* SHGFP_TYPE_CURRENT */, direct) == S_OK && direct[0])
        return std::string(direct);
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return std::nullopt;
    char path[MAX_PATH] = {};
    BOOL found = SHGetPathFromIDListA(list, path);
    CoTaskMemFree(list);
    if (!found) return std::nullopt;
    return std::string(path);
}

std::string ModuleFileName() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);  // cut: the name did not fit
    }
}

}  // namespace

SystemFacts ReadSystemFacts(const WindowsVersion& version, ShellFolders shellFolders) {
    SystemFacts facts;
    facts.programFile = ModuleFileName();

    win::RegKey key;
    if (win::OpenRegKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", KEY_QUERY_VALUE,
                        &key) == ERROR_SUCCESS) {
        facts.programFilesDir = ReadFolderValue(key.get(), "ProgramFilesDir");
        facts.commonFilesDir = ReadFolderValue(key.get(), "CommonFilesDir");
    }

    facts.windowsDir = WithoutTrailingBackslash(
        ReadSystemPath([](char* buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }));
    facts.systemDir = WithoutTrailingBackslash(
        ReadSystemPath([](char* buffer, UINT size) { return GetSystemDirectoryA(buffer, size); }));

    if (shellFolders == ShellFolders::kRead) {
        const FolderPathCall folderPath = FolderPathFunction();
        for (int csidl : kSettingsShellFolders) {
            if (std::optional<std::string> path = ShellFolder(csidl, folderPath)) facts.shellFolders[csidl] = *path;
        }
    } else if (shellFolders == ShellFolders::kOnDemand) {
        facts.nameShellFolder = [](int csidl) { return ShellFolder(csidl, FolderPathFunction()); };
    }

    facts.tempDir = ReadSystemPath(
        [](char* buffer, UINT size) { return static_cast<UINT>(GetTempPathA(size, buffer)); });
    facts.isNT = version.IsNT();
    return facts;
}

SystemFacts ReadSystemFacts() { return ReadSystemFacts(WindowsVersion::Read()); }
