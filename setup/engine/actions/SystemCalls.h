#pragma once
// Everything the install actions and the removal ask of the system, as one
// narrow interface of plain C++ types.  The installer and the uninstaller
// use the Win32 implementation (Win32SystemCalls, in setup/system); native
// tests use FakeSystemCalls, an in-memory system; tests under Wine wrap the
// real one in a ForwardingSystemCalls that fails the one call the real
// system cannot be made to fail.
//
// Paths are ANSI texts in the system code page, as the A functions of the
// system take them.  Errors are the system's own error numbers (the names
// below are the ones the actions tell apart); 0 means success.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// <windows.h> maps these names to its A or W functions; here they name the
// methods below.  Win32 code includes <windows.h> first and calls the
// system's functions by their A names.
#undef CopyFile
#undef MoveFile
#undef DeleteFile
#undef WriteProfileString

namespace syserr {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kFileNotFound = 2;      // ERROR_FILE_NOT_FOUND
inline constexpr std::uint32_t kPathNotFound = 3;      // ERROR_PATH_NOT_FOUND
inline constexpr std::uint32_t kAccessDenied = 5;      // ERROR_ACCESS_DENIED
inline constexpr std::uint32_t kSharingViolation = 32; // ERROR_SHARING_VIOLATION
inline constexpr std::uint32_t kDiskFull = 112;        // ERROR_DISK_FULL
inline constexpr std::uint32_t kFileExists = 80;       // ERROR_FILE_EXISTS
inline constexpr std::uint32_t kDirNotEmpty = 145;     // ERROR_DIR_NOT_EMPTY
inline constexpr std::uint32_t kAlreadyExists = 183;   // ERROR_ALREADY_EXISTS
inline constexpr std::uint32_t kGeneric = 31;          // ERROR_GEN_FAILURE: a failure without a better number
}  // namespace syserr

// File attribute bits, as the system numbers them.
inline constexpr std::uint32_t kAttributeReadOnly = 0x1;
inline constexpr std::uint32_t kAttributeHidden = 0x2;
inline constexpr std::uint32_t kAttributeSystem = 0x4;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;
inline constexpr std::uint32_t kAttributeNormal = 0x80;

// MoveFile flags, as MoveFileExA takes them.
inline constexpr std::uint32_t kMoveReplaceExisting = 0x1;
inline constexpr std::uint32_t kMoveCopyAllowed = 0x2;
inline constexpr std::uint32_t kMoveDelayUntilReboot = 0x4;

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Registry value types, as the system numbers them.
enum class RegistryType : std::uint32_t { None = 0, String = 1, Binary = 3, Dword = 4, MultiString = 7 };

// A file time: 100-nanosecond intervals since 1 January 1601 (UTC).
using FileTime = std::uint64_t;

// A file opened for writing by CreateOutputFile.  Destroying it closes it
// when Close has not run (a failure is then lost).
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Appends `size` bytes; false on an error or a short write (disk full).
    virtual bool Write(const void* data, std::size_t size) = 0;
    // Asks the system to put what was written on the disk; false when it
    // reports that it cannot (a full disk may show only here).
    virtual bool Flush() { return true; }
    // Sets the creation and last-write times (the last-access time stays)
    // to a DOS date and time taken as local time.  False when the date is
    // not valid or the system refuses.
    virtual bool SetDosTime(std::uint16_t dosDate, std::uint16_t dosTime) = 0;
    // Flushes and closes; false when that fails.  Later calls do nothing
    // and return true.
    virtual bool Close() = 0;
    // The system's error of the last call that failed; 0 when none did.
    virtual std::uint32_t Error() const { return 0; }
};

// What a shell link (.lnk) points at.  Empty texts and an absent show
// command are not set on the link, so the system's defaults stay.
struct ShellLinkSpec {
    std::string target;            // program or document
    std::string arguments;
    std::string iconFile;          // with iconIndex, set only when not empty
    int iconIndex = 0;
    std::optional<int> showCommand;  // a ShowWindow value
    std::string workingDirectory;
};

