#pragma once
// For the tests under Wine that look at the real system: unique names, a
// registry key of a test's own removed at its end, a drive letter nothing
// uses, files held open as another program holds them, the moves pending
// for the next restart, and shortcuts read back through the system's own
// objects (COM must be initialised on the calling thread).  Header only;
// tests only.

#include <windows.h>

// In this order: the shortcut interfaces need COM's declarations first.
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <intshcut.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Handles.h"
#include "SystemCalls.h"
#include "TestFolder.h"

// `stem` followed by random digits.
inline std::string UniqueName(const std::string& stem) {
    std::random_device random;
    return stem + std::to_string(random()) + std::to_string(random());
}

// A fresh key of a test's own under one root, deleted with everything in it
// at the end.
class TestKey {
public:
    TestKey(RegistryRoot root, HKEY rootKey, const std::string& parent)
        : root_(root), rootKey_(rootKey), name_(parent + UniqueName("ZentrikTest")) {}
    ~TestKey() { SHDeleteKeyA(rootKey_, name_.c_str()); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    RegistryRoot root() const { return root_; }
    HKEY rootKey() const { return rootKey_; }
    const std::string& Name() const { return name_; }
    std::string Sub(const std::string& path) const { return name_ + "\\" + path; }
    bool Exists(const std::string& subKey) const {
        win::RegKey key;
        return win::OpenRegKey(rootKey_, subKey.c_str(), KEY_READ, &key) == ERROR_SUCCESS;
    }

private:
    RegistryRoot root_;
    HKEY rootKey_;
    std::string name_;
};

// A drive letter with no drive behind it; 0 when every letter is taken.
inline char UnusedDriveLetter() {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Z'; letter > 'C'; --letter) {
        if (!(drives & 1u << (letter - 'A'))) return letter;
    }
    return 0;
}

// Opens the file for reading, as another program holding it would, sharing
// it only as `share` says.
inline win::FileHandle Hold(const std::string& path, DWORD share) {
    return win::FileHandle(
        CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The delayed moves as the system keeps them: pairs of "\??\"-prefixed
// paths in one multi-string value, "!" before a target the move replaces,
// an empty second path for a deletion.  Other tests may add theirs at any
// time, so a test picks out its own, those from or to a path in its
// folder, and leaves the value to the next start of the prefix, which
// carries the moves out (a test's files are gone by then).
inline std::vector<std::pair<std::string, std::string>> PendingMovesIn(SystemCalls& system,
                                                                       const std::string& folder) {
    RegistryType type = RegistryType::None;
    std::string bytes;
    if (system.QueryValue(RegistryRoot::LocalMachine, "System\\CurrentControlSet\\Control\\Session Manager",
                          "PendingFileRenameOperations", &type, &bytes) != syserr::kOk)
        return {};
    EXPECT_EQ(type, RegistryType::MultiString);
    std::vector<std::string> entries;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> moves;
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
        if (entries[i].find(folder) != std::string::npos || entries[i + 1].find(folder) != std::string::npos)
            moves.emplace_back(entries[i], entries[i + 1]);
    }
    return moves;
}

// What a saved shell link holds, read through the system's own object.
struct LinkContents {
    std::string target, arguments, iconFile, workingDirectory;
    int iconIndex = -1;
    int showCommand = -1;
};

inline std::optional<LinkContents> ReadShellLink(const std::string& path) {
    win::ComPtr<IShellLinkA> link;
    win::ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Receive())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())))
        return std::nullopt;
    wchar_t widePath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH);
    if (FAILED(file->Load(widePath, STGM_READ))) return std::nullopt;
    LinkContents contents;
    char text[MAX_PATH] = {};
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    contents.target = text;
    text[0] = 0;
    link->GetArguments(text, MAX_PATH);
    contents.arguments = text;
    text[0] = 0;
    link->GetIconLocation(text, MAX_PATH, &contents.iconIndex);
    contents.iconFile = text;
    text[0] = 0;
    link->GetWorkingDirectory(text, MAX_PATH);
    contents.workingDirectory = text;
    // Wine's link object does not load the show command back (it saves
    // it): read it where the file's header keeps it, at byte 60.
    const std::string bytes = TestFolder::ReadBytes(path);
    if (bytes.size() >= 64) std::memcpy(&contents.showCommand, bytes.data() + 60, 4);
    return contents;
}

// The address an Internet shortcut file holds, read through the system's
// Internet shortcut object; none when it cannot be loaded.
inline std::optional<std::string> ReadInternetShortcut(const std::string& path) {
    win::ComPtr<IUniformResourceLocatorA> locator;
    win::ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                locator.Receive())) ||
        FAILED(locator->QueryInterface(IID_IPersistFile, file.Receive())))
        return std::nullopt;
    wchar_t widePath[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH);
    char* read = nullptr;
    if (FAILED(file->Load(widePath, STGM_READ)) || FAILED(locator->GetURL(&read)) || !read) return std::nullopt;
    std::string url = read;
    CoTaskMemFree(read);
    return url;
}
