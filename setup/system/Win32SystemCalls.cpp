#include "Win32SystemCalls.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <intshcut.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "Handles.h"

namespace {

// The error of a call that has just failed: the thread's last error, or
// kGeneric where the system left none, so a failure never reads as success.
std::uint32_t FailureError() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? static_cast<std::uint32_t>(error) : syserr::kGeneric;
}

// The result of a call that returns BOOL and sets the last error.
std::uint32_t Result(BOOL ok) { return ok ? syserr::kOk : FailureError(); }

HKEY RootKey(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    }
    return nullptr;
}

std::uint32_t OpenRegKey(RegistryRoot root, const std::string& subKey, REGSAM access, win::RegKey* key) {
    return static_cast<std::uint32_t>(win::OpenRegKey(RootKey(root), subKey.c_str(), access, key));
}

FileTime ToFileTime(const FILETIME& time) {
    return static_cast<FileTime>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Writes through the system's own call: nothing is buffered on this side,
// so what Write accepted is with the system when it returns.
class Win32OutputFile : public OutputFile {
public:
    explicit Win32OutputFile(win::FileHandle file) : file_(std::move(file)) {}

    bool Write(const void* data, std::size_t size) override {
        if (!file_) return Failed(ERROR_INVALID_HANDLE);
        const char* bytes = static_cast<const char*>(data);
        while (size > 0) {
            // WriteFile takes 32-bit counts.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file_.get(), bytes, chunk, &written, nullptr)) return Failed(FailureError());
            // A short write without an error is how a full disk shows on some
            // systems.
            if (written != chunk) return Failed(ERROR_DISK_FULL);
            bytes += chunk;
            size -= chunk;
        }
        return true;
    }

    bool Flush() override {
        if (!file_) return Failed(ERROR_INVALID_HANDLE);
        return FlushFileBuffers(file_.get()) != FALSE || Failed(FailureError());
    }

    bool SetDosTime(std::uint16_t dosDate, std::uint16_t dosTime) override {
        FILETIME local, utc;
        if (!file_ || !DosDateTimeToFileTime(dosDate, dosTime, &local) || !LocalFileTimeToFileTime(&local, &utc))
            return false;
        return SetFileTime(file_.get(), &utc, nullptr, &utc) != FALSE;
    }

    bool Close() override {
        if (!file_) return true;
        return CloseHandle(file_.Release()) != FALSE || Failed(FailureError());
    }

    std::uint32_t Error() const override { return error_; }

private:
    bool Failed(std::uint32_t error) {
        error_ = error;
        return false;
    }

    win::FileHandle file_;
    std::uint32_t error_ = syserr::kOk;
};

// No file the installer rewrites (WinInit.ini) comes near this size; a
// larger one is refused rather than read whole into memory.
constexpr DWORD kMaxRewriteSize = 64u << 20;

}  // namespace

// ---- Files and folders ----------------------------------------------------------

std::uint32_t Win32SystemCalls::CreateFolder(const std::string& path) {
    return Result(CreateDirectoryA(path.c_str(), nullptr));
}

std::uint32_t Win32SystemCalls::RemoveFolder(const std::string& path) { return Result(RemoveDirectoryA(path.c_str())); }

std::optional<std::uint32_t> Win32SystemCalls::Attributes(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return static_cast<std::uint32_t>(attributes);
}

std::uint32_t Win32SystemCalls::SetAttributes(const std::string& path, std::uint32_t attributes) {
    return Result(SetFileAttributesA(path.c_str(), attributes));
}

std::uint32_t Win32SystemCalls::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    return Result(CopyFileA(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE));
}

std::uint32_t Win32SystemCalls::MoveFile(const std::string& from, const std::string& to, std::uint32_t flags) {
    if (MoveFileExA(from.c_str(), to.empty() ? nullptr : to.c_str(), flags)) return syserr::kOk;
    const std::uint32_t error = FailureError();
    // Windows 95, 98 and ME have the call but not its work.  A move now is
    // made of the calls they have; one at the restart they cannot schedule
    // this way (WinInit.ini is theirs).
    if (error != ERROR_CALL_NOT_IMPLEMENTED || (flags & kMoveDelayUntilReboot) || to.empty()) return error;
    // Their MoveFileA never replaces: the target goes first (so for a moment
    // neither file has the name).
    if ((flags & kMoveReplaceExisting) && GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !DeleteFileA(to.c_str()))
        return FailureError();
    if (MoveFileA(from.c_str(), to.c_str())) return syserr::kOk;
    const std::uint32_t moveError = FailureError();
    if ((flags & kMoveCopyAllowed) && moveError == ERROR_NOT_SAME_DEVICE) {
        if (!CopyFileA(from.c_str(), to.c_str(), (flags & kMoveReplaceExisting) ? FALSE : TRUE))
            return FailureError();
        DeleteFileA(from.c_str());
        return syserr::kOk;
    }
    return moveError;
}

