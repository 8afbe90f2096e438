#include "PageRules.h"

#include <limits>

namespace {

constexpr std::string_view kRichTextSuffix = ".rtf";

}  // namespace

bool IsRichTextName(std::string_view path) {
    return path.size() > kRichTextSuffix.size() &&
           path.substr(path.size() - kRichTextSuffix.size()) == kRichTextSuffix;
}

std::string StartSummary(std::string_view folderHeading, std::string_view folder,
                         std::string_view groupHeading, std::string_view group) {
    std::string summary;
    summary.append(folderHeading).append("\r\n  ").append(folder);
    summary.append("\r\n\r\n");
    summary.append(groupHeading).append("\r\n  ").append(group);
    return summary;
}

std::string FreeSpaceQueryPath(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2)) + "\\";
    return std::string(path);
}

std::uint32_t KilobytesOf(std::uint64_t bytes) {
    const std::uint64_t kilobytes = bytes >> 10;
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(kilobytes > kMost ? kMost : kilobytes);
}

std::uint64_t ClusterBytes(std::uint32_t sectorsPerCluster, std::uint32_t bytesPerSector,
                           std::uint32_t freeClusters) {
    return std::uint64_t{sectorsPerCluster} * bytesPerSector * freeClusters;
}

std::string KilobyteText(std::uint32_t kilobytes) { return std::to_string(kilobytes) + " KB"; }

bool IsProgramGroupEntry(std::string_view name, bool isDirectory) {
    return isDirectory && !name.empty() && name[0] != '.';
}

std::optional<std::string> LanguageToSwitchTo(const std::optional<std::string>& selected,
                                              std::string_view current) {
    if (!selected || *selected == current) return std::nullopt;
    return selected;
}
