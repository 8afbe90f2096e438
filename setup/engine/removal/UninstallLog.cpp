#include "UninstallLog.h"

#include "LogFile.h"

const char* SectionName(RemovalSection section) {
    switch (section) {
    case RemovalSection::kRegEntry: return "REGENTRY";
    case RemovalSection::kSharedFiles: return "SHAREDFILES";
    case RemovalSection::kStdFiles: return "STDFILES";
    case RemovalSection::kAppFiles: return "APPFILES";
    case RemovalSection::kAppFolders: return "APPFOLDERS";
    case RemovalSection::kAppDir: return "APPDIR";
    }
    return "";
}

std::size_t UninstallLog::ItemCount() const {
    std::size_t count = 0;
    for (const auto& section : items) count += section.size();
    return count;
}

std::optional<std::string> UninstallLog::CommonValue(std::string_view key) const {
    for (const std::string& line : common) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && std::string_view(line).substr(0, equals) == key)
            return line.substr(equals + 1);
    }
    return std::nullopt;
}

std::string UninstallLog::ProductName() const { return CommonValue("Application_Name").value_or(""); }

std::optional<std::string> UninstallLog::BeforeUninstall() const {
    constexpr std::string_view kKey = "BeforeUninstall=";
    for (const std::string& line : runApps) {
        if (line.compare(0, kKey.size(), kKey) == 0) {
            if (line.size() == kKey.size()) return std::nullopt;
            return line.substr(kKey.size());
        }
    }
    return std::nullopt;
}

std::optional<UninstallLog> ParseUninstallLog(std::string_view bytes) {
    const std::string text = DecodeLog(bytes);
    const std::string_view complete = CompleteLines(text);
    if (complete.empty() || complete.front() != '[') return std::nullopt;
    const std::vector<LogSection> sections = ParseLog(complete);
    if (sections.empty()) return std::nullopt;

    UninstallLog log;
    for (const LogSection& section : sections) {
        std::vector<std::string>* lines = nullptr;
        if (section.name == "COMMON") lines = &log.common;
        if (section.name == "RUNAPPS") lines = &log.runApps;
        for (RemovalSection removal : kRemovalOrder) {
            if (section.name == SectionName(removal)) lines = &log.items[static_cast<std::size_t>(removal)];
        }
        if (!lines) continue;
        const bool joinContinuations = lines == &log.common;
        for (const std::string& line : section.lines) {
            if (joinContinuations && !line.empty() && line.front() == '\r' && !lines->empty()) {
                lines->back() += "\r\n" + line.substr(1);
            } else if (!IsBlankLine(line)) {
                lines->push_back(line);
            }
        }
    }
    return log;
}

std::optional<UninstallLog> ReadUninstallLog(const std::string& path) {
    return ParseUninstallLog(ReadLogBytes(path));
}

std::string WithoutLogLine(std::string_view bytes, RemovalSection section, std::string_view line) {
    std::string text = DecodeLog(bytes);
    std::string_view current;  // the section the line at `start` belongs to
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string_view here = std::string_view(text).substr(start, end - start);
        if (here.size() >= 2 && here.front() == '[' && here.back() == ']') {
            current = here.substr(1, here.size() - 2);
        } else if (current == SectionName(section) && here == line) {
            text.erase(start, end + 2 - start);
            return IsEncodedLog(bytes) ? ComplementBytes(text) : text;
        }
    }
    return std::string(bytes);
}
