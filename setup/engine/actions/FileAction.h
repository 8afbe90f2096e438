#pragma once
// The records of APPLICATION_FILES, SHARED_FILES and SYSTEM_FILES: each
// extracts one entry of setup.zip to its target, under the record's
// overwrite mode when the target exists, and then logs, counts, registers
// and sets the attributes of the installed file as its flags say.  A file
// that cannot be installed is said in the error log, and the run goes on
// with the next record.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "ArchiveReader.h"
#include "FileReplacer.h"
#include "FileRules.h"
#include "RecordAction.h"
#include "WindowsVersion.h"

class ErrorLog;
class InstallLog;
class ProgressDisplay;
class SystemCalls;

// Where the file records find what they need besides the archive.
struct FileInstallSettings {
    std::string setupDir;       // the installer's folder (SetupDir), which holds Regsvr32.exe
    std::string windowsFolder;  // the Windows folder, which holds WinInit.ini (95, 98, ME)
    WindowsVersion version;     // the running system, for the replacement of files in use
};

class FileAction : public RecordAction {
public:
    // The archive, opened by this bare name in the current folder.
    static constexpr const char* kArchiveName = "setup.zip";

    // Opens the archive and keeps it open for the action's life.  Throws
    // FileException("setup.zip", 1) when it cannot be opened.  Everything
    // given must outlive the action; `errors` (may be null) hears of the
    // files that could not be installed.
    FileAction(InstallLog& log, ProgressDisplay& progress, SystemCalls& system, const FileInstallSettings& settings,
               ErrorLog* errors = nullptr);

    // The error log's line for a file that could not be installed:
    // "Cannot install file: " + target + " (" + reason + ")".
    static std::string ProblemText(const std::string& target, const std::string& reason);

    // Installs one record "identifier,source,target,flags,mode,attributes"
    // (see ParseFileRecord):
    //  1. shows the target in the status text; a target longer than
    //     kMaxPathLength fails here;
    //  2. creates the target's folder with any missing parents, logging the
    //     folder itself (not its parents) when it was created; a folder that
    //     can be neither created nor found fails the record;
    //  3. a missing target: the entry is extracted straight to it (a failed
    //     extraction leaves no file there);
    //     an existing target, modes 0 to 6: the entry is extracted to a
    //     temporary file, and the target replaced (mode 0) or replaced when
    //     ShouldReplace says so; a replacement deferred to the restart leaves
    //     the temporary file for it and marks the record deferred, one that
    //     cannot be scheduled for the restart (Replacement::kUnscheduled)
    //     skips the record;
    //     any other mode: the existing file stays and nothing is extracted;
    //     a target that is a folder fails the record;
    //  4. once installed (also when an existing file was kept, and when its
    //     replacement failed: the earlier file is still the product's):
    //     logs the file unless flag 8 (as there before the run when it
    //     existed), raises its shared count for flag 4 (noting the count's
    //     earlier value in the log), for flag 2 runs
    //     ""<SetupDir>\Regsvr32.exe" /s "<target>"" hidden, waits for it and
    //     logs the file as registered unless flag 8 (a record whose
    //     replacement was deferred is not registered now), and for flag 16
    //     sets the attributes of field 6.
    // A failed step skips the rest of the record; the failure, and a
    // replacement that failed, is said in the error log (ProblemText with the
    // system's reason).  A file kept on purpose is no failure.
    void Apply(const std::string& record) override;
    // Deletes a logged file (RemoveInstalledFile).
    void Remove(const std::string& item) override;

    // Whether a replacement was deferred to the next restart.
    bool RestartRequired() const { return replacer_.RestartRequired(); }

private:
    // Creates the target's folder; false, with the reason, when the record
    // must be skipped.
    bool MakeFolder(const std::string& folder, std::string* reason);
    // Puts the record's file in place; false, with the reason, when it is
    // not installed.  A replacement that failed leaves the existing file and
    // returns true with the reason in *problem.
    // `existing` holds the target's attributes, none when it is not there.
    bool Install(const FileRecord& file, const std::optional<std::uint32_t>& existing, std::string* reason,
                 std::string* problem);
    bool Extract(const std::string& source, const std::string& path, std::string* reason);
    // Extracts into a target no file has yet; *created false (and nothing
    // touched) when the target could not be made that way.
    bool ExtractNew(const std::string& source, const std::string& path, bool* created, std::string* reason);
    // What every installed file gets after its data: the shared count, the
    // registration and the attributes its record asks for.
    void Finish(const FileRecord& file);
    void Register(const FileRecord& file);
    void Problem(const std::string& target, const std::string& reason);

    InstallLog& log_;
    ProgressDisplay& progress_;
    SystemCalls& system_;
    ErrorLog* errors_;
    std::string setupDir_;
    ArchiveReader archive_;
    FileReplacer replacer_;
    bool deferred_ = false;  // the current record's replacement waits for the restart
    // Folders this run has seen to exist: the next file for one of them
    // needs no call to make it.  Forgotten when a record runs a program,
    // which might change the folders.
    std::set<std::string> madeFolders_;
};
