#pragma once
// How far the removal trusts a line of setup.log.  The log is a file in the
// installation folder that anything may have changed, so a file or folder
// line is touched only when it is an absolute path, and a folder line never
// when it names a drive root or one of the system's own folders, even
// though only empty folders are ever removed.

#include <string>
#include <string_view>
#include <vector>

// A drive letter, a colon and a backslash ("C:\..."), or a UNC path naming
// a server and a share ("\\server\share..."; the device forms "\\?\" and
// "\\.\" are not UNC paths).
bool IsAbsolutePath(std::string_view path);

// A path as the system resolves it, for comparing folders: slashes as
// backslashes, repeated backslashes as one, "." and ".." resolved (never
// above the drive or share), trailing dots and blanks of each name dropped
// (the system ignores them), no trailing backslash, ASCII letters in lower
// case.  "C:\Windows\System32\..\" gives "c:\windows"; a drive root gives
// "c:", a share "\\server\share".
std::string FolderKey(std::string_view path);

// The folders a folder line must never name.  Drive roots and share roots
// are always among them.
class ProtectedFolders {
public:
    ProtectedFolders() = default;
    // Adds a folder (any form FolderKey reads); an empty text adds nothing.
    void Add(std::string_view folder);
    // Whether `folder` names a drive or share root or one of the added
    // folders, compared without case, trailing backslashes ignored.
    bool Contains(std::string_view folder) const;

private:
    std::vector<std::string> keys_;
};

// A file line the removal may delete: an absolute path.
bool IsSaneFileLine(std::string_view line);
// A folder line the removal may remove: an absolute path that is not
// protected.
bool IsSaneFolderLine(std::string_view line, const ProtectedFolders& protectedFolders);
