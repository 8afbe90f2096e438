#include "LogSanity.h"

#include <algorithm>

#include "Text.h"

namespace {

// The length of the root of an absolute path: "C:" (2), or "\\server\share"
// up to the share's end; 0 when the path is not absolute.
std::size_t RootLength(std::string_view path) {
    if (path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':' && path[2] == '\\')
        return 2;
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return 0;
    const std::size_t serverEnd = path.find('\\', 2);
    if (serverEnd == std::string_view::npos) return 0;
    const std::string_view server = path.substr(2, serverEnd - 2);
    if (server.empty() || server == "?" || server == ".") return 0;
    const std::size_t shareEnd = std::min(path.find('\\', serverEnd + 1), path.size());
    if (shareEnd == serverEnd + 1) return 0;
    return shareEnd;
}

}  // namespace

bool IsAbsolutePath(std::string_view path) { return RootLength(path) != 0; }

std::string FolderKey(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    const std::size_t rootLength = RootLength(text);
    std::string key = text.substr(0, rootLength);
    std::vector<std::string> names;
    for (std::size_t start = rootLength; start < text.size();) {
        std::size_t end = text.find('\\', start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, end - start);
        start = end + 1;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
        if (!name.empty()) names.push_back(name);
    }
    for (const std::string& name : names) key += "\\" + name;
    std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
    return key;
}

void ProtectedFolders::Add(std::string_view folder) {
    if (!folder.empty()) keys_.push_back(FolderKey(folder));
}

bool ProtectedFolders::Contains(std::string_view folder) const {
    const std::string key = FolderKey(folder);
    if (key.size() == RootLength(key + "\\")) return true;  // the drive or the share itself
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool IsSaneFileLine(std::string_view line) { return IsAbsolutePath(line); }

bool IsSaneFolderLine(std::string_view line, const ProtectedFolders& protectedFolders) {
    return IsAbsolutePath(line) && !protectedFolders.Contains(line);
}
