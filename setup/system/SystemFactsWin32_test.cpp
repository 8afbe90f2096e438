/*
 * Checks ReadSystemFacts against the running system, comparing each field with a separate system
 * call, the environment or, under Wine, where a fresh prefix puts it. The later tests compare the
 * on-demand and skipped shell-folder modes field by field with reading them all, and check that
 * isNT follows the version passed in. The last test runs only under Wine: it sets Wine's
 * per-program version for a probe program and decodes the version the probe reports through its
 * exit status.
 */
#include "SystemFactsWin32.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "WindowsVersion.h"

namespace {

// Wine's ntdll exports wine_get_version and Windows' does not, so the checks that hold only in a
// fresh Wine prefix run only when this finds it.
bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// When the value does not fit, GetEnvironmentVariableA returns the size it needs, which is at
// least sizeof buffer, so a long value gives "" just as a missing one does (length 0).
std::string Env(const char* name) {
    char buffer[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return length < sizeof buffer ? std::string(buffer, length) : std::string();
}

// Paths are compared without regard to case, since the system and the expected text may spell a
// folder differently; the unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The same folder through the other shell call, which shares no code path
// with the one the facts use (item list, then path).
std::string FolderPathOf(int csidl) {
    char path[MAX_PATH] = {};
    // Any success code counts here, and a failed call gives "".
    return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : "";
}

TEST(SystemFactsWin32, ShellFoldersAreTheSystemsAndWhereWinePutsThem) {
    SystemFacts facts = ReadSystemFacts();
    const std::string profile = Env("USERPROFILE");
    const std::string roaming = profile + "\\AppData\\Roaming";
    const std::string userMenu = roaming + "\\Microsoft\\Windows\\Start Menu";
    const std::string commonMenu = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu";
    const struct {
        int csidl;
        std::string wine;  // where a fresh Wine prefix has it
    } folders[] = {
        {0, profile + "\\Desktop"},
        {2, userMenu + "\\Programs"},
        {7, userMenu + "\\Programs\\StartUp"},
        {11, userMenu},
        {22, commonMenu},
        {23, commonMenu + "\\Programs"},
        {24, commonMenu + "\\Programs\\StartUp"},
        {25, "C:\\users\\Public\\Desktop"},
        {26, roaming},
    };
    ASSERT_FALSE(profile.empty());
    // The count catches a folder added to or left out of those read, since each listed folder is
    // then checked one by one.
    EXPECT_EQ(facts.shellFolders.size(), std::size(folders));
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.csidl);
        EXPECT_EQ(facts.ShellFolder(folder.csidl), FolderPathOf(folder.csidl));
        // The second comparison is lowercased because the expected Wine paths are written in one
        // fixed case.
        if (RunningUnderWine()) {
            EXPECT_EQ(Lower(facts.ShellFolder(folder.csidl)), Lower(folder.wine));
        }
    }
}

