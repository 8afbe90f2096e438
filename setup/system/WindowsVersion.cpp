/*
 * Maps the three version numbers to one of six system names. On Windows it fills those numbers
 * from the system's version call, trying the extended record first and the basic one second. Read
 * passes the real call to ReadWith, so a test can pass its own function instead.
 */
#include "WindowsVersion.h"

#ifdef _WIN32
#include <windows.h>

#include <cstring>

#include "Exceptions.h"
#endif

// The predicates never overlap, because they differ in platform, in minor number on 9x, or in
// major 4-or-below against major 5 on NT, so the order of the checks does not change the result;
// e.g. NT 5.1 fails the NT4 and 2000 tests and returns "Windows XP".
const char* WindowsVersion::Name() const {
    if (IsWindows95()) return "Windows 95";
    if (IsWindows98()) return "Windows 98";
    if (IsWindowsME()) return "Windows ME";
    if (IsWindowsNT4()) return "Windows NT4";
    if (IsWindows2000()) return "Windows 2000";
    if (IsWindowsXP()) return "Windows XP";
    return nullptr;
}

#ifdef _WIN32
namespace {

// Wraps the deprecated call in a function of the type ReadWith takes, so the warning is silenced
// only here.
BOOL WINAPI SystemGetVersionEx(OSVERSIONINFOA* info) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExA(info);
#pragma GCC diagnostic pop
}

}  // namespace

WindowsVersion WindowsVersion::Read() { return ReadWith(SystemGetVersionEx); }

WindowsVersion WindowsVersion::ReadWith(GetVersionExFunction getVersionEx) {
    static_assert(sizeof(OSVERSIONINFOEXA) == 156 && sizeof(OSVERSIONINFOA) == 148,
                  "the two forms of the version record");
    // Systems before NT 4 SP6 refuse the extended size; the basic record,
    // which it starts with, holds everything the predicates need.
    OSVERSIONINFOEXA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    OSVERSIONINFOA* basic = reinterpret_cast<OSVERSIONINFOA*>(&info);
    // The same zeroed buffer is passed both times and only the declared size changes. A system
    // that accepts only the basic size fills the leading 148 bytes and leaves the extended tail at
    // zero.
    if (!getVersionEx(basic)) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!getVersionEx(basic)) throw WinException("Couldn't check Windows version");
    }
    WindowsVersion version;
    version.platform = info.dwPlatformId;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    return version;
}
#endif
