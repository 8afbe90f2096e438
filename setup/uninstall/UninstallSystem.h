#pragma once
// What the removal needs to know of the running system, read through Win32:
// the folders no folder line may name, and what a folder holds.

#include <optional>
#include <string>
#include <vector>

#include "LogSanity.h"
#include "SystemFacts.h"

class SystemCalls;

// The drive roots and the system's own folders: the Windows and system
// folders, the program files and common files folders (the defaults on the
// Windows drive where the registry names none), and on 64-bit Windows the
// second pair for programs of the other width.
ProtectedFolders ProtectedFoldersOf(SystemCalls& system, const SystemFacts& facts);

// The full paths of what `folder` holds ("." and ".." left out); none when
// it cannot be listed.  An empty folder gives an empty list.
std::optional<std::vector<std::string>> ListFolder(const std::string& folder);
