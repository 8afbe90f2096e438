#pragma once
// The running Windows version and the six systems the installer tells apart.
// The record is plain data so that the predicates are the same everywhere;
// only Read() asks the system.

#include <cstdint>

#ifdef _WIN32
struct _OSVERSIONINFOA;
#endif

struct WindowsVersion {
    // The platform numbers of the system's version record.
    enum Platform : std::uint32_t {
        kWin32s = 0,
        kWindows9x = 1,  // Windows 95, 98, ME
        kNT = 2,         // NT 4, 2000, XP and later
    };

    std::uint32_t platform = kNT;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;

    // The version of the running system, from the extended version record
    // (156 bytes) or, where the system only knows it, the basic one (148
    // bytes).  Throws WinException("Couldn't check Windows version") when
    // neither form can be read.  Windows only.
#ifdef _WIN32
    static WindowsVersion Read();
    // The same over a stand-in for GetVersionExA, so that a test can refuse
    // one size or both (no real system can be made to).
    using GetVersionExFunction = int(__stdcall*)(_OSVERSIONINFOA*);
    static WindowsVersion ReadWith(GetVersionExFunction getVersionEx);
#endif

    bool IsNT() const { return platform == kNT; }
    bool IsWindows95() const { return platform == kWindows9x && major == 4 && minor == 0; }
    bool IsWindows98() const { return platform == kWindows9x && major == 4 && minor == 10; }
    bool IsWindowsME() const { return platform == kWindows9x && major == 4 && minor == 90; }
    bool IsWindowsNT4() const { return platform == kNT && major <= 4; }
    bool IsWindows2000() const { return platform == kNT && major == 5 && minor == 0; }
    bool IsWindowsXP() const { return platform == kNT && major == 5 && minor == 1; }

    // The name of the one predicate this version matches, as the system
    // requirements messages show it ("Windows 98"); nullptr for any other
    // system (NT 5.2, 6.x, other 9x builds).
    const char* Name() const;
};
