/*
 * Tests the version predicates and Name over a table of platform and version numbers. On Windows
 * it also passes ReadWith functions that refuse one record size or both, and compares Read with
 * the system's older packed version word.
 */
#include "WindowsVersion.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>

#include "Exceptions.h"
#endif

namespace {

// One table row: the three numbers to put into a WindowsVersion, and the name its single matching
// predicate must give.
struct VersionCase {
    std::uint32_t platform, major, minor;
    const char* name;  // nullptr: no predicate matches
};

// Every system the requirements check names, its neighbours that must match
// nothing, and the same numbers on the other platform.
const VersionCase kVersions[] = {
    {WindowsVersion::kWindows9x, 4, 0, "Windows 95"},
    {WindowsVersion::kWindows9x, 4, 10, "Windows 98"},
    {WindowsVersion::kWindows9x, 4, 90, "Windows ME"},
    {WindowsVersion::kWindows9x, 4, 3, nullptr},
    {WindowsVersion::kWindows9x, 5, 0, nullptr},
    {WindowsVersion::kNT, 3, 51, "Windows NT4"},  // "major 4 or lower"
    {WindowsVersion::kNT, 4, 0, "Windows NT4"},
    {WindowsVersion::kNT, 4, 10, "Windows NT4"},
    {WindowsVersion::kNT, 5, 0, "Windows 2000"},
    {WindowsVersion::kNT, 5, 1, "Windows XP"},
    {WindowsVersion::kNT, 5, 2, nullptr},
    {WindowsVersion::kNT, 6, 0, nullptr},
    {WindowsVersion::kNT, 6, 1, nullptr},
    {WindowsVersion::kNT, 10, 0, nullptr},
    {WindowsVersion::kWin32s, 4, 0, nullptr},
    {WindowsVersion::kWin32s, 5, 1, nullptr},
};

// For every row, each of the six predicates must be true exactly when its name equals the row's
// name, and at most one may be true. Name must return that name or nullptr, and IsNT must follow
// the platform alone; e.g. NT 3.51 must match only IsWindowsNT4.
TEST(WindowsVersion, AtMostOnePredicateMatchesAndItNamesTheSystem) {
    for (const VersionCase& c : kVersions) {
        // Labels any failure with the row's numbers, such as "2 5.1" for the XP row.
        SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.major) + "." + std::to_string(c.minor));
        WindowsVersion v;
        v.platform = c.platform;
        v.major = c.major;
        v.minor = c.minor;
        const bool matches[] = {v.IsWindows95(), v.IsWindows98(), v.IsWindowsME(),
                                v.IsWindowsNT4(), v.IsWindows2000(), v.IsWindowsXP()};
        const char* names[] = {"Windows 95", "Windows 98", "Windows ME", "Windows NT4", "Windows 2000", "Windows XP"};
        int count = 0;
        for (int i = 0; i < 6; ++i) {
            // Adding a bool counts it as 0 or 1, so count ends as the number of predicates that
            // matched.
            count += matches[i];
            EXPECT_EQ(matches[i], c.name != nullptr && std::string(c.name) == names[i]) << names[i];
        }
        EXPECT_LE(count, 1);
        if (c.name) {
            EXPECT_STREQ(v.Name(), c.name);
        } else {
            EXPECT_EQ(v.Name(), nullptr);
        }
        EXPECT_EQ(v.IsNT(), c.platform == WindowsVersion::kNT);
    }
}

#ifdef _WIN32
// Stand-ins for the version call: a system of NT 4 before its sixth service
// pack knows only the basic record; one that knows neither fails the read.
BOOL WINAPI BasicRecordOnly(OSVERSIONINFOA* info) {
    // Refuses ReadWith's first, extended-size call and answers only the basic-size retry, so
    // getting NT 4.0 back proves the retry happened.
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 0;
    return TRUE;
}

BOOL WINAPI ExtendedRecord(OSVERSIONINFOA* info) {
    // Answers only the extended size, so ReadWith must succeed on its first call without retrying.
    if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)) return FALSE;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    return TRUE;
}

// Refuses every size and sets a last error, which the test then expects to find as the thrown
// WinException's code.
BOOL WINAPI NoRecord(OSVERSIONINFOA*) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

TEST(WindowsVersion, ReadFallsBackToTheBasicRecordAndThrowsWhenBothFail) {
    WindowsVersion nt4 = WindowsVersion::ReadWith(BasicRecordOnly);
    EXPECT_STREQ(nt4.Name(), "Windows NT4");
    WindowsVersion xp = WindowsVersion::ReadWith(ExtendedRecord);
    EXPECT_STREQ(xp.Name(), "Windows XP");
    try {
        WindowsVersion::ReadWith(NoRecord);
        // Reached only if ReadWith returns instead of throwing.
        ADD_FAILURE() << "no exception";
    } catch (const WinException& e) {
        EXPECT_STREQ(e.Message(), "Couldn't check Windows version");
        EXPECT_EQ(e.Code(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
    }
}

TEST(WindowsVersion, ReadAgreesWithTheSystemsOldVersionWord) {
    WindowsVersion v = WindowsVersion::Read();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    unsigned long word = GetVersion();
#pragma GCC diagnostic pop
    // Low byte major, next byte minor; the top bit marks the 9x family.
    EXPECT_EQ(v.major, word & 0xFF);
    // E.g. a word whose low byte is 4 and next byte 10 must give major 4 and minor 10.
    EXPECT_EQ(v.minor, (word >> 8) & 0xFF);
    // The NT family leaves the top bit clear, so a clear bit must go with IsNT being true.
    EXPECT_EQ(v.IsNT(), (word & 0x80000000u) == 0);
}
#endif

}  // namespace
