#pragma once
// The running system's facts, read through Win32, for loading the settings.

#include "SystemFacts.h"

struct WindowsVersion;

// Fills every field of SystemFacts from the running system.  `version`
// decides isNT.  Nothing here throws for a missing value: a registry value
// that cannot be read stays empty (the settings fall back to their
// defaults), a shell folder the system cannot name is left out, and a
// directory the system cannot name is "".
SystemFacts ReadSystemFacts(const WindowsVersion& version);

// The same with the version read from the system (WindowsVersion::Read);
// throws WinException when the version cannot be read.
SystemFacts ReadSystemFacts();
