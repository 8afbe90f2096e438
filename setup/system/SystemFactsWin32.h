#pragma once
// The running system's facts, read through Win32, for loading the settings.

#include "SystemFacts.h"

struct WindowsVersion;

// Whether the shell folders are read now, when the settings first need one
// (facts.nameShellFolder), or not at all.  Naming them all costs a start a
// few milliseconds (tens through the item lists of the oldest systems), the
// setup's first page needs none of them, and the uninstaller none at all.
enum class ShellFolders { kRead, kOnDemand, kSkip };

// Fills every field of SystemFacts from the running system (the shell
// folders as `shellFolders` says).  `version` decides isNT.  Nothing
// here throws for a missing value: a registry value that cannot be read
// stays empty (the settings fall back to their defaults), a shell folder the
// system cannot name is left out, and a directory the system cannot name
// is "".
SystemFacts ReadSystemFacts(const WindowsVersion& version, ShellFolders shellFolders = ShellFolders::kRead);

// The same with the version read from the system (WindowsVersion::Read);
// throws WinException when the version cannot be read.
SystemFacts ReadSystemFacts();