std::uint32_t Win32SystemCalls::DeleteFile(const std::string& path) { return Result(DeleteFileA(path.c_str())); }

std::string Win32SystemCalls::CreateTempFile(const std::string& prefix) {
    // GetTempFileNameA writes at most MAX_PATH characters and wants room for
    // the 14 of its own name in that.
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH - 14) return "";
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder, prefix.c_str(), 0, name) == 0) return "";
    return name;
}

namespace {

std::unique_ptr<OutputFile> OpenOutputFile(const std::string& path, DWORD disposition, std::uint32_t* error) {
    win::FileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (error) *error = file ? syserr::kOk : FailureError();
    if (!file) return nullptr;
    return std::make_unique<Win32OutputFile>(std::move(file));
}

}  // namespace

std::unique_ptr<OutputFile> Win32SystemCalls::CreateOutputFile(const std::string& path, std::uint32_t* error) {
    return OpenOutputFile(path, CREATE_ALWAYS, error);
}

std::unique_ptr<OutputFile> Win32SystemCalls::CreateNewOutputFile(const std::string& path, std::uint32_t* error) {
    // One call finds the name free and takes it: nothing can come between.
    return OpenOutputFile(path, CREATE_NEW, error);
}

std::optional<FileTime> Win32SystemCalls::LastWriteTime(const std::string& path) {
    // Asking only for the attributes conflicts with no other program's
    // sharing, so a file held open without sharing still tells its time.
    win::FileHandle file(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILETIME lastWrite;
    if (file && GetFileTime(file.get(), nullptr, nullptr, &lastWrite)) return ToFileTime(lastWrite);

    // Where the system refuses that open, the folder listing tells the time
    // without opening the file.  A wildcard would match some other file.
    if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
    WIN32_FIND_DATAA found;
    win::FindHandle find(FindFirstFileA(path.c_str(), &found));
    if (!find) return std::nullopt;
    return ToFileTime(found.ftLastWriteTime);
}

std::optional<std::uint64_t> Win32SystemCalls::FileVersion(const std::string& path) {
    // Only a file the system can load as a module has a version: the
    // version calls would also read the resources of 16-bit programs.
    if (!win::ModuleHandle(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))) return std::nullopt;

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return std::nullopt;
    void* fixedPart = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", &fixedPart, &length) || !fixedPart ||
        length < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(fixedPart);
    if (fixed->dwSignature != 0xFEEF04BD) return std::nullopt;
    return static_cast<std::uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
}

