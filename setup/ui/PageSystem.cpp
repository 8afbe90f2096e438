#include "PageSystem.h"

#include <shlobj.h>

#include "Exceptions.h"
#include "PageRules.h"
#include "WindowThreadCom.h"

namespace {

using FreeSpaceExCall = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// Looked up by name: the first systems of the family do not have it.
FreeSpaceExCall FindFreeSpaceEx() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return nullptr;
    return reinterpret_cast<FreeSpaceExCall>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")));
}

// The browser's caption can only be set once its window exists.
int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM /*param*/, LPARAM data) {
    if (message == BFFM_INITIALIZED) SetWindowTextA(browser, reinterpret_cast<const char*>(data));
    return 0;
}

// A shell interface released once.
template <class Interface>
class ShellPointer {
public:
    ShellPointer() = default;
    ~ShellPointer() {
        if (pointer_) pointer_->Release();
    }
    ShellPointer(const ShellPointer&) = delete;
    ShellPointer& operator=(const ShellPointer&) = delete;
    Interface** Receive() { return &pointer_; }
    Interface* operator->() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace

std::uint32_t FreeDiskSpaceKbByClusters(const std::string& path) {
    const std::string root = FreeSpaceQueryPath(path);
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return 0;
    return KilobytesOf(ClusterBytes(sectorsPerCluster, bytesPerSector, freeClusters));
}

std::uint32_t FreeDiskSpaceKb(const std::string& path) {
    static const FreeSpaceExCall freeSpaceEx = FindFreeSpaceEx();
    if (!freeSpaceEx) return FreeDiskSpaceKbByClusters(path);
    const std::string root = FreeSpaceQueryPath(path);
    ULARGE_INTEGER available, total, totalFree;
    if (!freeSpaceEx(root.c_str(), &available, &total, &totalFree)) return 0;
    return KilobytesOf(available.QuadPart);
}

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, const std::string& prompt) {
    if (!windowcom::Need()) throw WinException("Couldn't initialize COM");
    ShellPointer<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.Receive()))) throw WinException("Couldn't obtain Shell Malloc");
    // The desktop is the browser's root; a shell that cannot give it cannot
    // browse at all.
    ShellPointer<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Receive()))) throw WinException("SHGetDesktopFolder failed");

    char displayName[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(title.c_str());
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen) return std::nullopt;
    char path[MAX_PATH] = "";
    const BOOL named = SHGetPathFromIDListA(chosen, path);
    allocator->Free(chosen);
    if (!named) return std::nullopt;
    return std::string(path);
}

// Through the folder's location, which every system's shell gives:
// SHGetSpecialFolderPathA needs the shell of Internet Explorer 4, which the
// first Windows 95 and NT 4 do not have.
std::string ProgramsFolder() {
    ShellPointer<IMalloc> allocator;
    if (FAILED(SHGetMalloc(allocator.Receive()))) return "";
    LPITEMIDLIST location = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &location)) || !location) return "";
    char path[MAX_PATH] = "";
    const BOOL named = SHGetPathFromIDListA(location, path);
    allocator->Free(location);
    return named ? path : "";
}

std::vector<std::string> ProgramGroupsIn(const std::string& folder) {
    std::vector<std::string> groups;
    // "" + "\\*.*" would list the root of the current drive.
    if (folder.empty()) return groups;
    WIN32_FIND_DATAA entry;
    const std::string pattern = folder + "\\*.*";
    HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return groups;
    do {
        const bool isDirectory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (IsProgramGroupEntry(entry.cFileName, isDirectory)) groups.emplace_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return groups;
}
