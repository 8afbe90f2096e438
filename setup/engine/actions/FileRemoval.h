#pragma once
// Removing what the folder and file records installed, item by item as the
// installation log lists them: the uninstaller's side of FolderAction and
// FileAction, usable without the archive those need to install.  Each
// returns whether the item went; a failure changes nothing else, so the
// removal goes on with the next item.

#include <cstdint>
#include <string>

class SystemCalls;

// An application file (APPFILES): deleted, its read-only attribute cleared
// first when that is what stops the deletion (the installation may have set
// it with its attributes flag).
bool RemoveInstalledFile(SystemCalls& system, const std::string& path);

// RemoveInstalledFile with the reason: the system's error of the last
// deletion tried, 0 when the file went.  A file in use gives access denied
// (a loaded program) or a sharing violation.
std::uint32_t DeleteInstalledFile(SystemCalls& system, const std::string& path);

// A shared or system file (SHAREDFILES, STDFILES): its shared count is
// lowered, and the file deleted as RemoveInstalledFile deletes it when the
// count is then 0.  A file without a count, or where counts cannot be read,
// stays.
bool RemoveSharedFile(SystemCalls& system, const std::string& path);

// A folder (APPFOLDERS, APPDIR): only an empty folder goes, so a folder that
// still holds files the installation did not make stays, and so do the
// folders around it.
bool RemoveInstalledFolder(SystemCalls& system, const std::string& folder);
