#pragma once
// SystemCalls over the real Win32 API (ANSI functions): what the installer
// and the uninstaller run on.  Each call is a thin wrapper; handles are
// owned by small types that close them once (Handles.h).  Beyond the
// interface's contracts:
//  - LastWriteTime asks for the attributes only, so it also reads a file
//    another program holds open without sharing;
//  - RewriteFile refuses a file over 64 MiB rather than read it whole;
//  - DeleteKey refuses a key with subkeys on every system (Windows 95/98/ME
//    would delete the whole tree);
//  - the shortcut path, converted to UTF-16, must fit MAX_PATH characters
//    with its terminating zero; a longer one fails to save (kSaveFailed)
//    instead of being cut to another name;
//  - ShellOpen lets the shell show its own message box when it cannot open
//    the path (Wine: for a missing file or a type without a program);
//  - ResolvedPath writes a drive letter in capitals, and looks long names
//    up on drives only, never on another machine's share, which could keep
//    the caller waiting for the network.
// Under Wine, unlike Windows: CopyFile and CreateOutputFile overwrite a
// read-only file, an Internet shortcut gets no default protocol, and a
// link's show command is saved but not loaded back by the link object.

#include <windows.h>

#include "SystemCalls.h"

class Win32SystemCalls : public SystemCalls {
public:
    std::uint32_t CreateFolder(const std::string& path) override;
    std::uint32_t RemoveFolder(const std::string& path) override;
    std::optional<std::uint32_t> Attributes(const std::string& path) override;
    std::uint32_t SetAttributes(const std::string& path, std::uint32_t attributes) override;
    std::uint32_t CopyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    std::uint32_t MoveFile(const std::string& from, const std::string& to, std::uint32_t flags) override;
    std::uint32_t DeleteFile(const std::string& path) override;
    std::string CreateTempFile(const std::string& prefix) override;
    std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, std::uint32_t* error) override;
    std::unique_ptr<OutputFile> CreateNewOutputFile(const std::string& path, std::uint32_t* error) override;
    std::optional<FileTime> LastWriteTime(const std::string& path) override;
    std::optional<std::uint64_t> FileVersion(const std::string& path) override;
    bool DriveHasRoot(const std::string& root) override;
    bool RewriteFile(const std::string& path, const std::function<std::string(const std::string&)>& edit) override;
    std::uint32_t OpenKey(RegistryRoot root, const std::string& subKey) override;
    std::uint32_t CreateKey(RegistryRoot root, const std::string& subKey, bool* created) override;
    std::uint32_t SetValue(RegistryRoot root, const std::string& subKey, const std::string& name, RegistryType type,
                           const std::string& data) override;
    std::uint32_t QueryValue(RegistryRoot root, const std::string& subKey, const std::string& name, RegistryType* type,
                             std::string* data) override;
    std::uint32_t DeleteKey(RegistryRoot root, const std::string& subKey) override;
    bool InitializeCom() override;
    void UninitializeCom() override;
    ShortcutResult SaveShellLink(const ShellLinkSpec& link, const std::string& path) override;
    ShortcutResult SaveInternetShortcut(const std::string& url, const std::string& path) override;
    bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& value) override;
    bool RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                    std::optional<int> showCommand, bool wait) override;
    bool ShellOpen(const std::string& path, const std::string& parameters, int showCommand, bool wait) override;
    void Sleep(unsigned milliseconds) override;
    std::uint32_t DeleteValue(RegistryRoot root, const std::string& subKey, const std::string& name) override;
    std::string ErrorText(std::uint32_t error) override;
    std::uint32_t ReadFileBytes(const std::string& path, std::string* bytes) override;

    std::string ResolvedPath(const std::string& path) override;

    std::optional<std::string> ShortPath(const std::string& path) override;
};

// How ResolvedPath finds the long form of a name: with GetLongPathNameA,
// or, where kernel32 lacks it (Windows 95, NT 4), name by name from the
// folder listings (FindFirstFileA).  ResolvedPath takes the first where it
// can; tests try both.
enum class LongNames { kSystemCall, kNameByName };
std::string ResolvedPathBy(const std::string& path, LongNames how);
