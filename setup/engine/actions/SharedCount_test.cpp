#include "SharedCount.h"

#include <gtest/gtest.h>

#include "FakeSystemCalls.h"

namespace {

const char kPath[] = "C:\\Program Files\\Common Files\\Maker\\shared.dll";
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;

std::string Dword(std::uint32_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

std::optional<std::uint32_t> StoredCount(const FakeSystemCalls& system) {
    const FakeSystemCalls::Value* value = system.FindValue(kHklm, kSharedDllsKey, kPath);
    if (!value) return std::nullopt;
    EXPECT_EQ(value->type, RegistryType::Dword);
    EXPECT_EQ(value->data.size(), 4u);
    return static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[3])) << 24;
}

TEST(SharedCount, IncreaseStartsAtOneAndCountsUp) {
    FakeSystemCalls system;
    system.AddKey(kHklm, kSharedDllsKey);
    EXPECT_EQ(IncreaseSharedCount(system, kPath), 1u);
    EXPECT_EQ(IncreaseSharedCount(system, kPath), 2u);
    EXPECT_EQ(StoredCount(system), 2u);
    EXPECT_EQ(IncreaseSharedCount(system, "C:\\other.dll"), 1u) << "one count per path";
}

TEST(SharedCount, NothingIsCountedWithoutTheKey) {
    FakeSystemCalls system;
    EXPECT_EQ(IncreaseSharedCount(system, kPath), std::nullopt);
    EXPECT_EQ(DecreaseSharedCount(system, kPath), std::nullopt);
    EXPECT_FALSE(system.HasKey(kHklm, kSharedDllsKey)) << "the key is the system's to create";
}

TEST(SharedCount, ReadsTheStoredNumberAsThirtyTwoBits) {
    struct Case {
        const char* name;
        RegistryType type;
        std::string stored;
        std::optional<std::uint32_t> increased, decreased;
    } cases[] = {
        {"dword", RegistryType::Dword, Dword(7), 8u, 6u},
        {"zero", RegistryType::Dword, Dword(0), 1u, 0u},
        {"largest", RegistryType::Dword, Dword(0xFFFFFFFFu), 0xFFFFFFFFu, 0xFFFFFFFEu},
        {"above 2^31", RegistryType::Dword, Dword(0x80000000u), 0x80000001u, 0x7FFFFFFFu},
        {"two bytes", RegistryType::Binary, std::string("\x03\x00", 2), 4u, 2u},
        {"no bytes", RegistryType::Binary, "", 1u, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool up : {true, false}) {
            FakeSystemCalls system;
            system.AddKey(kHklm, kSharedDllsKey);
            system.SetValue(kHklm, kSharedDllsKey, kPath, c.type, c.stored);
            EXPECT_EQ(up ? IncreaseSharedCount(system, kPath) : DecreaseSharedCount(system, kPath),
                      up ? c.increased : c.decreased);
        }
    }
}

TEST(SharedCount, DecreaseStopsAtZeroAndNeedsAValue) {
    FakeSystemCalls system;
    system.AddKey(kHklm, kSharedDllsKey);
    EXPECT_EQ(DecreaseSharedCount(system, kPath), std::nullopt);
    EXPECT_EQ(system.FindValue(kHklm, kSharedDllsKey, kPath), nullptr) << "no value is made";
    IncreaseSharedCount(system, kPath);
    IncreaseSharedCount(system, kPath);
    EXPECT_EQ(DecreaseSharedCount(system, kPath), 1u);
    EXPECT_EQ(DecreaseSharedCount(system, kPath), 0u);
    EXPECT_EQ(DecreaseSharedCount(system, kPath), 0u);
    EXPECT_EQ(StoredCount(system), 0u);
}

TEST(SharedCount, AFailedWriteGivesNoCount) {
    FakeSystemCalls system;
    system.AddKey(kHklm, kSharedDllsKey);
    system.SetValue(kHklm, kSharedDllsKey, kPath, RegistryType::Dword, Dword(2));
    system.Fail("SetValue", kSharedDllsKey, syserr::kAccessDenied);
    EXPECT_EQ(IncreaseSharedCount(system, kPath), std::nullopt);
    EXPECT_EQ(DecreaseSharedCount(system, kPath), std::nullopt);
    EXPECT_EQ(StoredCount(system), 2u);
}

}  // namespace
