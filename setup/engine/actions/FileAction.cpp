#include "FileAction.h"

#include "ErrorLog.h"
#include "Exceptions.h"
#include "FileRemoval.h"
#include "InstallLog.h"
#include "Paths.h"
#include "ProgressDisplay.h"
#include "RegistryAction.h"
#include "SharedCount.h"
#include "SystemCalls.h"

namespace {

constexpr int kHideWindow = 0;  // SW_HIDE

constexpr char kInUseNotReplacedText[] = "the file is in use, and the restart cannot replace it";

bool IsFolder(const std::optional<std::uint32_t>& attributes) {
    return attributes && (*attributes & kAttributeDirectory);
}

}  // namespace

FileAction::FileAction(InstallLog& log, ProgressDisplay& progress, SystemCalls& system,
                       const FileInstallSettings& settings, ErrorLog* errors)
    : log_(log),
      progress_(progress),
      system_(system),
      errors_(errors),
      setupDir_(settings.setupDir),
      replacer_(system, settings.version, settings.windowsFolder) {
    if (!archive_.Open(kArchiveName)) throw FileException(kArchiveName, FileException::kNotFound);
}

std::string FileAction::ProblemText(const std::string& target, const std::string& reason) {
    return "Cannot install file: " + target + " (" + reason + ")";
}

void FileAction::Problem(const std::string& target, const std::string& reason) {
    if (errors_) errors_->Add(ProblemText(target, reason));
}

void FileAction::Apply(const std::string& record) {
    const std::optional<FileRecord> file = ParseFileRecord(record);
    if (!file) return;
    progress_.SetStatus(file->target);
    if (file->target.size() > kMaxPathLength) {
        if (errors_) errors_->Add(TooLongPathText("Cannot install file: ", file->target));
        return;
    }
    std::string reason;
    if (!MakeFolder(SplitPath(file->target).directory, &reason)) return Problem(file->target, reason);
    deferred_ = false;
    // Most targets are new: making the file is then also the look that
    // says nothing was there.  Whatever keeps it from being made (a file or
    // folder of that name, a refusal, an entry that cannot be read) leaves
    // everything as it was, and the record goes the general way.
    bool created = false;
    if (ExtractNew(file->source, file->target, &created, &reason)) {
        if (!(file->flags & kFileFlagNoLog)) log_.Add(LogItem::File, file->target);
        return Finish(*file);
    }
    if (created) return Problem(file->target, reason);
    // Known before the record changes anything: an undo must leave a file
    // that was there before.
    const std::optional<std::uint32_t> existing = system_.Attributes(file->target);
    const bool existed = existing.has_value();
    std::string problem;
    if (!Install(*file, existing, &reason, &problem)) return Problem(file->target, reason);
    if (!problem.empty()) Problem(file->target, problem);

    const bool logged = !(file->flags & kFileFlagNoLog);
    if (logged) {
        if (existed) {
            log_.AddExisting(LogItem::File, file->target);
        } else {
            log_.Add(LogItem::File, file->target);
        }
    }
    Finish(*file);
}

void FileAction::Finish(const FileRecord& file) {
    if (file.flags & kFileFlagShared) {
        NoteValueBefore(system_, log_, "HKLM", kSharedDllsKey, file.target);
        IncreaseSharedCount(system_, file.target);
    }
    if ((file.flags & kFileFlagRegister) && !deferred_) {
        Register(file);
        if (!(file.flags & kFileFlagNoLog)) log_.Add(LogItem::RegisteredFile, file.target);
    }
    if (file.flags & kFileFlagAttributes) system_.SetAttributes(file.target, file.attributes);
}

void FileAction::Remove(const std::string& item) { RemoveInstalledFile(system_, item); }

