#pragma once
// An in-memory system for the native tests of the actions, the driver and
// the removal: files and folders, the registry, shortcuts, profile strings,
// processes and delayed moves, with Windows' rules where the actions depend
// on them (paths compare without regard to case; a folder needs its parent;
// a key with subkeys is not deleted; a file in use is not overwritten).
// Any call can be made to fail for one path with Fail().  Not thread-safe:
// one thread at a time, as the installation worker uses it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SystemCalls.h"

class FakeSystemCalls : public SystemCalls {
public:
    // How a file is held open by another program.
    enum class InUse {
        kNo,
        kAsModule,   // a loaded DLL: renamed yes, overwritten or deleted no (access denied)
        kNoSharing,  // opened without sharing: nothing but reading its name (sharing violation)
    };

    struct File {
        std::string name;  // the path as first written
        std::string bytes;
        std::uint32_t attributes = kAttributeArchive;
        FileTime lastWrite = 0;
        FileTime creation = 0;
        std::optional<std::uint64_t> version;  // the version resource, if any
        InUse inUse = InUse::kNo;
    };

    struct Value {
        std::string name;  // as written ("" is the default value)
        RegistryType type = RegistryType::String;
        std::string data;
    };
    struct Key {
        std::string name;                    // "HKLM\\Software\\X", as first written
        std::map<std::string, Value> values; // by lower-case name
    };

    struct Shortcut {
        bool internet = false;
        ShellLinkSpec link;  // shell links
        std::string url;     // Internet shortcuts
    };

    struct ProcessRun {
        std::string commandLine;
        std::string workingDirectory;
        std::optional<int> showCommand;  // none: the program's own
        bool wait = false;
    };
    struct ShellRun {
        std::string path;
        std::string parameters;
        int showCommand = 0;
        bool wait = false;
    };

    FakeSystemCalls();

    // ---- Setting the scene ------------------------------------------------

    // A folder and all its parents.
    void AddFolder(const std::string& path);
    // A file (its folders made as needed); returns it for further settings.
    File& AddFile(const std::string& path, const std::string& bytes, FileTime lastWrite = 0,
                  std::optional<std::uint64_t> version = std::nullopt);
    // A registry key (and its parents) under `root`.
    void AddKey(RegistryRoot root, const std::string& subKey);
    // Makes the next `times` calls of `call` (the method's name, such as
    // "CopyFile") on `path` fail with `error`; -1 times: always.  For
    // CopyFile and MoveFile the path is the destination; for registry calls
    // the subkey; "Write", "Flush" and "Close" fail the calls of the output
    // files CreateOutputFile opened for that path.  An empty path matches
    // every path.
    void Fail(const std::string& call, const std::string& path, std::uint32_t error, int times = -1);
    // CreateOutputFile's files accept this many bytes more, then report a
    // full disk (short write); none: no limit.  A file deleted, truncated
    // or replaced gives its bytes back.
    void SetDiskSpace(std::optional<std::uint64_t> bytes) { diskSpace_ = bytes; }
    // Called for every RunProcess, before it is recorded, so a test can act
    // as the started program would (it may change this system).
    std::function<void(const ProcessRun&)> onRunProcess;
    // The value ShellOpen returns (true by default).
    bool shellOpenSucceeds = true;
    // Whether the shell link and Internet shortcut objects exist.
    bool haveLinkObjects = true;
    // Another name of a path for ResolvedPath: a path that is `alias` or
    // begins with it and a backslash (compared without regard to case)
    // resolves to `name` and the rest; the longest alias that fits wins.
    // Without one a path resolves to itself.
    void SetResolvedName(const std::string& alias, const std::string& name);

    // The short name ("PROGRA~1") of the file or folder at `path`, which
    // ShortPath gives for that name.  A name without one is given as it is,
    // as a system does for a name that is short already (and one that keeps
    // no short names for any name).  Kept by path: moves do not carry it.
    void SetShortName(const std::string& path, const std::string& shortName);

    // ---- Reading the outcome -----------------------------------------------

    const File* FindFile(const std::string& path) const;
    bool HasFolder(const std::string& path) const;
    bool HasKey(RegistryRoot root, const std::string& subKey) const;
    const Value* FindValue(RegistryRoot root, const std::string& subKey, const std::string& name) const;
    const Shortcut* FindShortcut(const std::string& path) const;
    // The profile string written last for this file, section and key; none
    // when never written.  A bare file name stands for the Windows folder.
    std::optional<std::string> ProfileString(const std::string& file, const std::string& section,
                                             const std::string& key) const;
    // Every file path, folder path and key name, for comparing whole systems.
    std::vector<std::string> FilePaths() const;
    std::vector<std::string> FolderPaths() const;
    std::vector<std::string> KeyNames() const;
    // The whole system as text, one line per file (its size and a hash of
    // its bytes), folder,
    // key and value (with its type and bytes), in a fixed order, so that
    // two states compare at a glance; times and open handles left out.
    std::string Snapshot() const;