// How saving a shortcut ended, at the step where it stopped.
enum class ShortcutResult {
    kSaved,
    kNoLinkObject,   // the shell link or Internet shortcut object cannot be created
    kUrlRefused,     // the Internet shortcut refused the URL
    kNoPersistFile,  // the object has no persist-file interface
    kSaveFailed,     // saving to the file failed
};

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // ---- Files and folders ----------------------------------------------

    // Creates one folder (its parent must exist).  kAlreadyExists when
    // something of that name is there.
    virtual std::uint32_t CreateFolder(const std::string& path) = 0;
    // Removes an empty folder; kDirNotEmpty (or another error) otherwise.
    virtual std::uint32_t RemoveFolder(const std::string& path) = 0;
    // The attributes of a file or folder; none when nothing of that name
    // exists (or it cannot be reached).
    virtual std::optional<std::uint32_t> Attributes(const std::string& path) = 0;
    virtual std::uint32_t SetAttributes(const std::string& path, std::uint32_t attributes) = 0;
    // Copies `from` over `to` (kFileExists when failIfExists and `to` is
    // there).  The copy keeps the source's last-write time.
    virtual std::uint32_t CopyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
    // MoveFileExA: moves or renames; with kMoveDelayUntilReboot the move is
    // only scheduled for the next restart, and an empty `to` schedules the
    // deletion of `from`.  Windows 95, 98 and ME cannot move that way: there
    // a move now (with kMoveReplaceExisting: the target deleted first, with
    // kMoveCopyAllowed: copied and deleted across drives) is made of the
    // older calls, and a scheduled one fails.
    virtual std::uint32_t MoveFile(const std::string& from, const std::string& to, std::uint32_t flags) = 0;
    virtual std::uint32_t DeleteFile(const std::string& path) = 0;
    // A new empty file with a unique name in the system's temporary folder,
    // its name starting with `prefix`; "" when none can be made.
    virtual std::string CreateTempFile(const std::string& prefix) = 0;
    // Creates or truncates `path` for writing, no sharing.  Null, with the
    // system's error in *error when given, when it cannot be opened.
    virtual std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, std::uint32_t* error) = 0;
    // Creates `path` for writing, no sharing, only when nothing has that
    // name yet.  Null otherwise, with kFileExists in *error (when given) for
    // a name that is taken, or the system's error.  Here as a look and then
    // CreateOutputFile, which a double that changes either call keeps
    // seeing; the real system makes it one call that cannot race.
    virtual std::unique_ptr<OutputFile> CreateNewOutputFile(const std::string& path, std::uint32_t* error) {
        if (Attributes(path)) {
            if (error) *error = syserr::kFileExists;
            return nullptr;
        }
        return CreateOutputFile(path, error);
    }
    // The last-write time of a file; none when it cannot be read.
    virtual std::optional<FileTime> LastWriteTime(const std::string& path) = 0;
    // The file version of the fixed part of the file's version resource,
    // most significant word first, as one number; none when the file cannot
    // be loaded as a module or has no version resource whose signature is
    // 0xFEEF04BD.
    virtual std::optional<std::uint64_t> FileVersion(const std::string& path) = 0;
    // Whether the drive with this root ("C:\") has a known type and a root
    // folder.
    virtual bool DriveHasRoot(const std::string& root) = 0;
    // Opens `path` for reading and writing with no sharing, creating it when
    // missing, reads it whole, writes back what `edit` returns for those
    // bytes and cuts the file to that length.  False when the file cannot be
    // opened, read or written.
    virtual bool RewriteFile(const std::string& path,
                             const std::function<std::string(const std::string&)>& edit) = 0;

    // ---- Registry ----------------------------------------------------------

    // Opens the key with full access and closes it again: kOk when it exists
    // and may be written.
    virtual std::uint32_t OpenKey(RegistryRoot root, const std::string& subKey) = 0;
    // Creates the key (and missing parents) with full access, or opens it
    // when it exists; *created tells which.
    virtual std::uint32_t CreateKey(RegistryRoot root, const std::string& subKey, bool* created) = 0;
    // Writes a value of an existing key (opened with full access, never
    // created here).  An empty name is the key's default value.
    virtual std::uint32_t SetValue(RegistryRoot root, const std::string& subKey, const std::string& name,
                                   RegistryType type, const std::string& data) = 0;
    // Reads a value: its type and bytes as stored.
    virtual std::uint32_t QueryValue(RegistryRoot root, const std::string& subKey, const std::string& name,
                                     RegistryType* type, std::string* data) = 0;
    // Deletes a key; as on NT, a key that still has subkeys is not deleted.
    virtual std::uint32_t DeleteKey(RegistryRoot root, const std::string& subKey) = 0;

    // ---- Shell ---------------------------------------------------------------

    // COM for the calling thread, for the shortcut objects.  Uninitialize
    // only after a successful Initialize.
    virtual bool InitializeCom() = 0;
    virtual void UninitializeCom() = 0;
    // Makes a shell link object, sets it as `link` says and saves it to
    // `path` (".lnk" already appended) without making it the object's
    // current file.
    virtual ShortcutResult SaveShellLink(const ShellLinkSpec& link, const std::string& path) = 0;
    // The same for an Internet shortcut to `url` (default protocol added
    // when the URL has none), saved to `path` (".url" already appended).
    virtual ShortcutResult SaveInternetShortcut(const std::string& url, const std::string& path) = 0;
    // WritePrivateProfileStringA: a bare file name lands in the Windows
    // folder.  False when the system refuses.
    virtual bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                                    const std::string& value) = 0;

    // ---- Processes -----------------------------------------------------------

    // Starts `commandLine` as a process with no inherited handles, in
    // `workingDirectory` (the current folder when empty), its first window
    // shown with `showCommand`; without one the start-up record is left
    // zeroed, so the program shows its window as it chooses.  Waits for its
    // end without limit when `wait`.  False when it did not start.
    virtual bool RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                            std::optional<int> showCommand, bool wait) = 0;
    // Opens a document or address through the shell's default action with
    // `parameters`, no working folder and `showCommand`; when `wait`, waits
    // without limit for the process the shell reports (if any).  False when
    // the shell refused.
    virtual bool ShellOpen(const std::string& path, const std::string& parameters, int showCommand, bool wait) = 0;
    // Suspends the calling thread.
    virtual void Sleep(unsigned milliseconds) = 0;

    // ---- Undoing an installation and reporting its failures ------------------

    // Deletes a value of an existing key (an empty name: the key's default
    // value).
    virtual std::uint32_t DeleteValue(RegistryRoot root, const std::string& subKey, const std::string& name) = 0;
    // The system's text for one of its error numbers, as one line without a
    // final period or line end ("There is not enough space on the disk");
    // "error N" where the system has none.
    virtual std::string ErrorText(std::uint32_t error) = 0;
    // Reads a whole file (opened for reading, shared with readers and
    // writers); files over 64 MB are refused.  The system's error, 0 when
    // *bytes holds the file.
    virtual std::uint32_t ReadFileBytes(const std::string& path, std::string* bytes) = 0;

    // ---- Names -----------------------------------------------------------------

    // The name the system resolves the absolute path `path` to, for telling
    // whether two names mean the same file or folder: "." and ".." taken
    // out, each name that exists in its long form ("C:\PROGRA~1" gives
    // "C:\Program Files"), and a UNC path naming this machine's
    // administrative share of a drive ("\\localhost\C$\x",
    // "\\127.0.0.1\C$\x", "\\<computer name>\C$\x") as that drive's path
    // ("C:\x").  The part from the first name that does not exist on stays
    // as given; a path the system cannot resolve at all comes back as given.
    virtual std::string ResolvedPath(const std::string& path) = 0;

    // ---- Short names -------------------------------------------------------

    // The short (8.3) form of the path of an existing file or folder, as
    // GetShortPathNameA gives it; none when nothing of that name exists or
    // the system gives no short form.  A name that has no short form of its
    // own (it is short already, or the volume keeps no short names) comes
    // back as it is, so the answer is not always short: callers that need
    // 8.3 names check them (IsShortPath).
    virtual std::optional<std::string> ShortPath(const std::string& path) = 0;
};