bool Win32SystemCalls::DriveHasRoot(const std::string& root) {
    const UINT type = GetDriveTypeA(root.c_str());
    return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

bool Win32SystemCalls::RewriteFile(const std::string& path,
                                   const std::function<std::string(const std::string&)>& edit) {
    win::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // GetFileSize, not its Ex form, which Windows 95/98/ME and NT 4 lack.
    // Its failure value is far above the limit.
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    if (high != 0 || low > kMaxRewriteSize) return false;

    std::string bytes(low, '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return false;

    const std::string edited = edit(bytes);
    if (edited.size() > static_cast<std::size_t>(kMaxRewriteSize)) return false;
    DWORD written = 0;
    if (SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    if (!edited.empty() && (!WriteFile(file.get(), edited.data(), static_cast<DWORD>(edited.size()), &written,
                                       nullptr) ||
                            written != edited.size()))
        return false;
    return SetEndOfFile(file.get()) != FALSE;
}

// ---- Registry ---------------------------------------------------------------------

std::uint32_t Win32SystemCalls::OpenKey(RegistryRoot root, const std::string& subKey) {
    win::RegKey key;
    return OpenRegKey(root, subKey, KEY_ALL_ACCESS, &key);
}

std::uint32_t Win32SystemCalls::CreateKey(RegistryRoot root, const std::string& subKey, bool* created) {
    if (created) *created = false;
    HKEY opened = nullptr;
    DWORD disposition = 0;
    const LONG error = RegCreateKeyExA(RootKey(root), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_ALL_ACCESS, nullptr, &opened, &disposition);
    if (error != ERROR_SUCCESS) return static_cast<std::uint32_t>(error);
    win::RegKey key(opened);
    if (created) *created = disposition == REG_CREATED_NEW_KEY;
    return syserr::kOk;
}

std::uint32_t Win32SystemCalls::SetValue(RegistryRoot root, const std::string& subKey, const std::string& name,
                                         RegistryType type, const std::string& data) {
    win::RegKey key;
    if (std::uint32_t error = OpenRegKey(root, subKey, KEY_ALL_ACCESS, &key)) return error;
    if (data.size() > std::numeric_limits<DWORD>::max()) return ERROR_INVALID_PARAMETER;
    return static_cast<std::uint32_t>(RegSetValueExA(key.get(), name.c_str(), 0, static_cast<DWORD>(type),
                                                     reinterpret_cast<const BYTE*>(data.data()),
                                                     static_cast<DWORD>(data.size())));
}

std::uint32_t Win32SystemCalls::QueryValue(RegistryRoot root, const std::string& subKey, const std::string& name,
                                           RegistryType* type, std::string* data) {
    win::RegKey key;
    if (std::uint32_t error = OpenRegKey(root, subKey, KEY_QUERY_VALUE, &key)) return error;
    std::string bytes;
    DWORD valueType = REG_NONE;
    DWORD size = 0;
    LONG error = RegQueryValueExA(key.get(), name.c_str(), nullptr, &valueType, nullptr, &size);
    // The value may grow between asking its size and reading it: ask again.
    for (int tries = 0; error == ERROR_SUCCESS || error == ERROR_MORE_DATA; ++tries) {
        bytes.assign(size, '\0');
        error = RegQueryValueExA(key.get(), name.c_str(), nullptr, &valueType,
                                 reinterpret_cast<BYTE*>(&bytes[0]), &size);
        if (error == ERROR_SUCCESS) {
            bytes.resize(std::min<std::size_t>(size, bytes.size()));
            break;
        }
        if (tries == 3) break;
    }
    if (error != ERROR_SUCCESS) return static_cast<std::uint32_t>(error);
    if (type) *type = static_cast<RegistryType>(valueType);
    if (data) *data = std::move(bytes);
    return syserr::kOk;
}

std::uint32_t Win32SystemCalls::DeleteKey(RegistryRoot root, const std::string& subKey) {
    // Windows 95/98/ME delete a key with all its subkeys, among them keys
    // the installation never made: refuse as NT does, on every system.
    {
        win::RegKey key;
        if (std::uint32_t error = OpenRegKey(root, subKey, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &key))
            return error;
        DWORD subKeys = 0;
        const LONG error = RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
        if (error != ERROR_SUCCESS) return static_cast<std::uint32_t>(error);
        if (subKeys > 0) return syserr::kAccessDenied;
    }
    return static_cast<std::uint32_t>(RegDeleteKeyA(RootKey(root), subKey.c_str()));
}

// ---- Shell -------------------------------------------------------------------------

bool Win32SystemCalls::InitializeCom() { return SUCCEEDED(CoInitialize(nullptr)); }

void Win32SystemCalls::UninitializeCom() { CoUninitialize(); }

namespace {

// Saves the object to `path` without making it the object's current file.
// The persist-file interface takes a UTF-16 name of at most MAX_PATH
// characters with its terminating zero; a longer path is not cut to some
// other name but fails.
ShortcutResult SaveObject(IUnknown* object, const std::string& path) {
    win::ComPtr<IPersistFile> file;
    if (FAILED(object->QueryInterface(IID_IPersistFile, file.Receive())) || !file)
        return ShortcutResult::kNoPersistFile;
    wchar_t widePath[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH) == 0)
        return ShortcutResult::kSaveFailed;
    return SUCCEEDED(file->Save(widePath, FALSE)) ? ShortcutResult::kSaved : ShortcutResult::kSaveFailed;
}

}  // namespace

ShortcutResult Win32SystemCalls::SaveShellLink(const ShellLinkSpec& link, const std::string& path) {
    win::ComPtr<IShellLinkA> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                shellLink.Receive())) ||
        !shellLink)
        return ShortcutResult::kNoLinkObject;
    // The setters' results are not looked at: a link missing a detail is
    // still worth saving, and saving reports what the system refused.
    shellLink->SetPath(link.target.c_str());
    if (!link.arguments.empty()) shellLink->SetArguments(link.arguments.c_str());
    if (!link.iconFile.empty()) shellLink->SetIconLocation(link.iconFile.c_str(), link.iconIndex);
    if (link.showCommand) shellLink->SetShowCmd(*link.showCommand);
    if (!link.workingDirectory.empty()) shellLink->SetWorkingDirectory(link.workingDirectory.c_str());
    return SaveObject(shellLink.get(), path);
}