bool FileAction::MakeFolder(const std::string& folder, std::string* reason) {
    // A target without a backslash has no folder to put it in.
    if (folder.empty()) {
        *reason = "the path names no folder";
        return false;
    }
    if (madeFolders_.count(folder)) return true;
    std::uint32_t error = system_.CreateFolder(folder);
    if (error != syserr::kOk && error != syserr::kAlreadyExists) {
        if (const auto steps = FolderSteps(folder)) {
            for (std::size_t i = 0; i + 1 < steps->size(); ++i) system_.CreateFolder(folder.substr(0, (*steps)[i]));
        }
        error = system_.CreateFolder(folder);
    }
    if (error == syserr::kOk) {
        log_.Add(LogItem::Folder, folder);
        madeFolders_.insert(folder);
        return true;
    }
    // A drive's root ("C:") cannot be created, yet holds files: what counts
    // is that the folder is there.
    if (error == syserr::kAlreadyExists || IsFolder(system_.Attributes(folder))) {
        madeFolders_.insert(folder);
        return true;
    }
    *reason = system_.ErrorText(error);
    return false;
}

bool FileAction::Install(const FileRecord& file, const std::optional<std::uint32_t>& existing, std::string* reason,
                         std::string* problem) {
    // Relies on the reader to remove what it wrote when it fails, so that no
    // partial file is left at the target.
    if (!existing) return Extract(file.source, file.target, reason);
    // A folder of that name is never replaced (nor renamed away).
    if (IsFolder(existing)) {
        *reason = "a folder has that name";
        return false;
    }
    if (file.mode < 0 || file.mode > 6) return true;

    const std::string newCopy = system_.CreateTempFile("tmp");
    if (newCopy.empty()) {
        *reason = "no temporary file can be made";
        return false;
    }
    if (!Extract(file.source, newCopy, reason)) {
        system_.DeleteFile(newCopy);
        return false;
    }
    bool replace = true;
    if (file.mode != 0) {
        const FileFacts fresh{system_.FileVersion(newCopy), system_.LastWriteTime(newCopy)};
        const FileFacts old{system_.FileVersion(file.target), system_.LastWriteTime(file.target)};
        replace = ShouldReplace(file.mode, fresh, old);
    }
    const Replacement replacement = replace ? replacer_.Replace(newCopy, file.target) : Replacement::kReplaced;
    if (replacement == Replacement::kAtRestart) {
        // The restart needs the new copy.
        deferred_ = true;
        return true;
    }
    system_.DeleteFile(newCopy);
    if (replacement == Replacement::kUnscheduled) {
        // A file in use that no restart will replace is not installed, and
        // never will be: the record failed.
        *reason = kInUseNotReplacedText;
        return false;
    }
    if (replacement == Replacement::kNotReplaced) {
        deferred_ = true;
        *problem = system_.ErrorText(replacer_.LastFailure());
    }
    return true;
}

bool FileAction::ExtractNew(const std::string& source, const std::string& path, bool* created, std::string* reason) {
    *created = false;
    if (!archive_.Locate(source)) return false;
    if (archive_.ExtractCurrentToNew(path, system_, progress_, created)) return true;
    const std::uint32_t error = archive_.LastSystemError();
    *reason = error ? system_.ErrorText(error) : archive_.LastError();
    return false;
}

bool FileAction::Extract(const std::string& source, const std::string& path, std::string* reason) {
    if (archive_.Locate(source) && archive_.ExtractCurrentTo(path, system_, progress_)) return true;
    const std::uint32_t error = archive_.LastSystemError();
    *reason = error ? system_.ErrorText(error) : archive_.LastError();
    return false;
}

void FileAction::Register(const FileRecord& file) {
    madeFolders_.clear();
    // The program's path is quoted too: unquoted, a setup folder with a
    // blank in its name ("C:\Setup Files") would let the system try
    // "C:\Setup.exe" first.
    const std::string commandLine = "\"" + setupDir_ + "\\Regsvr32.exe\" /s \"" + file.target + "\"";
    // A registration that does not start is not reported: the file is
    // installed all the same.
    system_.RunProcess(commandLine, "", kHideWindow, true);
}
