#include "LogFile.h"

#include "Exceptions.h"
#include "Paths.h"
#include "StreamFile.h"

std::string ComplementBytes(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) c = static_cast<char>(~static_cast<unsigned char>(c));
    return text;
}

bool IsEncodedLog(std::string_view bytes) { return !bytes.empty() && bytes[0] != '['; }

std::string DecodeLog(std::string_view bytes) { return IsEncodedLog(bytes) ? ComplementBytes(bytes) : std::string(bytes); }

std::string_view CompleteLines(std::string_view text) {
    const std::size_t end = text.rfind("\r\n");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 2);
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

std::vector<LogSection> ParseLog(std::string_view bytes) {
    const std::string text = DecodeLog(bytes);
    const std::string_view all(text);
    std::vector<LogSection> sections;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find("\r\n", start);
        std::size_t next = end + 2;
        if (end == std::string_view::npos) end = next = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = next;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
        } else if (!sections.empty()) {
            sections.back().lines.emplace_back(line);
        }
    }
    return sections;
}

const LogSection* FindSection(const std::vector<LogSection>& sections, std::string_view name) {
    for (const LogSection& section : sections) {
        if (section.name == name) return &section;
    }
    return nullptr;
}

std::string ReadLogBytes(const std::string& path) {
    std::string bytes;
    if (int failure = ReadWholeFile(HostPath(path), bytes)) throw FileException(path, failure);
    return bytes;
}

std::vector<LogSection> ReadLogFile(const std::string& path) { return ParseLog(ReadLogBytes(path)); }
