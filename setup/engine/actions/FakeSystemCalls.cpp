#include "FakeSystemCalls.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>

namespace {

const char* RootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKCR";
    case RegistryRoot::CurrentUser: return "HKCU";
    case RegistryRoot::LocalMachine: return "HKLM";
    case RegistryRoot::Users: return "HKU";
    }
    return "?";
}

std::string WithoutTrailingBackslashes(std::string path) {
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

bool IsDrive(const std::string& lowerPath) {
    return lowerPath.size() == 2 && lowerPath[1] == ':' && lowerPath[0] >= 'a' && lowerPath[0] <= 'z';
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Whether `name` is an 8.3 name as the restart of Windows 95, 98 and ME
// reads one: one to eight characters, then optionally a dot and one to three
// more, without blanks or the characters short names cannot hold.
bool IsEightDotThree(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string::npos && extension.empty()) return false;
    for (char c : base + extension) {
        if (static_cast<unsigned char>(c) <= ' ' || std::strchr("\"*+,./:;<=>?[\\]|", c)) return false;
    }
    return true;
}

std::vector<std::string> SplitAtBackslashes(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('\\', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

}  // namespace

// Writes straight into the fake's file, so a half-written file is there to
// be seen when writing stops part way.  Write, Flush and Close can be made
// to fail like the other calls (Fail("Write", path, ...)).
class FakeSystemCalls::FakeOutputFile : public OutputFile {
public:
    FakeOutputFile(FakeSystemCalls& system, std::string key) : system_(system), key_(std::move(key)) {}
    bool Write(const void* data, std::size_t size) override {
        auto it = system_.files_.find(key_);
        if (closed_ || it == system_.files_.end()) return Failed(syserr::kGeneric);
        if (auto injected = system_.Injected("Write", key_)) return Failed(*injected);
        std::size_t accepted = size;
        if (system_.diskSpace_) {
            accepted = static_cast<std::size_t>(std::min<std::uint64_t>(size, *system_.diskSpace_));
            *system_.diskSpace_ -= accepted;
        }
        it->second.bytes.append(static_cast<const char*>(data), accepted);
        return accepted == size || Failed(syserr::kDiskFull);
    }
    bool Flush() override {
        if (closed_) return Failed(syserr::kGeneric);
        if (auto injected = system_.Injected("Flush", key_)) return Failed(*injected);
        return true;
    }
    bool SetDosTime(std::uint16_t dosDate, std::uint16_t dosTime) override {
        auto it = system_.files_.find(key_);
        if (closed_ || it == system_.files_.end()) return false;
        const FileTime time = DosToFileTime(dosDate, dosTime);
        if (time == 0) return false;
        it->second.lastWrite = it->second.creation = time;
        return true;
    }
    bool Close() override {
        if (closed_) return true;
        closed_ = true;
        if (auto injected = system_.Injected("Close", key_)) return Failed(*injected);
        return true;
    }
    std::uint32_t Error() const override { return error_; }

private:
    bool Failed(std::uint32_t error) {
        error_ = error;
        return false;
    }

    FakeSystemCalls& system_;
    std::string key_;
    bool closed_ = false;
    std::uint32_t error_ = syserr::kOk;
};

FakeSystemCalls::FakeSystemCalls() {
    AddFolder(kWindowsFolder);
    AddFolder(std::string(kWindowsFolder) + "\\system32");
    AddFolder(kTempFolder);
}

std::string FakeSystemCalls::Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string FakeSystemCalls::Parent(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FakeSystemCalls::KeyId(RegistryRoot root, const std::string& subKey) const {
    const std::string sub = WithoutTrailingBackslashes(Lower(subKey));
    return Lower(RootName(root)) + (sub.empty() ? "" : "\\" + sub);
}

bool FakeSystemCalls::FolderExists(const std::string& lowerPath) const {
    const std::string path = WithoutTrailingBackslashes(lowerPath);
    return IsDrive(path) || folders_.count(path) > 0;
}

void FakeSystemCalls::FreeSpaceOf(const File& file) {
    if (diskSpace_) *diskSpace_ += file.bytes.size();
}

void FakeSystemCalls::Record(const std::string& call, const std::string& path) { calls_.push_back(call + " " + path); }

std::optional<std::uint32_t> FakeSystemCalls::Injected(const std::string& call, const std::string& path) {
    Record(call, path);
    const std::string lower = Lower(path);
    for (Failure& failure : failures_) {
        if (failure.call != call || failure.times == 0) continue;
        if (!failure.path.empty() && failure.path != lower) continue;
        if (failure.times > 0) --failure.times;
        return failure.error;
    }
    return std::nullopt;
}

FileTime FakeSystemCalls::DosToFileTime(std::uint16_t dosDate, std::uint16_t dosTime) {
    const int year = 1980 + (dosDate >> 9), month = (dosDate >> 5) & 15, day = dosDate & 31;
    const int hour = dosTime >> 11, minute = (dosTime >> 5) & 63, second = (dosTime & 31) * 2;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return 0;
    if (day > kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0)) return 0;
    std::uint64_t days = 0;
    for (int y = 1601; y < year; ++y) days += IsLeapYear(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += kDays[m - 1] + (m == 2 && IsLeapYear(year) ? 1 : 0);
    days += static_cast<std::uint64_t>(day - 1);
    const std::uint64_t seconds = days * 86400 + static_cast<std::uint64_t>(hour * 3600 + minute * 60 + second);
    return seconds * 10000000ull;
}

// ---- Setting the scene --------------------------------------------------------

void FakeSystemCalls::AddFolder(const std::string& path) {
    const std::string folder = WithoutTrailingBackslashes(path);
    if (folder.empty() || IsDrive(Lower(folder))) return;
    AddFolder(Parent(folder));
    folders_.emplace(Lower(folder), folder);
}

FakeSystemCalls::File& FakeSystemCalls::AddFile(const std::string& path, const std::string& bytes,
                                                FileTime lastWrite, std::optional<std::uint64_t> version) {
    AddFolder(Parent(path));
    File& file = files_[Lower(path)];
    file = File{};
    file.name = path;
    file.bytes = bytes;
    file.lastWrite = file.creation = lastWrite;
    file.version = version;
    return file;
}

void FakeSystemCalls::AddKey(RegistryRoot root, const std::string& subKey) {
    const std::string sub = WithoutTrailingBackslashes(subKey);
    // Parents first, so every level exists, as the system's creation makes them.
    for (std::size_t slash = sub.find('\\'); slash != std::string::npos; slash = sub.find('\\', slash + 1)) {
        Key& parent = keys_[KeyId(root, sub.substr(0, slash))];
        if (parent.name.empty()) parent.name = std::string(RootName(root)) + "\\" + sub.substr(0, slash);
    }
    Key& key = keys_[KeyId(root, sub)];
    if (key.name.empty()) key.name = std::string(RootName(root)) + (sub.empty() ? "" : "\\" + sub);
}

void FakeSystemCalls::SetResolvedName(const std::string& alias, const std::string& name) {
    resolvedNames_[Lower(alias)] = name;
}

void FakeSystemCalls::Fail(const std::string& call, const std::string& path, std::uint32_t error, int times) {
    failures_.push_back({call, Lower(path), error, times});
}

// ---- Reading the outcome ---------------------------------------------------------

const FakeSystemCalls::File* FakeSystemCalls::FindFile(const std::string& path) const {
    auto it = files_.find(Lower(path));
    return it == files_.end() ? nullptr : &it->second;
}

bool FakeSystemCalls::HasFolder(const std::string& path) const { return FolderExists(Lower(path)); }

bool FakeSystemCalls::HasKey(RegistryRoot root, const std::string& subKey) const {
    return keys_.count(KeyId(root, subKey)) > 0;
}

const FakeSystemCalls::Value* FakeSystemCalls::FindValue(RegistryRoot root, const std::string& subKey,
                                                         const std::string& name) const {
    auto key = keys_.find(KeyId(root, subKey));
    if (key == keys_.end()) return nullptr;
    auto value = key->second.values.find(Lower(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

const FakeSystemCalls::Shortcut* FakeSystemCalls::FindShortcut(const std::string& path) const {
    auto it = shortcuts_.find(Lower(path));
    return it == shortcuts_.end() ? nullptr : &it->second;
}

std::optional<std::string> FakeSystemCalls::ProfileString(const std::string& file, const std::string& section,
                                                          const std::string& key) const {
    const std::string path = file.find('\\') == std::string::npos ? std::string(kWindowsFolder) + "\\" + file : file;
    auto it = profile_.find(Lower(path + "|" + section + "|" + key));
    if (it == profile_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> FakeSystemCalls::FilePaths() const {
    std::vector<std::string> paths;
    for (const auto& [key, file] : files_) paths.push_back(file.name);
    return paths;
}

std::vector<std::string> FakeSystemCalls::FolderPaths() const {
    std::vector<std::string> paths;
    for (const auto& [key, name] : folders_) paths.push_back(name);
    return paths;
}

std::vector<std::string> FakeSystemCalls::KeyNames() const {
    std::vector<std::string> names;
    for (const auto& [id, key] : keys_) names.push_back(key.name);
    return names;
}

std::string FakeSystemCalls::Snapshot() const {
    std::string text;
    for (const auto& [key, file] : files_) {
        // The size and a hash keep the text short however large the file.
        text += "file " + file.name + " (" + std::to_string(file.bytes.size()) + " bytes, hash " +
                std::to_string(std::hash<std::string>()(file.bytes)) + ")\n";
    }
    for (const auto& [key, name] : folders_) text += "folder " + name + "\n";
    for (const auto& [id, key] : keys_) {
        text += "key " + key.name + "\n";
        for (const auto& [lower, value] : key.values) {
            text += "  value " + value.name + " = " + std::to_string(static_cast<std::uint32_t>(value.type)) + ":" +
                    value.data + "\n";
        }
    }
    return text;
}

void FakeSystemCalls::SetShortName(const std::string& path, const std::string& shortName) {
    shortNames_[WithoutTrailingBackslashes(Lower(path))] = shortName;
}

std::optional<std::string> FakeSystemCalls::ShortPath(const std::string& path) {
    if (Injected("ShortPath", path)) return std::nullopt;
    if (!files_.count(Lower(path)) && !FolderExists(Lower(path))) return std::nullopt;
    std::string result, longPrefix;
    const std::vector<std::string> parts = SplitAtBackslashes(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (i > 0) {
            longPrefix += '\\';
            result += '\\';
        }
        longPrefix += part;
        const auto shortName = shortNames_.find(Lower(longPrefix));
        result += shortName != shortNames_.end() && !part.empty() ? shortName->second : part;
    }
    return result;
}

std::optional<std::string> FakeSystemCalls::ResolveShortPath(const std::string& path) const {
    const std::vector<std::string> parts = SplitAtBackslashes(path);
    if (parts.size() < 2 || !IsDrive(Lower(parts[0]))) return std::nullopt;
    std::string current = Lower(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!IsEightDotThree(parts[i])) return std::nullopt;
        const std::string wanted = Lower(parts[i]);
        std::optional<std::string> found;
        auto consider = [&](const std::string& key) {
            if (found || key.size() <= current.size() || Parent(key) != current) return;
            const auto shortName = shortNames_.find(key);
            if (key.substr(current.size() + 1) == wanted ||
                (shortName != shortNames_.end() && Lower(shortName->second) == wanted))
                found = key;
        };
        for (const auto& entry : files_) consider(entry.first);
        for (const auto& entry : folders_) consider(entry.first);
        if (!found) return std::nullopt;
        current = *found;
    }
    return current;
}

void FakeSystemCalls::CarryOutWinInit() {
    const std::string winInit = Lower(std::string(kWindowsFolder) + "\\WinInit.Ini");
    const auto it = files_.find(winInit);
    if (it == files_.end()) return;
    const std::string text = it->second.bytes;
    bool inRename = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inRename = Lower(line) == "[rename]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inRename || equals == std::string::npos) continue;
        const std::string to = line.substr(0, equals), from = line.substr(equals + 1);
        const std::optional<std::string> source = ResolveShortPath(from);
        if (!source || !files_.count(*source)) continue;
        if (Lower(to) == "nul") {
            files_.erase(*source);
            continue;
        }
        // Renames stay on their drive; the new name's folder must exist, and
        // a file of that name is replaced.
        if (Lower(to.substr(0, 2)) != source->substr(0, 2)) continue;
        std::optional<std::string> target = ResolveShortPath(to);
        std::string targetName;
        if (target && files_.count(*target)) {
            targetName = files_[*target].name;
        } else {
            const std::optional<std::string> folder = ResolveShortPath(Parent(to));
            const std::string name = to.substr(to.rfind('\\') + 1);
            if (!folder || !FolderExists(*folder) || !IsEightDotThree(name)) continue;
            target = *folder + "\\" + Lower(name);
            targetName = (folders_.count(*folder) ? folders_[*folder] : to.substr(0, 2)) + "\\" + name;
        }
        File moved = files_[*source];
        files_.erase(*source);
        moved.name = targetName;
        files_[*target] = moved;
    }
    File done = files_[winInit];
    files_.erase(winInit);
    done.name = std::string(kWindowsFolder) + "\\WinInit.bak";
    files_[Lower(done.name)] = done;
}

void FakeSystemCalls::Restart() {
    CarryOutWinInit();
    for (const auto& [from, to] : pendingMoves_) {
        auto source = files_.find(Lower(from));
        if (source == files_.end()) {
            // The system deletes a folder at the restart when it is empty then.
            const std::string folder = WithoutTrailingBackslashes(Lower(from));
            if (to.empty() && folders_.count(folder) && !HoldsAnything(folder)) folders_.erase(folder);
            continue;
        }
        File moved = source->second;
        files_.erase(source);
        if (to.empty()) continue;
        moved.name = to;
        files_[Lower(to)] = moved;
    }
    pendingMoves_.clear();
    for (auto& [key, file] : files_) file.inUse = InUse::kNo;
}

// ---- Files and folders -----------------------------------------------------------

std::uint32_t FakeSystemCalls::CreateFolder(const std::string& path) {
    if (auto error = Injected("CreateFolder", path)) return *error;
    const std::string folder = WithoutTrailingBackslashes(path);
    const std::string lower = Lower(folder);
    if (folder.empty()) return syserr::kPathNotFound;
    if (FolderExists(lower) || files_.count(lower)) return syserr::kAlreadyExists;
    if (!FolderExists(Lower(Parent(folder)))) return syserr::kPathNotFound;
    folders_.emplace(lower, folder);
    return syserr::kOk;
}

std::uint32_t FakeSystemCalls::RemoveFolder(const std::string& path) {
    if (auto error = Injected("RemoveFolder", path)) return *error;
    const std::string lower = WithoutTrailingBackslashes(Lower(path));
    if (!folders_.count(lower)) return syserr::kFileNotFound;
    if (HoldsAnything(lower)) return syserr::kDirNotEmpty;
    folders_.erase(lower);
    return syserr::kOk;
}

bool FakeSystemCalls::HoldsAnything(const std::string& lowerFolder) const {
    const std::string inside = lowerFolder + "\\";
    auto within = [&](const std::string& key) { return key.compare(0, inside.size(), inside) == 0; };
    for (const auto& [key, file] : files_) {
        if (within(key)) return true;
    }
    for (const auto& [key, name] : folders_) {
        if (within(key)) return true;
    }
    return false;
}

std::optional<std::uint32_t> FakeSystemCalls::Attributes(const std::string& path) {
    if (Injected("Attributes", path)) return std::nullopt;
    const std::string lower = Lower(path);
    auto it = files_.find(lower);
    if (it != files_.end()) return it->second.attributes;
    if (FolderExists(lower)) return kAttributeDirectory;
    return std::nullopt;
}

std::uint32_t FakeSystemCalls::SetAttributes(const std::string& path, std::uint32_t attributes) {
    if (auto error = Injected("SetAttributes", path)) return *error;
    const std::string lower = Lower(path);
    auto it = files_.find(lower);
    if (it != files_.end()) {
        it->second.attributes = attributes & ~kAttributeDirectory;
        if (it->second.attributes == 0) it->second.attributes = kAttributeNormal;
        return syserr::kOk;
    }
    return FolderExists(lower) ? syserr::kOk : syserr::kFileNotFound;
}

std::uint32_t FakeSystemCalls::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    if (auto error = Injected("CopyFile", to)) return *error;
    auto source = files_.find(Lower(from));
    if (source == files_.end()) return syserr::kFileNotFound;
    if (source->second.inUse == InUse::kNoSharing) return syserr::kSharingViolation;
    if (!FolderExists(Lower(Parent(to)))) return syserr::kPathNotFound;
    auto target = files_.find(Lower(to));
    if (target != files_.end()) {
        if (failIfExists) return syserr::kFileExists;
        if (target->second.inUse != InUse::kNo) return syserr::kSharingViolation;
        if (target->second.attributes & kAttributeReadOnly) return syserr::kAccessDenied;
    } else if (FolderExists(Lower(to))) {
        return syserr::kAccessDenied;
    }
    File copy = source->second;
    copy.name = target != files_.end() ? target->second.name : to;
    copy.inUse = InUse::kNo;
    copy.creation = ++clock_;
    files_[Lower(to)] = copy;
    return syserr::kOk;
}

std::uint32_t FakeSystemCalls::MoveFile(const std::string& from, const std::string& to, std::uint32_t flags) {
    if (auto error = Injected("MoveFile", to.empty() ? from : to)) return *error;
    if (flags & kMoveDelayUntilReboot) {
        // The system only notes the move; it does not even look at the source.
        pendingMoves_.emplace_back(from, to);
        return syserr::kOk;
    }
    auto source = files_.find(Lower(from));
    if (source == files_.end()) return syserr::kFileNotFound;
    if (source->second.inUse == InUse::kNoSharing) return syserr::kSharingViolation;
    if (to.empty() || !FolderExists(Lower(Parent(to)))) return syserr::kPathNotFound;
    auto target = files_.find(Lower(to));
    if (target != files_.end() && target != source) {
        if (!(flags & kMoveReplaceExisting)) return syserr::kAlreadyExists;
        if (target->second.inUse != InUse::kNo || (target->second.attributes & kAttributeReadOnly))
            return syserr::kAccessDenied;
    }
    if (target != files_.end() && target != source) FreeSpaceOf(target->second);
    File moved = source->second;
    files_.erase(source);
    moved.name = to;
    files_[Lower(to)] = moved;
    return syserr::kOk;
}

std::uint32_t FakeSystemCalls::DeleteFile(const std::string& path) {
    if (auto error = Injected("DeleteFile", path)) return *error;
    auto it = files_.find(Lower(path));
    if (it == files_.end()) return syserr::kFileNotFound;
    if (it->second.inUse == InUse::kNoSharing) return syserr::kSharingViolation;
    if (it->second.inUse == InUse::kAsModule || (it->second.attributes & kAttributeReadOnly))
        return syserr::kAccessDenied;
    FreeSpaceOf(it->second);
    files_.erase(it);
    shortcuts_.erase(Lower(path));
    return syserr::kOk;
}

std::string FakeSystemCalls::CreateTempFile(const std::string& prefix) {
    if (Injected("CreateTempFile", prefix)) return "";
    for (;;) {
        char number[16];
        std::snprintf(number, sizeof number, "%X", ++tempCounter_);
        const std::string path = std::string(kTempFolder) + prefix + number + ".tmp";
        if (files_.count(Lower(path))) continue;
        File& file = files_[Lower(path)];
        file.name = path;
        file.lastWrite = file.creation = ++clock_;
        return path;
    }
}

std::unique_ptr<OutputFile> FakeSystemCalls::CreateOutputFile(const std::string& path, std::uint32_t* error) {
    std::uint32_t failure = syserr::kOk;
    const std::string lower = Lower(path);
    auto existing = files_.find(lower);
    if (auto injected = Injected("CreateOutputFile", path)) {
        failure = *injected;
    } else if (!FolderExists(Lower(Parent(path))) || path.empty()) {
        failure = syserr::kPathNotFound;
    } else if (FolderExists(lower)) {
        failure = syserr::kAccessDenied;
    } else if (existing != files_.end() && existing->second.inUse != InUse::kNo) {
        failure = syserr::kSharingViolation;
    } else if (existing != files_.end() && (existing->second.attributes & kAttributeReadOnly)) {
        failure = syserr::kAccessDenied;
    }
    if (error) *error = failure;
    if (failure != syserr::kOk) return nullptr;
    File& file = files_[lower];
    if (file.name.empty()) file.name = path;
    FreeSpaceOf(file);
    file.bytes.clear();
    file.version.reset();
    file.lastWrite = ++clock_;
    if (existing == files_.end()) file.creation = file.lastWrite;
    return std::make_unique<FakeOutputFile>(*this, lower);
}

std::unique_ptr<OutputFile> FakeSystemCalls::CreateNewOutputFile(const std::string& path, std::uint32_t* error) {
    std::optional<std::uint32_t> failure = Injected("CreateNewOutputFile", path);
    const std::string lower = Lower(path);
    if (!failure && (files_.count(lower) || FolderExists(lower))) failure = syserr::kFileExists;
    if (!failure) return CreateOutputFile(path, error);
    if (error) *error = *failure;
    return nullptr;
}

std::optional<FileTime> FakeSystemCalls::LastWriteTime(const std::string& path) {
    if (Injected("LastWriteTime", path)) return std::nullopt;
    auto it = files_.find(Lower(path));
    if (it == files_.end()) return std::nullopt;
    return it->second.lastWrite;
}

std::optional<std::uint64_t> FakeSystemCalls::FileVersion(const std::string& path) {
    if (Injected("FileVersion", path)) return std::nullopt;
    auto it = files_.find(Lower(path));
    if (it == files_.end()) return std::nullopt;
    return it->second.version;
}

bool FakeSystemCalls::DriveHasRoot(const std::string& root) {
    if (Injected("DriveHasRoot", root)) return false;
    const std::string lower = Lower(root);
    return lower.size() >= 2 && lower[1] == ':' && (lower[0] == 'c' || lower[0] == 'd');
}

bool FakeSystemCalls::RewriteFile(const std::string& path,
                                  const std::function<std::string(const std::string&)>& edit) {
    if (Injected("RewriteFile", path)) return false;
    const std::string lower = Lower(path);
    if (!FolderExists(Lower(Parent(path)))) return false;
    auto it = files_.find(lower);
    if (it != files_.end() && it->second.inUse != InUse::kNo) return false;
    File& file = files_[lower];
    if (file.name.empty()) file.name = path;
    file.bytes = edit(file.bytes);
    file.lastWrite = ++clock_;
    return true;
}

// ---- Registry ---------------------------------------------------------------------

std::uint32_t FakeSystemCalls::OpenKey(RegistryRoot root, const std::string& subKey) {
    if (auto error = Injected("OpenKey", subKey)) return *error;
    return HasKey(root, subKey) || WithoutTrailingBackslashes(subKey).empty() ? syserr::kOk : syserr::kFileNotFound;
}

std::uint32_t FakeSystemCalls::CreateKey(RegistryRoot root, const std::string& subKey, bool* created) {
    if (created) *created = false;
    if (auto error = Injected("CreateKey", subKey)) return *error;
    const bool existed = HasKey(root, subKey) || WithoutTrailingBackslashes(subKey).empty();
    if (!existed) AddKey(root, subKey);
    if (created) *created = !existed;
    return syserr::kOk;
}

std::uint32_t FakeSystemCalls::SetValue(RegistryRoot root, const std::string& subKey, const std::string& name,
                                        RegistryType type, const std::string& data) {
    if (auto error = Injected("SetValue", subKey)) return *error;
    auto key = keys_.find(KeyId(root, subKey));
    if (key == keys_.end()) return syserr::kFileNotFound;
    key->second.values[Lower(name)] = Value{name, type, data};
    return syserr::kOk;
}

std::uint32_t FakeSystemCalls::QueryValue(RegistryRoot root, const std::string& subKey, const std::string& name,
                                          RegistryType* type, std::string* data) {
    if (auto error = Injected("QueryValue", subKey)) return *error;
    const Value* value = FindValue(root, subKey, name);
    if (!value) return syserr::kFileNotFound;
    if (type) *type = value->type;
    if (data) *data = value->data;
    return syserr::kOk;
}

std::uint32_t FakeSystemCalls::DeleteKey(RegistryRoot root, const std::string& subKey) {
    if (auto error = Injected("DeleteKey", subKey)) return *error;
    const std::string id = KeyId(root, subKey);
    if (!keys_.count(id)) return syserr::kFileNotFound;
    const std::string inside = id + "\\";
    for (const auto& [other, key] : keys_) {
        if (other.compare(0, inside.size(), inside) == 0) return syserr::kAccessDenied;
    }
    keys_.erase(id);
    return syserr::kOk;
}

// ---- Shell ---------------------------------------------------------------------------

bool FakeSystemCalls::InitializeCom() {
    if (Injected("InitializeCom", "")) return false;
    ++comDepth_;
    return true;
}

void FakeSystemCalls::UninitializeCom() {
    Record("UninitializeCom", "");
    --comDepth_;
}

ShortcutResult FakeSystemCalls::SaveShellLink(const ShellLinkSpec& link, const std::string& path) {
    if (!haveLinkObjects) return ShortcutResult::kNoLinkObject;
    if (Injected("SaveShellLink", path) || !FolderExists(Lower(Parent(path)))) return ShortcutResult::kSaveFailed;
    AddFile(path, "[shell link]" + link.target);
    Shortcut& shortcut = shortcuts_[Lower(path)];
    shortcut = Shortcut{};
    shortcut.link = link;
    return ShortcutResult::kSaved;
}

ShortcutResult FakeSystemCalls::SaveInternetShortcut(const std::string& url, const std::string& path) {
    if (!haveLinkObjects) return ShortcutResult::kNoLinkObject;
    if (url.empty()) return ShortcutResult::kUrlRefused;
    if (Injected("SaveInternetShortcut", path) || !FolderExists(Lower(Parent(path))))
        return ShortcutResult::kSaveFailed;
    AddFile(path, "[InternetShortcut]\r\nURL=" + url + "\r\n");
    Shortcut& shortcut = shortcuts_[Lower(path)];
    shortcut = Shortcut{};
    shortcut.internet = true;
    shortcut.url = url;
    return ShortcutResult::kSaved;
}

bool FakeSystemCalls::WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                                         const std::string& value) {
    if (Injected("WriteProfileString", file) || file.empty()) return false;
    const std::string path = file.find('\\') == std::string::npos ? std::string(kWindowsFolder) + "\\" + file : file;
    if (!FolderExists(Lower(Parent(path)))) return false;
    if (!files_.count(Lower(path))) AddFile(path, "");
    profile_[Lower(path + "|" + section + "|" + key)] = value;
    return true;
}

// ---- Processes ------------------------------------------------------------------------

bool FakeSystemCalls::RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                                 std::optional<int> showCommand, bool wait) {
    if (Injected("RunProcess", commandLine)) return false;
    ProcessRun run{commandLine, workingDirectory, showCommand, wait};
    if (onRunProcess) onRunProcess(run);
    processRuns_.push_back(run);
    return true;
}

bool FakeSystemCalls::ShellOpen(const std::string& path, const std::string& parameters, int showCommand, bool wait) {
    Record("ShellOpen", path);
    shellRuns_.push_back({path, parameters, showCommand, wait});
    return shellOpenSucceeds;
}

std::uint32_t FakeSystemCalls::DeleteValue(RegistryRoot root, const std::string& subKey, const std::string& name) {
    if (auto error = Injected("DeleteValue", subKey)) return *error;
    auto key = keys_.find(KeyId(root, subKey));
    if (key == keys_.end()) return syserr::kFileNotFound;
    return key->second.values.erase(Lower(name)) ? syserr::kOk : syserr::kFileNotFound;
}

std::string FakeSystemCalls::ErrorText(std::uint32_t error) { return "system error " + std::to_string(error); }

std::uint32_t FakeSystemCalls::ReadFileBytes(const std::string& path, std::string* bytes) {
    if (auto error = Injected("ReadFileBytes", path)) return *error;
    auto it = files_.find(Lower(path));
    if (it == files_.end()) return FolderExists(Lower(Parent(path))) ? syserr::kFileNotFound : syserr::kPathNotFound;
    if (it->second.inUse == InUse::kNoSharing) return syserr::kSharingViolation;
    if (bytes) *bytes = it->second.bytes;
    return syserr::kOk;
}

void FakeSystemCalls::Sleep(unsigned milliseconds) {
    Record("Sleep", std::to_string(milliseconds));
    slept_ += milliseconds;
}

// ---- Names -------------------------------------------------------------------------

std::string FakeSystemCalls::ResolvedPath(const std::string& path) {
    const std::string lower = Lower(path);
    const std::pair<const std::string, std::string>* best = nullptr;
    for (const auto& entry : resolvedNames_) {
        const std::string& alias = entry.first;
        const bool fits = lower.compare(0, alias.size(), alias) == 0 &&
                          (lower.size() == alias.size() || lower[alias.size()] == '\\');
        if (fits && (!best || alias.size() > best->first.size())) best = &entry;
    }
    return best ? best->second + path.substr(best->first.size()) : path;
}
