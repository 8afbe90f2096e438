#include "SharedCount.h"

#include <limits>

#include "SystemCalls.h"

namespace {

constexpr RegistryRoot kRoot = RegistryRoot::LocalMachine;

// The value's first four bytes as a little-endian number, as a 32-bit read
// of the value gives them; fewer bytes are read as far as they go.
std::uint32_t CountOf(const std::string& data) {
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < data.size() && i < 4; ++i) {
        count |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    return count;
}

std::string DwordBytes(std::uint32_t count) {
    std::string data(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) data[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    return data;
}

}  // namespace

std::optional<std::uint32_t> IncreaseSharedCount(SystemCalls& system, const std::string& path) {
    if (system.OpenKey(kRoot, kSharedDllsKey) != syserr::kOk) return std::nullopt;
    RegistryType type = RegistryType::None;
    std::string data;
    std::uint32_t count = 1;
    if (system.QueryValue(kRoot, kSharedDllsKey, path, &type, &data) == syserr::kOk) {
        count = CountOf(data);
        if (count < std::numeric_limits<std::uint32_t>::max()) ++count;
    }
    if (system.SetValue(kRoot, kSharedDllsKey, path, RegistryType::Dword, DwordBytes(count)) != syserr::kOk)
        return std::nullopt;
    return count;
}

std::optional<std::uint32_t> DecreaseSharedCount(SystemCalls& system, const std::string& path) {
    if (system.OpenKey(kRoot, kSharedDllsKey) != syserr::kOk) return std::nullopt;
    RegistryType type = RegistryType::None;
    std::string data;
    if (system.QueryValue(kRoot, kSharedDllsKey, path, &type, &data) != syserr::kOk) return std::nullopt;
    std::uint32_t count = CountOf(data);
    if (count == 0) return 0u;
    --count;
    if (system.SetValue(kRoot, kSharedDllsKey, path, RegistryType::Dword, DwordBytes(count)) != syserr::kOk)
        return std::nullopt;
    return count;
}
