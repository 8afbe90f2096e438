#pragma once
// The installation log, setup.log: everything an installation created, and
// the texts the uninstaller needs.  The installation run adds items; the log
// is written once into the installation folder and may then be encoded.
//
// File format (every line ends with CR LF): "[COMMON]" and the common lines
// in the order added; then the headers SHAREDFILES, STDFILES, APPFILES,
// APPFOLDERS, APPDIR, REGVALUES, REGENTRY, REGDLLS, RUNAPPS, each followed
// by its items, the item added last first, so inner folders and subkeys
// stand before what contains them.  Every header is written, also when its
// list is empty.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the installation is creating at the moment; decides where files and
// folders are listed.
enum class InstallGroup { Application = 0, System = 1, Shared = 2, Shortcut = 4 };

enum class LogItem { File, Folder, RegisteredFile, RegistryKey, RegistryValue, ProgramToRun };

class InstallLog {
public:
    // The log's path is folder, a backslash unless folder ends with one, then
    // fileName.  An enabled log lists its own path among the files at once,
    // so the uninstaller removes it too.  A disabled log records and writes
    // nothing.
    InstallLog(const std::string& folder, const std::string& fileName, bool disabled);
    // Writes the file when the log is enabled and Write has not run yet.
    // Never throws: a failure here is lost, so callers that must report it
    // call Write first.
    ~InstallLog();

    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // Initially Application.
    void SetGroup(InstallGroup group);
    // Lists `text` by its kind and the current group.  A text the list
    // already holds (exact, case-sensitive) is not listed again.
    //   File: Application, Shortcut -> APPFILES; System -> STDFILES;
    //         Shared -> SHAREDFILES.
    //   Folder: Application -> APPDIR; any other group -> APPFOLDERS.
    //   RegisteredFile -> REGDLLS, RegistryKey -> REGENTRY,
    //   RegistryValue -> REGVALUES, ProgramToRun -> RUNAPPS.
    void Add(LogItem kind, const std::string& text);
    // Appends a line to COMMON; duplicates are kept.
    void AddCommon(const std::string& line);
    // Takes over the items of the log an earlier installation left in the
    // same place (`bytes`, plain or encoded): installing over it must not
    // forget what it created, or one removal would leave that behind (the
    // folders and keys it made already exist now, so this run cannot list
    // them).  Its items count as older than every item of this run: each
    // list writes them after its own, in their earlier order, leaving out
    // blank lines and what this run lists itself.  COMMON and RUNAPPS stay
    // this run's own.  Bytes that are no log add nothing, and neither does a
    // last line cut short.
    void KeepEarlierItems(std::string_view bytes);

    // Creates (or replaces) the file and writes Text() to it.  Runs at most
    // once: after it has returned or thrown, neither Write nor the destructor
    // writes again (the file may have been encoded meanwhile).  Does nothing
    // for a disabled log.  Throws FileException(Path(), 5) when the file
    // cannot be created or not every byte reaches the disk; the file may then
    // be missing or cut short.
    void Write();

    // The bytes Write writes: each line end, and each LF inside a line, is
    // CR LF, as a C stream in text mode writes them ("a\n\rb" becomes
    // "a\r\n\rb").  Empty for a disabled log.
    std::string Text() const;

    const std::string& Path() const { return path_; }
    bool Disabled() const { return disabled_; }
    bool Written() const { return written_; }

private:
    // The lists besides COMMON, in the order the file holds them.
    enum List { kSharedFiles, kStdFiles, kAppFiles, kAppFolders, kAppDir,
                kRegValues, kRegEntry, kRegDlls, kRunApps, kListCount };
    struct UniqueList {
        std::vector<std::string> items;  // in the order added
        std::set<std::string> seen;
    };

    static List ListFor(LogItem kind, InstallGroup group);
    void WriteFile();

    std::string path_;
    bool disabled_;
    bool written_ = false;
    InstallGroup group_ = InstallGroup::Application;
    std::vector<std::string> common_;
    std::array<UniqueList, kListCount> lists_;
    std::array<std::vector<std::string>, kListCount> earlier_;  // file order: newest first
};

// The encoding step run after the log is written: when the whole file could
// be read and its first byte is "[", every byte is replaced by its
// complement (255 minus the byte) in place.  Returns true when it encoded.
// A missing, empty, unreadable or already encoded file is left unchanged (so
// the step may run any number of times), and a failed write-back puts the
// plain bytes back; both give false.
bool EncodeLogFile(const std::string& path);
