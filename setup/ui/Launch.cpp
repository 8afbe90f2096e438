#include "Launch.h"

#include "Paths.h"

std::optional<ProcessLaunch> UninstallLaunch(const std::string& uninstallString) {
    if (uninstallString.empty()) return std::nullopt;
    std::string path = uninstallString;
    if (uninstallString[0] == '"') {
        // The path ends at the closing quote; without one, at the end.
        const std::size_t close = uninstallString.find('"', 1);
        path = uninstallString.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return ProcessLaunch{uninstallString, SplitPath(path).directory};
}

ApplicationLaunch PlanApplicationLaunch(const std::string& path) {
    return ApplicationLaunch{path.find(".exe") != std::string::npos, SplitPath(path).directory};
}