    // Moves scheduled for the next restart, in order: (from, to); an empty
    // `to` is a deletion.
    const std::vector<std::pair<std::string, std::string>>& PendingMoves() const { return pendingMoves_; }
    // Carries out what waits for the restart, as a restart would, and
    // forgets it: first the [Rename] entries of WinInit.ini in the Windows
    // folder, as Windows 95, 98 and ME do before long names are available
    // (both names of an entry must be 8.3 paths that lead, by each folder's
    // and file's long or short name, to an existing file; other entries are
    // ignored), which then becomes WinInit.bak; then the pending moves.  A
    // deletion of a folder removes it when it is empty by then.
    void Restart();
    const std::vector<ProcessRun>& ProcessRuns() const { return processRuns_; }
    const std::vector<ShellRun>& ShellRuns() const { return shellRuns_; }
    // Every call made, as "Name path", in order.
    const std::vector<std::string>& Calls() const { return calls_; }
    unsigned SleptMilliseconds() const { return slept_; }
    int ComDepth() const { return comDepth_; }

    static constexpr const char* kWindowsFolder = "C:\\WINDOWS";
    static constexpr const char* kTempFolder = "C:\\TEMP\\";

    // ---- SystemCalls ---------------------------------------------------------

    std::optional<std::string> ShortPath(const std::string& path) override;
    std::uint32_t CreateFolder(const std::string& path) override;
    std::uint32_t RemoveFolder(const std::string& path) override;
    std::optional<std::uint32_t> Attributes(const std::string& path) override;
    std::uint32_t SetAttributes(const std::string& path, std::uint32_t attributes) override;
    std::uint32_t CopyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    std::uint32_t MoveFile(const std::string& from, const std::string& to, std::uint32_t flags) override;
    std::uint32_t DeleteFile(const std::string& path) override;
    std::string CreateTempFile(const std::string& prefix) override;
    std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path, std::uint32_t* error) override;
    // kFileExists for a file or folder of that name; otherwise as
    // CreateOutputFile (whose injected failures it meets too).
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
    // "system error N": tests can tell the number from the text.
    std::string ErrorText(std::uint32_t error) override;
    std::uint32_t ReadFileBytes(const std::string& path, std::string* bytes) override;
    std::string ResolvedPath(const std::string& path) override;

    // The DOS date and time an output file was given, as a file time the
    // fake computes without time zones: seconds since 1601 of that calendar
    // date and time, times 10^7.
    static FileTime DosToFileTime(std::uint16_t dosDate, std::uint16_t dosTime);

private:
    class FakeOutputFile;
    friend class FakeOutputFile;

    struct Failure {
        std::string call;
        std::string path;  // lower case; "" for any
        std::uint32_t error;
        int times;
    };

    static std::string Lower(const std::string& text);
    static std::string Parent(const std::string& path);
    std::string KeyId(RegistryRoot root, const std::string& subKey) const;
    // The injected error for this call and path, if any (and counts it).
    std::optional<std::uint32_t> Injected(const std::string& call, const std::string& path);
    void Record(const std::string& call, const std::string& path);
    // Gives a file's bytes back to the disk's free space, when it is counted.
    void FreeSpaceOf(const File& file);
    bool FolderExists(const std::string& lowerPath) const;
    // Whether any file or folder lies inside the folder.
    bool HoldsAnything(const std::string& lowerFolder) const;
    // The lower-case path of the existing file or folder that a path of
    // 8.3 names leads to; none when a name is not 8.3 or leads nowhere.
    std::optional<std::string> ResolveShortPath(const std::string& path) const;
    void CarryOutWinInit();

    std::map<std::string, File> files_;          // by lower-case path
    std::map<std::string, std::string> folders_; // lower-case path -> as written
    std::map<std::string, Key> keys_;            // by KeyId
    std::map<std::string, Shortcut> shortcuts_;  // by lower-case path
    std::map<std::string, std::string> shortNames_;  // lower-case path -> short name
    std::map<std::string, std::string> profile_; // "file|section|key" lower case -> value
    std::vector<std::pair<std::string, std::string>> pendingMoves_;
    std::vector<ProcessRun> processRuns_;
    std::vector<ShellRun> shellRuns_;
    std::vector<std::string> calls_;
    std::vector<Failure> failures_;
    std::optional<std::uint64_t> diskSpace_;
    std::map<std::string, std::string> resolvedNames_;  // lower-case alias -> name
    unsigned slept_ = 0;
    int comDepth_ = 0;
    int tempCounter_ = 0;
    FileTime clock_ = 0;  // the time the fake gives files it writes without one
};
