#include "FileRemoval.h"

#include <gtest/gtest.h>

#include "FakeSystemCalls.h"
#include "SharedCount.h"

namespace {

const char kPath[] = "C:\\Program Files\\Common Files\\Maker\\shared.dll";
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;

TEST(RemoveInstalledFile, DeletesAlsoAReadOnlyFileButNotOneInUse) {
    struct Case {
        const char* name;
        std::uint32_t attributes;
        FakeSystemCalls::InUse inUse;
        bool deleted;
    } cases[] = {
        {"plain", kAttributeArchive, FakeSystemCalls::InUse::kNo, true},
        {"read-only", kAttributeReadOnly | kAttributeHidden, FakeSystemCalls::InUse::kNo, true},
        {"loaded module", kAttributeArchive, FakeSystemCalls::InUse::kAsModule, false},
        {"held without sharing", kAttributeReadOnly, FakeSystemCalls::InUse::kNoSharing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls system;
        FakeSystemCalls::File& file = system.AddFile(kPath, "x");
        file.attributes = c.attributes;
        file.inUse = c.inUse;
        EXPECT_EQ(RemoveInstalledFile(system, kPath), c.deleted);
        EXPECT_EQ(system.FindFile(kPath) == nullptr, c.deleted);
    }
    FakeSystemCalls system;
    EXPECT_FALSE(RemoveInstalledFile(system, kPath)) << "a file that is gone already";
}

TEST(RemoveSharedFile, DeletesTheFileWhenItsCountReachesZero) {
    struct Case {
        const char* name;
        bool key;
        int installs;  // how often the file was counted
        bool deleted;
        std::optional<std::uint32_t> countAfter;
    } cases[] = {
        {"2 to 1", true, 2, false, 1u},
        {"1 to 0", true, 1, true, 0u},
        {"no count", true, 0, false, std::nullopt},
        {"no key", false, 0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls system;
        system.AddFile(kPath, "shared").attributes = kAttributeReadOnly;
        if (c.key) system.AddKey(kHklm, kSharedDllsKey);
        for (int i = 0; i < c.installs; ++i) IncreaseSharedCount(system, kPath);
        EXPECT_EQ(RemoveSharedFile(system, kPath), c.deleted);
        EXPECT_EQ(system.FindFile(kPath) == nullptr, c.deleted);
        if (c.countAfter) {
            const FakeSystemCalls::Value* value = system.FindValue(kHklm, kSharedDllsKey, kPath);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->data, (std::string{static_cast<char>(*c.countAfter), 0, 0, 0}));
        }
    }
}

TEST(RemoveSharedFile, ACountLeftAtZeroStillLetsTheFileGo) {
    FakeSystemCalls system;
    system.AddFile(kPath, "shared");
    system.AddKey(kHklm, kSharedDllsKey);
    system.SetValue(kHklm, kSharedDllsKey, kPath, RegistryType::Dword, std::string(4, '\0'));
    EXPECT_TRUE(RemoveSharedFile(system, kPath));
}

TEST(RemoveInstalledFolder, TakesOnlyAnEmptyFolder) {
    FakeSystemCalls system;
    system.AddFolder("C:\\App\\Empty");
    system.AddFile("C:\\App\\Full\\user.txt", "kept");
    EXPECT_TRUE(RemoveInstalledFolder(system, "C:\\App\\Empty"));
    EXPECT_FALSE(RemoveInstalledFolder(system, "C:\\App\\Full"));
    EXPECT_FALSE(RemoveInstalledFolder(system, "C:\\App"));
    EXPECT_FALSE(RemoveInstalledFolder(system, "C:\\App\\Never"));
    EXPECT_FALSE(system.HasFolder("C:\\App\\Empty"));
    EXPECT_TRUE(system.HasFolder("C:\\App\\Full"));
    EXPECT_NE(system.FindFile("C:\\App\\Full\\user.txt"), nullptr);
}

}  // namespace
