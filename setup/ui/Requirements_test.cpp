#include "Requirements.h"

#include <gtest/gtest.h>

#include "ContextFixture.h"

namespace {

WindowsVersion Version(std::uint32_t platform, std::uint32_t major, std::uint32_t minor) {
    WindowsVersion v;
    v.platform = platform;
    v.major = major;
    v.minor = minor;
    return v;
}

TEST(CheckRequirements, OnlyAnUnsupportedSystemOfTheSixGetsAMessage) {
    const WindowsVersion win95 = Version(WindowsVersion::kWindows9x, 4, 0);
    const WindowsVersion win98 = Version(WindowsVersion::kWindows9x, 4, 10);
    const WindowsVersion me = Version(WindowsVersion::kWindows9x, 4, 90);
    const WindowsVersion nt4 = Version(WindowsVersion::kNT, 4, 0);
    const WindowsVersion w2k = Version(WindowsVersion::kNT, 5, 0);
    const WindowsVersion xp = Version(WindowsVersion::kNT, 5, 1);
    const WindowsVersion server2003 = Version(WindowsVersion::kNT, 5, 2);
    const WindowsVersion win7 = Version(WindowsVersion::kNT, 6, 1);

    SystemRequirements none;
    SystemRequirements xpOnly;
    xpOnly.windowsXP = true;
    SystemRequirements xpOnlyAbort = xpOnly;
    xpOnlyAbort.abort = true;
    SystemRequirements any;
    any.anyWindows = true;
    SystemRequirements all9x;
    all9x.windows95 = all9x.windows98 = all9x.windowsME = true;
    all9x.abort = true;

    struct Case {
        const char* what;
        WindowsVersion version;
        SystemRequirements requirements;
        const char* name;  // nullptr: no message
        bool abort;
    } cases[] = {
        {"95 unsupported", win95, none, "Windows 95", false},
        {"98 unsupported", win98, none, "Windows 98", false},
        {"98 unsupported, abort", win98, xpOnlyAbort, "Windows 98", true},
        {"ME unsupported", me, xpOnly, "Windows ME", false},
        {"NT4", nt4, none, "Windows NT4", false},
        {"2000", w2k, none, "Windows 2000", false},
        {"XP without its key", xp, none, "Windows XP", false},
        {"XP with its key", xp, xpOnly, nullptr, false},
        {"98 allowed by AnyWindows", win98, any, nullptr, false},
        {"9x keys on 9x", me, all9x, nullptr, false},
        {"9x keys on XP, abort", xp, all9x, "Windows XP", true},
        {"newer than XP", win7, none, nullptr, false},
        {"server 2003", server2003, none, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<RequirementMessage> message = CheckRequirements(c.version, c.requirements);
        if (!c.name) {
            EXPECT_FALSE(message);
            continue;
        }
        ASSERT_TRUE(message);
        EXPECT_EQ(message->name, c.name);
        EXPECT_EQ(message->abort, c.abort);
    }
}

TEST(RequirementText, OnlyTheFirstMarkerIsReplaced) {
    EXPECT_EQ(RequirementText("%1 is not supported (%1).", "Windows 98"), "Windows 98 is not supported (%1).");
    EXPECT_EQ(RequirementText("No marker.", "Windows 98"), "No marker.");
    EXPECT_EQ(RequirementText("", "Windows 98"), "");
}

TEST(ReadSystemRequirements, KeysReadWithTheVariablesRule) {
    ContextFixture fixture(
        "[SYSTEM_REQUIREMENTS]\nAnyWindows=No\nWindows95=1\nWindows98=yes\nWindowsME=true\n"
        "WindowsNT4=Y\nWindowsXP=Yes\nAbortInstallation=1\n",
        "[STRINGS]\n");
    const SystemRequirements r = ReadSystemRequirements(fixture.context());
    EXPECT_FALSE(r.anyWindows);
    EXPECT_TRUE(r.windows95);
    EXPECT_TRUE(r.windows98);
    EXPECT_FALSE(r.windowsME) << "\"true\" does not start with Y, y or 1";
    EXPECT_TRUE(r.windowsNT4);
    EXPECT_FALSE(r.windows2000) << "a missing key is false";
    EXPECT_TRUE(r.windowsXP);
    EXPECT_TRUE(r.abort);
}

}  // namespace