ShortcutResult Win32SystemCalls::SaveInternetShortcut(const std::string& url, const std::string& path) {
    win::ComPtr<IUniformResourceLocatorA> locator;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorA,
                                locator.Receive())) ||
        !locator)
        return ShortcutResult::kNoLinkObject;
    if (FAILED(locator->SetURL(url.c_str(), IURL_SETURL_FL_USE_DEFAULT_PROTOCOL))) return ShortcutResult::kUrlRefused;
    return SaveObject(locator.get(), path);
}

bool Win32SystemCalls::WriteProfileString(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

// ---- Processes ----------------------------------------------------------------------

bool Win32SystemCalls::RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                                  std::optional<int> showCommand, bool wait) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(*showCommand);
    }
    // CreateProcessA may write into the command line.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &started))
        return false;
    win::ObjectHandle process(started.hProcess);
    win::ObjectHandle thread(started.hThread);
    if (wait) WaitForSingleObject(process.get(), INFINITE);
    return true;
}

bool Win32SystemCalls::ShellOpen(const std::string& path, const std::string& parameters, int showCommand,
                                 bool wait) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = path.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = showCommand;
    if (!ShellExecuteExA(&info)) return false;
    win::ObjectHandle process(info.hProcess);
    if (wait && process) WaitForSingleObject(process.get(), INFINITE);
    return true;
}

void Win32SystemCalls::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

// ---- Undoing an installation and reporting its failures ---------------------------

std::uint32_t Win32SystemCalls::DeleteValue(RegistryRoot root, const std::string& subKey, const std::string& name) {
    win::RegKey key;
    if (std::uint32_t error = OpenRegKey(root, subKey, KEY_SET_VALUE, &key)) return error;
    return static_cast<std::uint32_t>(RegDeleteValueA(key.get(), name.c_str()));
}

std::uint32_t Win32SystemCalls::ReadFileBytes(const std::string& path, std::string* bytes) {
    win::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FailureError();
    // GetFileSize, not its Ex form, which Windows 95/98/ME and NT 4 lack.
    DWORD high = 0;
    const DWORD low = GetFileSize(file.get(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return FailureError();
    if (high != 0 || low > kMaxRewriteSize) return ERROR_FILE_TOO_LARGE;
    std::string read(low, '\0');
    DWORD got = 0;
    if (!read.empty() && !::ReadFile(file.get(), &read[0], low, &got, nullptr)) return FailureError();
    read.resize(got);
    if (bytes) *bytes = std::move(read);
    return syserr::kOk;
}

std::string Win32SystemCalls::ErrorText(std::uint32_t error) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    // One line: the system ends its texts with a period and a line end.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ' ||
                          text[length - 1] == '.'))
        --length;
    if (length == 0) return "error " + std::to_string(error);
    return std::string(text, length);
}

// ---- Names --------------------------------------------------------------------------

namespace {

// Both looked up by name: Windows 95 and NT 4 lack them.
using GetLongPathNameCall = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
using GetComputerNameExCall = BOOL(WINAPI*)(int, LPSTR, LPDWORD);
constexpr int kComputerNameDnsHostname = 1, kComputerNameDnsFullyQualified = 3;

FARPROC Kernel32Function(const char* name) {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? GetProcAddress(kernel, name) : nullptr;
}

// The text a call of the GetFullPathNameA kind writes into a buffer: it
// returns the length, the size it needs when the buffer is too small, or 0
// on failure.  "" on failure.
template <class Call>
std::string CalledText(Call call) {
    std::string buffer(MAX_PATH, '\0');
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = call(&buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.assign(length + 1, '\0');
    }
    return "";
}

std::string LowerAsciiText(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The length of the root of a full path: 2 for "C:\\...", the end of the
// share for "\\\\server\\share..."; 0 for anything else.
std::size_t FullPathRoot(const std::string& path) {
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\')
        return 2;
    if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return 0;
    const std::size_t serverEnd = path.find('\\', 2);
    if (serverEnd == std::string::npos || serverEnd == 2) return 0;
    const std::size_t shareEnd = std::min(path.find('\\', serverEnd + 1), path.size());
    return shareEnd > serverEnd + 1 ? shareEnd : 0;
}

// "127.a.b.c": an address of this machine's loopback network.
bool IsLoopbackAddress(const std::string& name) {
    int parts = 0;
    for (std::size_t start = 0; start <= name.size(); ++parts) {
        std::size_t end = name.find('.', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255 || (parts == 0 && part != "127"))
            return false;
        start = end + 1;
    }
    return parts == 4;
}

// Whether a UNC path's server name is this machine: "localhost", a
// loopback address, the computer name or its DNS names.
bool IsThisMachine(const std::string& server) {
    const std::string name = LowerAsciiText(server);
    if (name == "localhost" || IsLoopbackAddress(name)) return true;
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = sizeof computer;
    if (GetComputerNameA(computer, &length) && name == LowerAsciiText(std::string(computer, length))) return true;
    static const auto computerNameEx = reinterpret_cast<GetComputerNameExCall>(
        reinterpret_cast<void*>(Kernel32Function("GetComputerNameExA")));
    if (!computerNameEx) return false;
    for (int format : {kComputerNameDnsHostname, kComputerNameDnsFullyQualified}) {
        const std::string dnsName =
            CalledText([&](char* buffer, DWORD size) { return computerNameEx(format, buffer, &size) ? size : 0; });
        if (!dnsName.empty() && name == LowerAsciiText(dnsName)) return true;
    }
    return false;
}

// "\\\\<this machine>\\X$<rest>" as "X:\\<rest>": the administrative share
// of a drive is that drive.  Other paths as they are.
std::string LocalDriveOfShare(const std::string& path) {
    const std::size_t shareEnd = FullPathRoot(path);
    if (shareEnd <= 2) return path;
    const std::size_t serverEnd = path.find('\\', 2);
    const std::string share = path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    if (share.size() != 2 || !std::isalpha(static_cast<unsigned char>(share[0])) || share[1] != '$' ||
        !IsThisMachine(path.substr(2, serverEnd - 2)))
        return path;
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(share[0])));
    return std::string{drive, ':', '\\'} + (shareEnd < path.size() ? path.substr(shareEnd + 1) : "");
}