TEST(SystemFactsWin32, FoldersProgramAndPlatform) {
    SystemFacts facts = ReadSystemFacts();
    // ASSERT rather than EXPECT: both optionals are dereferenced below.
    ASSERT_TRUE(facts.programFilesDir.has_value());
    ASSERT_TRUE(facts.commonFilesDir.has_value());
    EXPECT_EQ(*facts.programFilesDir, FolderPathOf(CSIDL_PROGRAM_FILES));
    if (RunningUnderWine()) {
        EXPECT_EQ(*facts.programFilesDir, "C:\\Program Files");
        EXPECT_EQ(*facts.commonFilesDir, "C:\\Program Files\\Common Files");
    }

    EXPECT_EQ(Lower(facts.windowsDir), Lower(Env("windir")));
    // This check expects the system folder to sit directly under the Windows folder.
    EXPECT_EQ(Lower(facts.systemDir), Lower(facts.windowsDir + "\\system32"));
    ASSERT_FALSE(facts.tempDir.empty());
    // Unlike the Windows and system folders, tempDir is not stripped of its trailing backslash.
    EXPECT_EQ(facts.tempDir.back(), '\\');
    EXPECT_EQ(GetFileAttributesA(facts.tempDir.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

    // This test program is the running program; its name ends the path.
    ASSERT_GT(facts.programFile.size(), 3u);
    // A drive-letter path: the second character is the colon.
    EXPECT_EQ(facts.programFile[1], ':');
    // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole string is
    // compared.
    EXPECT_EQ(Lower(facts.programFile.substr(facts.programFile.rfind('\\') + 1)), "setup_system_test.exe");
    EXPECT_NE(GetFileAttributesA(facts.programFile.c_str()), INVALID_FILE_ATTRIBUTES);

    // The version-less overload reads the version itself, so isNT must match a fresh read.
    EXPECT_EQ(facts.isNT, WindowsVersion::Read().IsNT());
}

// The other two ways leave the shell folders out of the facts and change
// nothing else; on demand, the reader names each as reading them all does.
TEST(SystemFactsWin32, DeferringOrSkippingTheShellFoldersLeavesOnlyThemOut) {
    // The version is read once so every call below gets the same one, and only the shell-folder
    // mode differs between them.
    const WindowsVersion version = WindowsVersion::Read();
    const SystemFacts all = ReadSystemFacts(version);
    EXPECT_FALSE(all.shellFolders.empty());
    // Reading all the folders leaves the on-demand reader unset.
    EXPECT_FALSE(all.nameShellFolder);
    for (ShellFolders way : {ShellFolders::kOnDemand, ShellFolders::kSkip}) {
        SCOPED_TRACE(static_cast<int>(way));
        const SystemFacts without = ReadSystemFacts(version, way);
        EXPECT_TRUE(without.shellFolders.empty());
        EXPECT_EQ(without.programFile, all.programFile);
        EXPECT_EQ(without.programFilesDir, all.programFilesDir);
        EXPECT_EQ(without.commonFilesDir, all.commonFilesDir);
        EXPECT_EQ(without.windowsDir, all.windowsDir);
        EXPECT_EQ(without.systemDir, all.systemDir);
        EXPECT_EQ(without.tempDir, all.tempDir);
        EXPECT_EQ(without.isNT, all.isNT);
        if (way == ShellFolders::kSkip) {
            EXPECT_FALSE(without.nameShellFolder);
            continue;
        }
        ASSERT_TRUE(without.nameShellFolder);
        for (int csidl : kSettingsShellFolders) {
            SCOPED_TRACE(csidl);
            EXPECT_EQ(without.nameShellFolder(csidl), std::optional<std::string>(all.ShellFolder(csidl)));
        }
    }
}

// isNT comes from the version passed in, not from the running system; xp sets only the version
// numbers and leaves platform at its default.
TEST(SystemFactsWin32, PlatformFollowsTheVersionGiven) {
    WindowsVersion nineX;
    nineX.platform = WindowsVersion::kWindows9x;
    nineX.major = 4;
    nineX.minor = 10;
    EXPECT_FALSE(ReadSystemFacts(nineX).isNT);
    WindowsVersion xp;
    xp.major = 5;
    xp.minor = 1;
    EXPECT_TRUE(ReadSystemFacts(xp).isNT);
}

// Wine can report another Windows to one program by its file name; the
// probe program reports what WindowsVersion::Read() sees as its exit status.
TEST(WindowsVersionUnderWine, ReadSeesEachVersionWineCanReport) {
    if (!RunningUnderWine()) GTEST_SKIP() << "version overrides are Wine's";
    const char* kKey = "Software\\Wine\\AppDefaults\\winversion_probe.exe";
    const struct {
        const char* wineName;
        std::uint32_t platform, major, minor;
        const char* name;
    } cases[] = {
        {"win95", WindowsVersion::kWindows9x, 4, 0, "Windows 95"},
        {"win98", WindowsVersion::kWindows9x, 4, 10, "Windows 98"},
        {"winme", WindowsVersion::kWindows9x, 4, 90, "Windows ME"},
        {"nt40", WindowsVersion::kNT, 4, 0, "Windows NT4"},
        {"win2k", WindowsVersion::kNT, 5, 0, "Windows 2000"},
        {"winxp", WindowsVersion::kNT, 5, 1, "Windows XP"},
        {"win7", WindowsVersion::kNT, 6, 1, nullptr},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wineName);
        // The size counts the terminating zero; each case overwrites the one Version value before
        // its probe starts, so the cases run one after another.
        ASSERT_EQ(RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.wineName),
                                 static_cast<DWORD>(strlen(c.wineName) + 1)),
                  ERROR_SUCCESS);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // A loaded machine has been seen to refuse one start of a new Wine
        // process now and then; what the case checks is the version the
        // probe sees, so a refused start is tried again before it counts.
        std::string errors;
        bool started = false;
        // Up to three tries, 500 ms apart; each failure's error code is kept for the assertion
        // message.
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            // A writable array, since CreateProcessA may write into the command line it is given.
            char commandLine[] = "winversion_probe.exe";
            started = CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &process) != FALSE;
            if (!started) {
                errors += " " + std::to_string(GetLastError());
                Sleep(500);
            }
        }
        ASSERT_TRUE(started) << "the probe did not start; errors:" << errors;
        // Waiting for the exit first makes the exit code the probe's status rather than the code
        // of a process still running.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);

        WindowsVersion seen;
        // The status packs platform in bits 16 and up, major in bits 8 to 15 and minor in bits 0
        // to 7: for example, 0x0001040A gives platform 1, major 4, minor 10.
        seen.platform = status >> 16;
        seen.major = (status >> 8) & 0xFF;
        seen.minor = status & 0xFF;
        EXPECT_EQ(seen.platform, c.platform);
        EXPECT_EQ(seen.major, c.major);
        EXPECT_EQ(seen.minor, c.minor);
        // The last case has no name, and Name() must give null for it.
        if (c.name) {
            EXPECT_STREQ(seen.Name(), c.name);
        } else {
            EXPECT_EQ(seen.Name(), nullptr);
        }
    }
    // The key is closed before it is deleted.
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
}

}  // namespace
