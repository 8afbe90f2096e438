#pragma once
// Which Windows versions a setup allows, and the one message the start of
// the wizard shows when the running system is not among them.

#include <optional>
#include <string>

#include "WindowsVersion.h"

class SetupContext;

// The SYSTEM_REQUIREMENTS switches (SysReq... variables, read with the
// variables' boolean rule; a missing value is false).
struct SystemRequirements {
    bool anyWindows = false;  // no check at all
    bool abort = false;       // an unsupported system ends the setup, else a warning
    bool windows95 = false;
    bool windows98 = false;
    bool windowsME = false;
    bool windowsNT4 = false;
    bool windows2000 = false;
    bool windowsXP = false;
};

SystemRequirements ReadSystemRequirements(SetupContext& context);

// The message for a system the setup does not allow.
struct RequirementMessage {
    bool abort;        // error box, then the setup ends; otherwise a warning
    std::string name;  // the system's name as shown ("Windows 98")
};

// None when anything is allowed, or the system is one of the six the setup
// allows, or none of the six at all (a newer system is never refused).
std::optional<RequirementMessage> CheckRequirements(const WindowsVersion& version,
                                                    const SystemRequirements& requirements);

// The message's text: language message 21 (abort) or 22 (warning) with its
// first "%1" replaced by the system's name; later markers stay.
std::string RequirementText(const std::string& message, const std::string& name);