// The long form of a full path, name by name: each name that exists as the
// folder listing gives it, from the first one that does not (or holds a
// wildcard) on the rest as given.
std::string LongPathByNames(const std::string& path) {
    const std::size_t root = FullPathRoot(path);
    if (root == 0 || root == path.size()) return path;
    std::string resolved = path.substr(0, root);
    bool exists = true;
    for (std::size_t start = root + 1;;) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        if (exists && !name.empty()) {
            WIN32_FIND_DATAA found;
            win::FindHandle find(name.find_first_of("*?") == std::string::npos
                                     ? FindFirstFileA((resolved + "\\" + name).c_str(), &found)
                                     : INVALID_HANDLE_VALUE);
            exists = static_cast<bool>(find);
            if (exists) name = found.cFileName;
        }
        resolved += "\\" + name;
        if (end == path.size()) return resolved;
        start = end + 1;
    }
}

// The same through GetLongPathNameA, which fails for a path that does not
// exist: the longest part that exists is resolved, the rest kept as given.
std::string LongPathBySystemCall(const std::string& path, GetLongPathNameCall getLongPathName) {
    const std::size_t root = FullPathRoot(path);
    for (std::size_t cut = path.size(); cut > root;) {
        const std::string head = path.substr(0, cut);
        const std::string name =
            CalledText([&](char* buffer, DWORD size) { return getLongPathName(head.c_str(), buffer, size); });
        if (!name.empty()) return name + path.substr(cut);
        cut = path.rfind('\\', cut - 1);
        if (cut == std::string::npos) break;
    }
    return path;
}

}  // namespace

std::string ResolvedPathBy(const std::string& path, LongNames how) {
    std::string full =
        CalledText([&](char* buffer, DWORD size) { return GetFullPathNameA(path.c_str(), size, buffer, nullptr); });
    if (full.empty()) full = path;
    full = LocalDriveOfShare(full);
    // Only a drive's names are looked up: this machine's own folders lie on
    // its drives, and a name on another machine's share could keep the
    // removal waiting for the network.
    if (FullPathRoot(full) != 2) return full;
    full[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
    static const auto getLongPathName = reinterpret_cast<GetLongPathNameCall>(
        reinterpret_cast<void*>(Kernel32Function("GetLongPathNameA")));
    if (how == LongNames::kSystemCall && getLongPathName) return LongPathBySystemCall(full, getLongPathName);
    return LongPathByNames(full);
}

std::string Win32SystemCalls::ResolvedPath(const std::string& path) {
    return ResolvedPathBy(path, LongNames::kSystemCall);
}

// ---- Short names ----------------------------------------------------------------

std::optional<std::string> Win32SystemCalls::ShortPath(const std::string& path) {
    std::string name =
        CalledText([&](char* buffer, DWORD size) { return GetShortPathNameA(path.c_str(), buffer, size); });
    if (name.empty()) return std::nullopt;
    return name;
}
