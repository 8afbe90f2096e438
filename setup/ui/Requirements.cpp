#include "Requirements.h"

#include "SetupContext.h"

SystemRequirements ReadSystemRequirements(SetupContext& context) {
    SystemRequirements r;
    r.anyWindows = context.GetBoolVariable("SysReqAnyWindows");
    r.abort = context.GetBoolVariable("SysReqAbortInstallation");
    r.windows95 = context.GetBoolVariable("SysReqWindows95");
    r.windows98 = context.GetBoolVariable("SysReqWindows98");
    r.windowsME = context.GetBoolVariable("SysReqWindowsME");
    r.windowsNT4 = context.GetBoolVariable("SysReqWindowsNT4");
    r.windows2000 = context.GetBoolVariable("SysReqWindows2000");
    r.windowsXP = context.GetBoolVariable("SysReqWindowsXP");
    return r;
}

std::optional<RequirementMessage> CheckRequirements(const WindowsVersion& version,
                                                    const SystemRequirements& requirements) {
    if (requirements.anyWindows) return std::nullopt;
    const struct {
        bool matches;
        bool supported;
    } rows[] = {
        {version.IsWindows95(), requirements.windows95},     {version.IsWindows98(), requirements.windows98},
        {version.IsWindowsME(), requirements.windowsME},     {version.IsWindowsNT4(), requirements.windowsNT4},
        {version.IsWindows2000(), requirements.windows2000}, {version.IsWindowsXP(), requirements.windowsXP},
    };
    for (const auto& row : rows) {
        if (row.matches && !row.supported) return RequirementMessage{requirements.abort, version.Name()};
    }
    return std::nullopt;
}

std::string RequirementText(const std::string& message, const std::string& name) {
    std::string text = message;
    const std::size_t marker = text.find("%1");
    if (marker != std::string::npos) text.replace(marker, 2, name);
    return text;
}
