#include "FileRemoval.h"

#include "SharedCount.h"
#include "SystemCalls.h"

bool RemoveInstalledFile(SystemCalls& system, const std::string& path) {
    return DeleteInstalledFile(system, path) == syserr::kOk;
}

std::uint32_t DeleteInstalledFile(SystemCalls& system, const std::string& path) {
    std::uint32_t error = system.DeleteFile(path);
    if (error == syserr::kAccessDenied) {
        const auto attributes = system.Attributes(path);
        if (attributes && (*attributes & kAttributeReadOnly) && !(*attributes & kAttributeDirectory)) {
            system.SetAttributes(path, *attributes & ~kAttributeReadOnly);
            error = system.DeleteFile(path);
        }
    }
    return error;
}

bool RemoveSharedFile(SystemCalls& system, const std::string& path) {
    const std::optional<std::uint32_t> count = DecreaseSharedCount(system, path);
    return count && *count == 0 && RemoveInstalledFile(system, path);
}

bool RemoveInstalledFolder(SystemCalls& system, const std::string& folder) {
    return system.RemoveFolder(folder) == syserr::kOk;
}