// Passes every call to another SystemCalls.  Tests derive from it to make
// one call fail (or record it) and leave the rest to the real system.
// CreateNewOutputFile is the one call not passed on: it goes through this
// object's own Attributes and CreateOutputFile, so that a double that
// fails or records file creation still sees every file made.
class ForwardingSystemCalls : public SystemCalls {
public:
    explicit ForwardingSystemCalls(SystemCalls& inner) : inner_(inner) {}

    std::uint32_t CreateFolder(const std::string& path) override { return inner_.CreateFolder(path); }
    std::uint32_t RemoveFolder(const std::string& path) override { return inner_.RemoveFolder(path); }
    std::optional<std::uint32_t> Attributes(const std::string& path) override { return inner_.Attributes(path); }
    std::uint32_t SetAttributes(const std::string& path, std::uint32_t attributes) override {
        return inner_.SetAttributes(path, attributes);
    }
    std::uint32_t CopyFile(const std::string& from, const std::string& to, bool failIfExists) override {
        return inner_.CopyFile(from, to, failIfExists);
    }
    std::uint32_t MoveFile(const std::string& from, const std::string& to, std::uint32_t flags) override {
        return inner_.MoveFile(from, to, flags);
    }
    std::uint32_t DeleteFile(const std::string& path) override { return inner_.DeleteFile(path); }
    std::string CreateTempFile(const std::string& prefix) override { return inner_.CreateTempFile(prefix); }
    std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, std::uint32_t* error) override {
        return inner_.CreateOutputFile(path, error);
    }
    std::optional<FileTime> LastWriteTime(const std::string& path) override { return inner_.LastWriteTime(path); }
    std::optional<std::uint64_t> FileVersion(const std::string& path) override { return inner_.FileVersion(path); }
    bool DriveHasRoot(const std::string& root) override { return inner_.DriveHasRoot(root); }
    bool RewriteFile(const std::string& path, const std::function<std::string(const std::string&)>& edit) override {
        return inner_.RewriteFile(path, edit);
    }
    std::uint32_t OpenKey(RegistryRoot root, const std::string& subKey) override { return inner_.OpenKey(root, subKey); }
    std::uint32_t CreateKey(RegistryRoot root, const std::string& subKey, bool* created) override {
        return inner_.CreateKey(root, subKey, created);
    }
    std::uint32_t SetValue(RegistryRoot root, const std::string& subKey, const std::string& name, RegistryType type,
                           const std::string& data) override {
        return inner_.SetValue(root, subKey, name, type, data);
    }
    std::uint32_t QueryValue(RegistryRoot root, const std::string& subKey, const std::string& name, RegistryType* type,
                             std::string* data) override {
        return inner_.QueryValue(root, subKey, name, type, data);
    }
    std::uint32_t DeleteKey(RegistryRoot root, const std::string& subKey) override {
        return inner_.DeleteKey(root, subKey);
    }
    bool InitializeCom() override { return inner_.InitializeCom(); }
    void UninitializeCom() override { inner_.UninitializeCom(); }
    ShortcutResult SaveShellLink(const ShellLinkSpec& link, const std::string& path) override {
        return inner_.SaveShellLink(link, path);
    }
    ShortcutResult SaveInternetShortcut(const std::string& url, const std::string& path) override {
        return inner_.SaveInternetShortcut(url, path);
    }
    bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& value) override {
        return inner_.WriteProfileString(file, section, key, value);
    }
    bool RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                    std::optional<int> showCommand, bool wait) override {
        return inner_.RunProcess(commandLine, workingDirectory, showCommand, wait);
    }
    bool ShellOpen(const std::string& path, const std::string& parameters, int showCommand, bool wait) override {
        return inner_.ShellOpen(path, parameters, showCommand, wait);
    }
    void Sleep(unsigned milliseconds) override { inner_.Sleep(milliseconds); }
    std::uint32_t DeleteValue(RegistryRoot root, const std::string& subKey, const std::string& name) override {
        return inner_.DeleteValue(root, subKey, name);
    }
    std::string ErrorText(std::uint32_t error) override { return inner_.ErrorText(error); }
    std::uint32_t ReadFileBytes(const std::string& path, std::string* bytes) override {
        return inner_.ReadFileBytes(path, bytes);
    }

    std::string ResolvedPath(const std::string& path) override { return inner_.ResolvedPath(path); }

    std::optional<std::string> ShortPath(const std::string& path) override { return inner_.ShortPath(path); }

protected:
    SystemCalls& inner_;
};
