#include "InstallLog.h"

#include <cstdio>
#include <memory>

#include "Exceptions.h"
#include "LogFile.h"
#include "Paths.h"

namespace {

// Headers of the lists besides COMMON, in file order.
const char* const kListNames[] = {"SHAREDFILES", "STDFILES", "APPFILES", "APPFOLDERS", "APPDIR",
                                  "REGVALUES",   "REGENTRY", "REGDLLS",  "RUNAPPS"};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Appends a line as a text-mode stream would write it: every LF, also one
// inside the line, becomes CR LF.  Done by hand so the bytes are the same on
// every host.
void AppendLine(std::string& out, const std::string& line) {
    for (char c : line) {
        if (c == '\n') out += '\r';
        out += c;
    }
    out += "\r\n";
}

}  // namespace

InstallLog::InstallLog(const std::string& folder, const std::string& fileName, bool disabled)
    : path_(JoinPath(folder, fileName)), disabled_(disabled) {
    // A folder "" would make a bare name; the installation folder is never empty.
    Add(LogItem::File, path_);
}

InstallLog::~InstallLog() {
    try {
        Write();
    } catch (...) {
        // Nothing can be reported from here; Write is the reporting path.
    }
}

void InstallLog::SetGroup(InstallGroup group) { group_ = group; }

InstallLog::List InstallLog::ListFor(LogItem kind, InstallGroup group) {
    switch (kind) {
    case LogItem::File:
        switch (group) {
        case InstallGroup::System: return kStdFiles;
        case InstallGroup::Shared: return kSharedFiles;
        default: return kAppFiles;  // Application, Shortcut
        }
    case LogItem::Folder: return group == InstallGroup::Application ? kAppDir : kAppFolders;
    case LogItem::RegisteredFile: return kRegDlls;
    case LogItem::RegistryKey: return kRegEntry;
    case LogItem::RegistryValue: return kRegValues;
    case LogItem::ProgramToRun: return kRunApps;
    }
    return kAppFiles;
}

void InstallLog::Add(LogItem kind, const std::string& text) {
    if (disabled_) return;
    UniqueList& list = lists_[ListFor(kind, group_)];
    if (list.seen.insert(text).second) list.items.push_back(text);
}

void InstallLog::AddCommon(const std::string& line) {
    if (disabled_) return;
    common_.push_back(line);
}

void InstallLog::KeepEarlierItems(std::string_view bytes) {
    if (disabled_) return;
    // Read as the uninstaller reads it: a last line cut short is no item.
    const std::string text = DecodeLog(bytes);
    const std::string_view complete = CompleteLines(text);
    if (complete.empty() || complete.front() != '[') return;
    const std::vector<LogSection> sections = ParseLog(complete);
    for (int i = 0; i < kListCount; ++i) {
        if (i == kRunApps) continue;
        const LogSection* section = FindSection(sections, kListNames[i]);
        if (!section) continue;
        for (const std::string& line : section->lines) {
            if (!IsBlankLine(line)) earlier_[i].push_back(line);
        }
    }
}

std::string InstallLog::Text() const {
    std::string out;
    if (disabled_) return out;
    AppendLine(out, "[COMMON]");
    for (const std::string& line : common_) AppendLine(out, line);
    for (int i = 0; i < kListCount; ++i) {
        AppendLine(out, std::string("[") + kListNames[i] + "]");
        const std::vector<std::string>& items = lists_[i].items;
        for (auto it = items.rbegin(); it != items.rend(); ++it) AppendLine(out, *it);
        std::set<std::string> written = lists_[i].seen;
        for (const std::string& item : earlier_[i]) {
            if (written.insert(item).second) AppendLine(out, item);
        }
    }
    return out;
}

void InstallLog::Write() {
    if (disabled_ || written_) return;
    written_ = true;
    WriteFile();
}

void InstallLog::WriteFile() {
    const std::string text = Text();
    File file(std::fopen(HostPath(path_).c_str(), "wb"));
    if (!file) throw FileException(path_, FileException::kDiskFull);
    const bool complete = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // Closing flushes the stream's buffer, which can fail too.
    if (std::fclose(file.release()) != 0 || !complete) throw FileException(path_, FileException::kDiskFull);
}

bool EncodeLogFile(const std::string& path) {
    File file(std::fopen(HostPath(path).c_str(), "r+b"));
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    if (bytes[0] != '[') return false;

    const std::string encoded = ComplementBytes(bytes);
    // A stream switching from reading to writing must seek first.
    if (std::fseek(file.get(), 0, SEEK_SET) == 0 &&
        std::fwrite(encoded.data(), 1, encoded.size(), file.get()) == encoded.size() &&
        std::fflush(file.get()) == 0) {
        return true;
    }
    // Half an encoded file could be read by no one: put the plain text back.
    std::clearerr(file.get());
    if (std::fseek(file.get(), 0, SEEK_SET) == 0) {
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
        std::fflush(file.get());
    }
    return false;
}
