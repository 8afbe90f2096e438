// setup.exe driven as a user meets it, under Wine: each scenario is a setup
// folder of its own with the program copied in, started afresh and ended by
// the fixture whatever happens.  The cases read the screen, so they run
// one at a time.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Background.h"
#include "RecordedRuns.h"
#include "SetupScenario.h"
#include "SolidBmp.h"
#include "resource.h"

namespace {

using namespace guidriver;

// The exit code the failure cases expect: -1 as a DWORD, which is 0xFFFFFFFF, the same value
// ExitCode() hands back when the process ends with -1.
constexpr DWORD kExitFailure = static_cast<DWORD>(-1);
const char kEarlierKey[] = "SOFTWARE\\Orlenta\\Zentrik GUI Test";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrik GUI Test";

// Creates the key if needed and writes a REG_SZ value; the size passed counts the terminating NUL,
// so "abcde" is written as 6 bytes. The ASSERT only returns from this helper, so a failed create
// leaves the caller running with the failure recorded.
void SetString(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
}

// The registry of an earlier installation, as a setup script that uses the
// reinstall test leaves it; removed again at the end.
class EarlierInstallation {
public:
    // Deletes any uninstall entry first, so a case that wants one has to set it with
    // SetUninstallString; then writes the marker value and the folder and group that a reinstall
    // should take over.
    EarlierInstallation() {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
        SetString(HKEY_LOCAL_MACHINE, kEarlierKey, "qndAppDir", "C:\\Earlier\\Zentrik");
        SetString(HKEY_LOCAL_MACHINE, kEarlierKey, "AppDir", "C:\\Earlier\\Zentrik");
        SetString(HKEY_LOCAL_MACHINE, kEarlierKey, "AppShortcutFolder", "Earlier Group");
    }
    // Removes both keys, including the uninstall entry that a case or a setup run may have made.
    ~EarlierInstallation() {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kEarlierKey);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    }
    // Drops only the marker value; AppDir and AppShortcutFolder stay, so a test can show that
    // without the marker they are not used.
    void Unmark() {
        HKEY key = nullptr;
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEarlierKey, 0, KEY_SET_VALUE, &key);
        RegDeleteValueA(key, "qndAppDir");
        RegCloseKey(key);
    }
    // Writes the command that a Yes to the reinstall question should start; the value is stored
    // exactly as given, with or without quotes.
    void SetUninstallString(const std::string& value) {
        SetString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", value);
    }
};

// A copy of the stand-in program in `folder` under `name`; it records its
// runs in the file of its own name with ".log" appended.
std::string PlaceStandIn(const std::string& folder, const std::string& name) {
    // Overwrites any earlier copy (FALSE for bFailIfExists), so each case starts from the same
    // program file.
    const std::string path = folder + "\\" + name;
    CopyFileA(WindowsPath(SETUP_STAND_IN).c_str(), path.c_str(), FALSE);
    return path;
}

// The icon a message box shows, told apart by the colours Wine draws it
// in: an orange warning sign, a red error sign, a blue question mark.
enum class BoxIcon { None, Warning, Error, Question };

// EnumChildWindows callback that stores the first child whose static style is SS_ICON in the HWND
// that LPARAM points to; returning FALSE stops the enumeration there.
BOOL CALLBACK FindIconControl(HWND control, LPARAM found) {
    if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(found) = control;
        return FALSE;
    }
    return TRUE;
}

// Finds the box's icon control, then tries the three signs in order (warning, error, question) and
// returns the first whose colour counts more than 40 pixels. A box with no icon control, or with
// no colour over that count, gives None.
BoxIcon IconOf(HWND box) {
    HWND icon = nullptr;
    EnumChildWindows(box, FindIconControl, reinterpret_cast<LPARAM>(&icon));
    if (!icon) return BoxIcon::None;
    // Reference colours for each sign, in the order they are tried.
    struct Sign {
        BoxIcon icon;
        COLORREF colour;
    } signs[] = {
        {BoxIcon::Warning, RGB(245, 121, 0)},
        {BoxIcon::Error, RGB(204, 0, 0)},
        {BoxIcon::Question, RGB(52, 101, 164)},
    };
    for (const Sign& sign : signs) {
        if (CountPixels(icon, sign.colour, 30) > 40) return sign.icon;
    }
    return BoxIcon::None;
}

// Base fixture: one SetupScenario per test, which a test configures before Start and which is
// ended when the fixture goes, as the file's opening comment says.
class SetupExe : public testing::Test {
protected:
    void SetUp() override {
        // Every case reads real windows, so without a display the whole test is skipped, not
        // failed.
        if (!HaveDisplay()) GTEST_SKIP() << "no X display for Wine";
    }

    // Starts the scenario; fails the test when it does not start.
    void Start(const std::string& arguments = "") {
        // GetLastError is read right after the failed Start, so the message carries the reason the
        // process could not be created.
        ASSERT_TRUE(scenario_.Start(arguments)) << "setup.exe did not start: " << GetLastError();
    }

    // Waits for a message box owned by this fixture's program, up to the timeout given.
    std::optional<MessageBoxInfo> Box(int timeoutMs = kDefaultTimeoutMs) {
        return WaitForMessageBox(scenario_.Program(), timeoutMs);
    }

    SetupScenario scenario_;
};

// ---- Files the setup cannot do without -----------------------------------------

TEST_F(SetupExe, AMissingFileEndsInItsBoxWithoutAWindowAndExitCodeMinusOne) {
    // Each case leaves out one file that setup.exe needs and names the error text expected for it.
    // The zip has its own wording; the two text files share the "Can not open" wording.
    struct Case {
        const char* omitted;
        const char* text;
    } cases[] = {
        {"setup.zip", "File not found: \"setup.zip\""},
        {"English.dat", "Can not open file: \"English.dat\""},
        {"Setup.ini", "Can not open file: \"Setup.ini\""},
    };
    // Each case builds its own SetupScenario, because the fixture's scenario can be started only
    // once and each omission needs a fresh folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.omitted);
        SetupScenario scenario;
        scenario.Omit(c.omitted);
        ASSERT_TRUE(scenario.Start());
        const std::optional<MessageBoxInfo> box = WaitForMessageBox(scenario.Program());
        ASSERT_TRUE(box) << DescribeWindows(scenario.Program());
        EXPECT_EQ(box->title, "Error");
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(IconOf(box->hwnd), BoxIcon::Warning);
        // The box must come before any main window exists, and the exit code is read only after
        // OK, because the process is still running until the box is answered.
        EXPECT_EQ(SetupMainWindowOf(scenario.Program()), nullptr);
        AnswerOk(*box);
        EXPECT_EQ(scenario.ExitCode(), kExitFailure);
    }
}

// ---- Command line ----------------------------------------------------------------

TEST_F(SetupExe, SourceDirIsTheProgramsFolderOrWhatMinusDSays) {
    // The reinstall question is the first screen that shows the source folder, so the earlier
    // installation's registry has to exist for every case.
    EarlierInstallation earlier;
    // Upper- and lower-case switches are both tried. A -s with no folder switch, or a -d with
    // nothing after it, must leave the source as the scenario's own folder.
    struct Case {
        const char* arguments;
        const char* sourceDir;  // nullptr: the scenario's folder
    } cases[] = {
        {"", nullptr},
        {"-s", nullptr},
        {"-d C:\\Elsewhere", "C:\\Elsewhere"},
        {"-D \"C:\\Upper Case\"", "C:\\Upper Case"},
        {"-S -i -d", nullptr},  // a -d without a folder changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        SetupScenario scenario;
        scenario.Script().Set("SETUP_INFO", "EnableUninstaller", "Yes");
        scenario.Script().Set("SETUP_INFO", "TestReinstall", "Yes");
        scenario.Script().Set("SETUP_INFO", "TestReinstallRegKey", kEarlierKey);
        // Puts the %SourceDir% variable into the question's text, so control 1009 shows the folder
        // that setup.exe settled on.
        scenario.English().Set("REINSTALL_DIALOG", "Static1", "Source: %SourceDir%");
        ASSERT_TRUE(scenario.Start(c.arguments));
        // The reinstall question is the first text of the language file
        // that setup.exe shows after reading its command line.
        HWND dialog = WaitForWindow(scenario.Program(), "Reinstall Zentrik GUI Test");
        ASSERT_TRUE(dialog) << DescribeWindows(scenario.Program());
        // For example, the case "-D \"C:\\Upper Case\"" must show "Source: C:\\Upper Case"; the
        // quotes are part of the command line, not of the folder.
        EXPECT_EQ(Text(Control(dialog, 1009)), "Source: " + std::string(c.sourceDir ? c.sourceDir : scenario.Folder()));
        // Cancel (control 1056) leaves the question with exit code 0, so each case ends without
        // going through the wizard.
        Click(Control(dialog, 1056));
        EXPECT_EQ(scenario.ExitCode(), 0u);
    }
}

// ---- Reinstall question ----------------------------------------------------------

class Reinstall : public SetupExe {
protected:
    // Turns on the reinstall check against the earlier key. The main window's title is set to
    // "%AppDir%|%OutputProgramGroup%" so that one Text() read shows both the folder and the group
    // that setup.exe chose.
    void SetUp() override {
        SetupExe::SetUp();
        scenario_.Script().Set("SETUP_INFO", "EnableUninstaller", "Yes");
        scenario_.Script().Set("SETUP_INFO", "TestReinstall", "Yes");
        scenario_.Script().Set("SETUP_INFO", "TestReinstallRegKey", kEarlierKey);
        // The chosen folder and group show in the main window's title.
        scenario_.Script().Set("DIALOGS", "SetupWindow", "Yes");
        scenario_.Script().Set("SETUP_WINDOW", "WindowTitle", "%AppDir%|%OutputProgramGroup%");
    }

    // Records a failure and returns nullptr when the question does not appear, so callers still
    // need their own ASSERT before using the handle.
    HWND Question() {
        HWND dialog = WaitForWindow(scenario_.Program(), "Reinstall Zentrik GUI Test");
        EXPECT_TRUE(dialog) << DescribeWindows(scenario_.Program());
        return dialog;
    }

    // Constructed with the fixture, so the marker and the earlier folder and group are in the
    // registry before SetUp runs and before any Start.
    EarlierInstallation earlier_;
};

// Checks that the four controls carry the language file's texts (1059 Yes, 1060 No, 1056 Cancel),
// that the question comes before the main window, and that the dialog is centred.
TEST_F(Reinstall, TheQuestionCarriesTheLanguageTextsAndStandsInTheMiddle) {
    Start();
    HWND dialog = Question();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Text(Control(dialog, 1009)), "Zentrik GUI Test is already installed. Remove the earlier installation first?");
    EXPECT_EQ(Text(Control(dialog, 1059)), "&Yes");
    EXPECT_EQ(Text(Control(dialog, 1060)), "&No");
    EXPECT_EQ(Text(Control(dialog, 1056)), "Cancel");
    EXPECT_EQ(SetupMainWindowOf(scenario_.Program()), nullptr) << "asked before the main window exists";
    RECT rect;
    GetWindowRect(dialog, &rect);
    // Centre within one pixel, because halving an odd width or height rounds down on either side.
    EXPECT_NEAR((rect.left + rect.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    Click(Control(dialog, 1056));
    EXPECT_EQ(scenario_.ExitCode(), 0u);
    EXPECT_EQ(SetupMainWindowOf(scenario_.Program()), nullptr);
}

TEST_F(Reinstall, YesStartsTheEarlierUninstallerInItsFolderAndEnds) {
    // Each case writes the uninstall command with or without quotes around the path and expects it
    // to reach the uninstaller unchanged.
    struct Case {
        const char* what;
        bool quoted;
    } cases[] = {{"quoted", true}, {"without quotes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scenario per case, with a copy of the script the fixture's SetUp prepared; the
        // fixture's own scenario_ is never started in this test.
        SetupScenario scenario;
        scenario.Script() = scenario_.Script();
        // A separate folder for each case, so the uninstaller's log and working folder belong to
        // that case alone.
        TestFolder earlierFolder;
        const std::string uninstaller = PlaceStandIn(earlierFolder.Name(), "uninstall.exe");
        earlier_.SetUninstallString(c.quoted ? "\"" + uninstaller + "\"" : uninstaller);
        ASSERT_TRUE(scenario.Start());
        HWND dialog = WaitForWindow(scenario.Program(), "Reinstall Zentrik GUI Test");
        ASSERT_TRUE(dialog);
        Click(Control(dialog, 1059));
        EXPECT_EQ(scenario.ExitCode(), 0u);
        EXPECT_EQ(SetupMainWindowOf(scenario.Program()), nullptr) << "no page was shown";
        const std::string log = uninstaller + ".log";
        // The uninstaller is started without setup.exe waiting for it, so the test polls its log
        // until a run shows up before reading it.
        ASSERT_TRUE(WaitUntil([&] { return !ReadRecordedRuns(log).empty(); })) << "the uninstaller did not run";
        const std::vector<RecordedRun> runs = ReadRecordedRuns(log);
        // Exactly one run: Yes starts the uninstaller once and the setup ends without showing any
        // page.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].commandLine, c.quoted ? "\"" + uninstaller + "\"" : uninstaller);
        EXPECT_EQ(runs[0].currentDirectory, earlierFolder.Name());
        EXPECT_EQ(runs[0].startFlags & STARTF_USESHOWWINDOW, 0u) << "the uninstaller shows its window as it chooses";
    }
}

// EarlierInstallation's constructor deleted the uninstall key, so Yes finds no UninstallString to
// run.
TEST_F(Reinstall, YesWithoutAnUninstallEntryWarnsAndGoesOn) {
    Start();
    HWND dialog = Question();
    ASSERT_TRUE(dialog);
    Click(Control(dialog, 1059));
    // The question has to be gone before the box is looked for, so that the wait does not pick up
    // the question itself.
    ASSERT_TRUE(WaitForWindowGone(dialog));
    const std::optional<MessageBoxInfo> box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Setup");
    EXPECT_EQ(box->text, "The earlier installation of Zentrik GUI Test could not be removed.");
    EXPECT_EQ(IconOf(box->hwnd), BoxIcon::Warning);
    AnswerOk(*box);
    EXPECT_TRUE(WaitForPage(scenario_.Program())) << "the wizard goes on";
}

// No keeps the earlier installation: the title shows the AppDir and AppShortcutFolder values that
// the fixture wrote, joined by the "|" from the title format.
TEST_F(Reinstall, NoInstallsOverTheEarlierFolderAndGroup) {
    Start();
    HWND dialog = Question();
    ASSERT_TRUE(dialog);
    Click(Control(dialog, 1060));
    ASSERT_TRUE(WaitForPage(scenario_.Program()));
    EXPECT_EQ(Text(SetupMainWindowOf(scenario_.Program())), "C:\\Earlier\\Zentrik|Earlier Group");
}

// Without the marker value no question comes, and the title falls back to the default folder and
// group, even though the earlier AppDir and group are still in the key.
TEST_F(Reinstall, NoQuestionWithoutTheMarkOfAnEarlierInstallation) {
    earlier_.Unmark();
    Start();
    ASSERT_TRUE(WaitForPage(scenario_.Program()));
    EXPECT_EQ(Text(SetupMainWindowOf(scenario_.Program())), "C:\\Program Files\\Zentrik GUI Test|Zentrik GUI Test");
}

// ---- System requirements ---------------------------------------------------------

TEST_F(SetupExe, RequirementsWarnOrEndOnAnUnsupportedSystemOnly) {
    // A null text means the wizard must start with no requirements message. With "Windows98" or
    // "WindowsXP" set to 1, that system counts as supported, and a system newer than XP is not
    // stopped even when abort is set. The %1 in the expected texts is compared as written.
    struct Case {
        const char* version;  // nullptr: what Wine reports by itself (newer than XP)
        const char* supportedKey;
        bool abort;
        const char* text;  // nullptr: no message
    } cases[] = {
        {"win98", nullptr, false, "Windows 98 is not supported. Setup will go on. (%1)"},
        {"win98", nullptr, true, "Windows 98 is not supported. Setup will end. (%1)"},
        {"win98", "Windows98", true, nullptr},
        {"winxp", "WindowsXP", true, nullptr},
        {"winxp", "Windows2000", false, "Windows XP is not supported. Setup will go on. (%1)"},
        {nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version ? c.version : "default") + (c.abort ? " abort" : ""));
        // The override is declared before the scenario, so it is destroyed after it and stays in
        // force for the whole run of each case.
        std::optional<WindowsVersionOverride> version;
        if (c.version) version.emplace(c.version);
        SetupScenario scenario;
        scenario.Script().Set("SYSTEM_REQUIREMENTS", "AnyWindows", "No");
        scenario.Script().Set("SYSTEM_REQUIREMENTS", "AbortInstallation", c.abort ? "Yes" : "No");
        if (c.supportedKey) scenario.Script().Set("SYSTEM_REQUIREMENTS", c.supportedKey, "1");
        ASSERT_TRUE(scenario.Start());
        // For the cases with no message, the first page must appear, and its title must not be the
        // requirements box's title.
        if (!c.text) {
            HWND page = WaitForPage(scenario.Program());
            ASSERT_TRUE(page) << DescribeWindows(scenario.Program());
            EXPECT_NE(Text(page), "System requirements");
            continue;
        }
        const std::optional<MessageBoxInfo> box = WaitForMessageBox(scenario.Program());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "System requirements");
        EXPECT_EQ(box->text, c.text);
        // The icon follows the setting: error when the setup ends, warning when it goes on.
        EXPECT_EQ(IconOf(box->hwnd), c.abort ? BoxIcon::Error : BoxIcon::Warning);
        AnswerOk(*box);
        // After OK, an abort has to end the process with 0, and a warning has to lead on to the
        // first page.
        if (c.abort) {
            EXPECT_EQ(scenario.ExitCode(), 0u) << "the setup ends, as any way out of the wizard";
        } else {
            EXPECT_TRUE(WaitForPage(scenario.Program())) << "the wizard starts after the warning";
        }
    }
}

// ---- Splash and background -------------------------------------------------------

TEST_F(SetupExe, TheSplashStandsInTheMiddleForTwoSecondsThenTheWizardStarts) {
    // A 200 by 100 solid red bitmap, so the client size and the pixel count can be checked
    // exactly.
    TestFolder::WriteBytes(scenario_.File("splash.bmp"), SolidBmp(200, 100, 255, 0, 0));
    scenario_.Script().Set("DIALOGS", "SplashWindow", "Yes");
    scenario_.Script().Set("SPLASH_WINDOW", "Bitmap_Pathname", "%SetupDir%\\splash.bmp");
    scenario_.Script().Set("SPLASH_WINDOW", "Bitmap_Duration", "0");
    Start();

    HWND splash = nullptr;
    // The splash is found by its window class rather than by owner, and it counts only once it is
    // visible.
    ASSERT_TRUE(WaitUntil([&] {
        splash = FindWindowA("DIVedizSplash", nullptr);
        return splash && IsWindowVisible(splash);
    })) << DescribeWindows(scenario_.Program());
    // Time starts when the polling first sees the splash, which is later than when it really
    // appeared; that is why the lower bound below is under two seconds.
    const auto shown = std::chrono::steady_clock::now();
    RECT client;
    GetClientRect(splash, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    RECT rect;
    GetWindowRect(splash, &rect);
    // The window must be centred on the screen. For example, on a 1024-wide screen a window 206
    // wide must have its left edge at (1024-206)/2 = 409.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2);
    // 90% of the 200 by 100 client area is 18000 pixels, so a few pixels lost at the edges do not
    // fail the check.
    EXPECT_TRUE(WaitUntil([&] { return CountPixels(splash, RGB(255, 0, 0), 10) > 200 * 100 * 9 / 10; }))
        << "the picture fills the splash";
    // Waits a full second and expects no page, so the wizard must not start under the splash.
    EXPECT_EQ(WaitForPage(scenario_.Program(), 1000), nullptr) << "no page while the splash shows";

    // Up to ten seconds for the splash to close on its own.
    ASSERT_TRUE(WaitForWindowGone(splash, 10000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    EXPECT_GE(seconds, 1.5) << "a duration of 0 keeps the splash for 2 seconds";
    EXPECT_TRUE(WaitForPage(scenario_.Program()));
}

TEST_F(SetupExe, TheBackgroundIsGradedWithThreeShadowedTexts) {
    // COLORREF values are BGR. The script gives one colour without and one with a 0x prefix, and
    // both must come out as these values for the column check to pass.
    constexpr ColourValue kFrom = 0x800000;  // dark blue
    constexpr ColourValue kTo = 0xFF8040;    // light blue
    // Alignments and 3D flags are given in several spellings ("Yes", "1", "y"); each must be taken
    // as its setting for the text checks below.
    const char* const settings[][2] = {
        {"WindowTitle", "%ProductName% Setup"},
        {"GradientFill", "Yes"},
        {"ColorFrom", "800000"},
        {"ColorTo", "0xFF8040"},
        {"Heading", "%ProductName%"},
        {"HeadingFont", "Arial,-40,700,0,0,0"},
        {"HeadingColor", "00FFFF"},  // yellow
        {"Heading3D", "Yes"},
        {"Subheading", "Core design tool"},
        {"SubheadingFont", "Arial,-24,400,0,0,0"},
        {"SubheadingColor", "FFFFFF"},
        {"SubheadingAlignment", "1"},
        {"Subheading3D", "1"},
        {"Footer", "Orlenta"},
        {"FooterColor", "00FF00"},  // green
        {"FooterAlignment", "2"},
        {"Footer3D", "y"},
    };
    scenario_.Script().Set("DIALOGS", "SetupWindow", "Yes");
    for (const auto& setting : settings) scenario_.Script().Set("SETUP_WINDOW", setting[0], setting[1]);
    Start();
    ASSERT_TRUE(WaitForPage(scenario_.Program()));
    HWND main = SetupMainWindowOf(scenario_.Program());
    ASSERT_TRUE(main);
    EXPECT_EQ(Text(main), "Zentrik GUI Test Setup");
    EXPECT_TRUE(IsZoomed(main)) << "shown maximised";

    RECT client;
    GetClientRect(main, &client);
    POINT origin{0, 0};
    ClientToScreen(main, &origin);
    const int width = client.right, height = client.bottom;
    // The expected colour of each client row is built from BackgroundFills. Rows that no fill
    // reaches keep 0xFFFFFFFF, which no RGB colour equals, so a gap in the fills shows up as a
    // failure.
    std::vector<ColourValue> rows(height, 0xFFFFFFFFu);
    for (const RowFill& fill : BackgroundFills(height, true, kFrom, kTo)) {
        // Each fill is clipped to the client area; for example, top -3 with height 10 writes only
        // rows 0 to 6.
        for (int y = std::max(0, fill.top); y < std::min(height, fill.top + fill.height); ++y) rows[y] = fill.colour;
    }
    HDC screen = GetDC(nullptr);
    // Column 5 holds no text, and no page covers it.
    int wrong = 0;
    // Every mismatching row is counted, but because of the && only the first five get their own
    // message, which keeps the output short on a badly wrong background.
    for (int y = 0; y < height; ++y) {
        if (GetPixel(screen, origin.x + 5, origin.y + y) != rows[y] && ++wrong <= 5) {
            ADD_FAILURE() << "row " << y << ": " << std::hex << GetPixel(screen, origin.x + 5, origin.y + y)
                          << " instead of " << rows[y];
        }
    }
    EXPECT_EQ(wrong, 0);

    // Texts and shadows in their corners: the heading at the left, the
    // subheading in the middle, the footer at the bottom right.
    auto count = [&](int left, int top, int right, int bottom, COLORREF colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) n += GetPixel(screen, origin.x + x, origin.y + y) == colour;
        }
        return n;
    };
    EXPECT_GT(count(20, 10, 300, 60, RGB(255, 255, 0)), 100) << "heading";
    // The shadow boxes reach 5 pixels (heading), 3 pixels (subheading) and 3 pixels (footer) past
    // their text boxes, so shadows drawn below and to the right of the text are included.
    EXPECT_GT(count(20, 10, 305, 65, RGB(0, 0, 0)), 50) << "heading's shadow";
    // A yellow-free strip 18 pixels wide on the left fixes where the heading starts; the same
    // pattern below fixes the subheading's centring and the footer's right margin.
    EXPECT_EQ(count(0, 0, 18, 60, RGB(255, 255, 0)), 0) << "the heading starts 20 pixels in";
    EXPECT_GT(count(width / 2 - 150, 50, width / 2 + 150, 110, RGB(255, 255, 255)), 50) << "subheading";
    EXPECT_GT(count(width / 2 - 150, 50, width / 2 + 153, 113, RGB(0, 0, 0)), 20) << "subheading's shadow";
    EXPECT_EQ(count(0, 50, width / 2 - 150, 110, RGB(255, 255, 255)), 0) << "the subheading is centred";
    EXPECT_GT(count(width - 200, height - 40, width - 20, height - 10, RGB(0, 255, 0)), 30) << "footer";
    EXPECT_GT(count(width - 200, height - 40, width - 17, height - 7, RGB(0, 0, 0)), 10) << "footer's shadow";
    EXPECT_EQ(count(width - 19, height - 40, width, height, RGB(0, 255, 0)), 0) << "the footer ends 20 from the right";
    ReleaseDC(nullptr, screen);
    // Keeps a picture of the screen in the scenario's folder, for a look after a failed run.
    SaveScreenshot(nullptr, scenario_.File("background.bmp"));
}

// ---- Through the wizard ------------------------------------------------------------

TEST_F(SetupExe, BackOnTheFirstEnabledPageEndsTheSetup) {
    // With the welcome page off, the license page is the first one enabled.
    scenario_.Script().Set("DIALOGS", "WelcomeDialog", "No");
    scenario_.Script().Set("DIALOGS", "LicenseDialog", "Yes");
    scenario_.Script().Set("DIALOGS", "SetupWindow", "Yes");
    Start();
    HWND page = WaitForPage(scenario_.Program());
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    HWND back = Control(page, 1000);
    // Control 1000 is Back; when that page has no visible Back button, Cancel is pressed instead.
    Click(back && IsWindowVisible(back) ? back : Control(page, IDCANCEL));
    // An exit code right away shows that no exit confirmation stood in the way.
    EXPECT_EQ(scenario_.ExitCode(), 0u) << "ended at once, without the exit confirmation";
}

// The picture is a resource of the program (stored run-length encoded to
// keep setup.exe small): the page must show it, not an empty control.
TEST_F(SetupExe, ThePageShowsTheBuiltInPicture) {
    Start();
    HWND page = WaitForPage(scenario_.Program());
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    HWND picture = Control(page, IDC_PICTURE);
    ASSERT_TRUE(picture && IsWindowVisible(picture));
    RECT area;
    GetClientRect(picture, &area);
    const int pixels = area.right * area.bottom;
    // The picture control must be more than 100 by 200 pixels in area (20000 pixels), so that half
    // of it is a sizeable count.
    ASSERT_GT(pixels, 100 * 200);
    // Most of it is the blue between the picture's navy and steel, and the
    // turns of its core are copper.
    EXPECT_GT(CountPixels(picture, RGB(29, 52, 84)), pixels / 2);
    EXPECT_GT(CountPixels(picture, RGB(201, 121, 59)), 50);
}

TEST_F(SetupExe, ExpressSetupShowsOnlyTheProcessPage) {
    // Every hold-up the setup knows is turned on: an old Windows with AnyWindows off, the
    // reinstall marker, a 60-second splash, the license and a main window. Express setup
    // (SetupType 1) has to pass all of them.
    const WindowsVersionOverride win98("win98");
    EarlierInstallation earlier;
    scenario_.Script().Set("SETUP_INFO", "SetupType", "1");
    scenario_.Script().Set("SETUP_INFO", "EnableUninstaller", "Yes");
    scenario_.Script().Set("SETUP_INFO", "DefaultInstallationPath", "%SetupDir%\\Installed");
    scenario_.Script().AddRecord("APPLICATION_FOLDERS", "%AppDir%");
    scenario_.Script().Set("SETUP_INFO", "TestReinstall", "Yes");
    scenario_.Script().Set("SETUP_INFO", "TestReinstallRegKey", kEarlierKey);
    scenario_.Script().Set("SYSTEM_REQUIREMENTS", "AnyWindows", "No");
    scenario_.Script().Set("DIALOGS", "SplashWindow", "Yes");
    TestFolder::WriteBytes(scenario_.File("splash.bmp"), SolidBmp(200, 100, 255, 0, 0));
    scenario_.Script().Set("SPLASH_WINDOW", "Bitmap_Pathname", "%SetupDir%\\splash.bmp");
    scenario_.Script().Set("SPLASH_WINDOW", "Bitmap_Duration", "60");
    scenario_.Script().Set("DIALOGS", "SetupWindow", "Yes");
    scenario_.Script().Set("DIALOGS", "LicenseDialog", "Yes");
    Start();
    // A build without the installation driver passes the process page by;
    // with it, the process page is the one page shown.
    if (HWND page = WaitForPage(scenario_.Program(), 10000)) {
        EXPECT_EQ(Text(page), "Installing");
        // The main window may exist in express mode but must not be visible.
        EXPECT_FALSE(IsWindowVisible(SetupMainWindowOf(scenario_.Program()))) << "no background";
        EXPECT_EQ(FindWindowA("DIVedizSplash", nullptr), nullptr) << "no splash";
    }
    // Thirty seconds is far below the 60-second splash, so the exit code only comes in time if the
    // splash was skipped.
    EXPECT_EQ(scenario_.ExitCode(30000), 0u)
        << "no reinstall question, requirements message or minute-long splash held it up: "
        << DescribeWindows(scenario_.Program());
    EXPECT_NE(GetFileAttributesA(scenario_.File("Installed\\setup.log").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the log is written at the end";
}

TEST_F(SetupExe, ALogThatCannotBeWrittenIsReportedWithExitCodeMinusOne) {
    // The run registers an uninstall entry before it fails; this object's destructor deletes it.
    EarlierInstallation earlier;  // removes the uninstall entry the run makes
    // An installation folder below a file can never be made.
    scenario_.Script().Set("SETUP_INFO", "SetupType", "1");
    scenario_.Script().Set("SETUP_INFO", "EnableUninstaller", "Yes");
    // setup.zip is a file, so no folder below it can be made and the log cannot be written.
    scenario_.Script().Set("SETUP_INFO", "DefaultInstallationPath", "%SetupDir%\\setup.zip\\Installed");
    Start();
    // After the process page, once the wizard has ended.
    ASSERT_TRUE(WaitForWindow(scenario_.Program(), "Error", 30000)) << DescribeWindows(scenario_.Program());
    const std::optional<MessageBoxInfo> box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Error");
    // The file error box's text, the system's reason, and that what was
    // made has gone again (the uninstall entry the run had registered).
    const std::string path = scenario_.Folder() + "\\setup.zip\\Installed\\setup.log";
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the path and the opening bracket of the system's reason.
    EXPECT_EQ(box->text.rfind("The disk is full: \"" + path + "\"\r\n(", 0), 0u) << box->text;
    EXPECT_NE(box->text.find("so Setup has removed what it installed."), std::string::npos) << box->text;
    EXPECT_EQ(IconOf(box->hwnd), BoxIcon::Warning);
    AnswerOk(*box);
    // Unlike the ends that return 0, a failed log gives -1.
    EXPECT_EQ(scenario_.ExitCode(), kExitFailure);
}

TEST_F(SetupExe, ARequiredRestartIsAskedForAndNoEndsWithoutIt) {
    // Never Yes here: the restart would end every program of the test prefix.
    scenario_.Script().Set("SETUP_INFO", "SetupType", "1");
    scenario_.Script().Set("SETUP_INFO", "ForceRestart", "Yes");
    Start();
    ASSERT_TRUE(WaitForWindow(scenario_.Program(), "Restart", 30000)) << DescribeWindows(scenario_.Program());
    const std::optional<MessageBoxInfo> box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Setup must restart Windows. Restart now?");
    EXPECT_EQ(IconOf(box->hwnd), BoxIcon::Question);
    EXPECT_TRUE(Control(box->hwnd, IDYES));
    ASSERT_TRUE(Click(Control(box->hwnd, IDNO)));
    EXPECT_EQ(scenario_.ExitCode(), 0u);
}

// ---- The wizard from its first page to the finish --------------------------------

const char kWalkKey[] = "Software\\Orlenta\\Wizard Walk";

// A setup with a page of each kind after the welcome and a little of each
// kind of record, installing below the scenario's folder.
class WizardWalk : public SetupExe {
protected:
    void SetUp() override {
        SetupExe::SetUp();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
        // Replaces the scenario's setup.zip with the archive that holds Tool.exe and Readme.txt,
        // whose contents the walk compares after installing.
        CopyFileA(WindowsPath(SETUP_FILES_ARCHIVE).c_str(), scenario_.File("setup.zip").c_str(), FALSE);
        IniText& script = scenario_.Script();
        script.Set("SETUP_INFO", "EnableUninstaller", "Yes");
        script.Set("SETUP_INFO", "TextLogFileFormat", "Yes");
        script.Set("SETUP_INFO", "DefaultInstallationPath", "%SetupDir%\\Installed");
        // Turns on every page of the walk. The welcome page is not switched on here, because the
        // walk finds it without that.
        for (const char* page : {"UserInfoDialog", "TargetDirectoryDialog", "ProgramGroupDialog", "StartDialog",
                                 "FinishDialog"}) {
            script.Set("DIALOGS", page, "Yes");
        }
        script.AddRecord("APPLICATION_FOLDERS", "%AppDir%");
        script.AddRecord("APPLICATION_FILES", "1,Tool.exe,%AppDir%\\Tool.exe,0,0");
        script.AddRecord("APPLICATION_FILES", "2,Readme.txt,%AppDir%\\Docs\\Readme.txt,0,0");
        // One key record and one value record under HKCU, so an installation leaves a key that the
        // test can look for and that TearDown removes.
        script.AddRecord("REGISTRY_ENTRIES", std::string("key,HKCU,") + kWalkKey);
        script.AddRecord("REGISTRY_ENTRIES", std::string("value,HKCU,") + kWalkKey + ",AppDir,s,%AppDir%");
        // Gives each page a title that Page() can wait for, and plain button texts.
        const char* const pages[][2] = {
            {"USER_INFO_DIALOG", "User Information"},
            {"TARGET_DIRECTORY_DIALOG", "Choose Destination Location"},
            {"PROGRAM_GROUP_DIALOG", "Select Program Folder"},
            {"START_DIALOG", "Start Copying Files"},
        };
        for (const auto& page : pages) {
            scenario_.English().Set(page[0], "Dialog_Title", page[1]);
            scenario_.English().Set(page[0], "Back", "< &Back");
            scenario_.English().Set(page[0], "Next", "&Next >");
            scenario_.English().Set(page[0], "Cancel", "Cancel");
        }
        scenario_.English().Set("START_DIALOG", "String1", "Destination folder:");
    }
    void TearDown() override {
        // The child key goes first: RegDeleteKeyA does not delete a key that still has subkeys.
        RegDeleteKeyA(HKEY_CURRENT_USER, kWalkKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Orlenta");  // only when nothing else is in it
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
    }

    // The page titled `title`, once the one before it has gone.
    HWND Page(const std::string& title) {
        // Polls in 200 ms steps for up to 30 seconds. A page with another title counts as not yet
        // there, because the previous page may still be showing. The loop stops early if the
        // program has ended.
        HWND page = nullptr;
        WaitUntil([&] {
            page = WaitForPage(scenario_.Program(), 200);
            return (page && Text(page) == title) || !scenario_.Program().Running();
        }, 30000);
        // The title is checked again because WaitUntil can also stop on timeout or on the program
        // ending; in both cases nullptr is returned.
        return page && Text(page) == title ? page : nullptr;
    }

    std::string Installed(const std::string& name = "") const {
        // With no name this is the installation folder itself; Installed("Tool.exe") gives that
        // folder plus "\\Tool.exe".
        return scenario_.Folder() + "\\Installed" + (name.empty() ? "" : "\\" + name);
    }
};

// Through every page with Next, leaving on the way and coming back; the
// imitation goes the same way and leaves nothing behind.
TEST_F(WizardWalk, EveryPageToTheFinishInstallsOrOnlyImitates) {
    // The imitation first: what the installation makes would hide what it
    // should not.
    for (const bool imitation : {true, false}) {
        // Each pass starts the same scenario_ again, with "-i" for the imitation and no arguments
        // for the real run.
        SCOPED_TRACE(imitation ? "-i" : "installing");
        Start(imitation ? "-i" : "");
        HWND page = Page("Welcome");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        EXPECT_EQ(Text(Control(page, IDC_STATIC1)), "Welcome to Zentrik GUI Test (English).");
        ASSERT_TRUE(Click(Control(page, IDC_NEXT)));

        page = Page("User Information");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        // The typed name must survive the cancel-and-resume below.
        ASSERT_TRUE(TypeChars(Control(page, IDC_EDIT), "Pat Doe"));
        // Cancel, then Resume: the same page, with what was typed.
        ASSERT_TRUE(Click(Control(page, IDCANCEL)));
        HWND confirmation = WaitForWindow(scenario_.Program(), "Exit Setup");
        ASSERT_TRUE(confirmation) << DescribeWindows(scenario_.Program());
        // On the exit confirmation, IDC_BACK resumes the wizard; the page is usable again once it
        // is re-enabled.
        ASSERT_TRUE(Click(Control(confirmation, IDC_BACK)));
        EXPECT_TRUE(WaitForWindowGone(confirmation));
        EXPECT_TRUE(WaitUntil([&] { return IsEnabled(page); }));
        EXPECT_EQ(Text(Control(page, IDC_EDIT)), "Pat Doe");
        ASSERT_TRUE(Click(Control(page, IDC_NEXT)));

        page = Page("Choose Destination Location");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        // The destination starts as the DefaultInstallationPath with %SetupDir% filled in, which
        // is what Installed() builds.
        EXPECT_EQ(Text(Control(page, IDC_EDIT)), Installed());
        // Back and Next again over the page table.
        ASSERT_TRUE(Click(Control(page, IDC_BACK)));
        page = Page("User Information");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        ASSERT_TRUE(Click(Control(page, IDC_NEXT)));
        page = Page("Choose Destination Location");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        ASSERT_TRUE(Click(Control(page, IDC_NEXT)));

        page = Page("Select Program Folder");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        EXPECT_EQ(Text(Control(page, IDC_EDIT)), "Zentrik GUI Test");
        ASSERT_TRUE(Click(Control(page, IDC_NEXT)));

        page = Page("Start Copying Files");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        // The start page's summary only has to contain the destination somewhere in it.
        EXPECT_NE(Text(Control(page, IDC_EDIT)).find(Installed()), std::string::npos)
            << Text(Control(page, IDC_EDIT));
        ASSERT_TRUE(Click(Control(page, IDC_NEXT)));

        page = Page("Setup Complete");
        ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
        ASSERT_TRUE(Click(Control(page, IDC_FINISH)));
        EXPECT_EQ(scenario_.ExitCode(30000), 0u);

        // The imitation must leave neither the folder nor the registry key, and the real run must
        // make both.
        const bool made = GetFileAttributesA(Installed().c_str()) != INVALID_FILE_ATTRIBUTES;
        EXPECT_EQ(made, !imitation);
        HKEY key = nullptr;
        const bool keyMade = RegOpenKeyExA(HKEY_CURRENT_USER, kWalkKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (keyMade) RegCloseKey(key);
        EXPECT_EQ(keyMade, !imitation);
        // Only the real run goes on to compare files and the log.
        if (imitation) continue;
        EXPECT_EQ(TestFolder::ReadBytes(Installed("Tool.exe")), "MZ walk tool");
        EXPECT_EQ(TestFolder::ReadBytes(Installed("Docs\\Readme.txt")), "Read me.\r\n");
        // TextLogFileFormat gives one line per item ending in CR LF; the folder, each file, and
        // the value as "HKCU,key,AppDir" must each appear.
        const std::string log = TestFolder::ReadBytes(Installed("setup.log"));
        for (const std::string& item : {Installed(), Installed("Tool.exe"), Installed("Docs\\Readme.txt")}) {
            EXPECT_NE(log.find(item + "\r\n"), std::string::npos) << item << " is not in the log:\n" << log;
        }
        EXPECT_NE(log.find(std::string("HKCU,") + kWalkKey + ",AppDir\r\n"), std::string::npos) << log;
    }
}

// Browse on the destination page opens the shell's folder browser under the
// language file's title (the shell library comes at its first call, which
// may be this one).  Cancel there keeps the destination; OK makes it the
// chosen folder with the setup's own folder name after it.
TEST_F(WizardWalk, BrowseChoosesTheDestinationInTheShellsFolderBrowser) {
    // The language file's title and prompt for the browser; the test finds the browser by that
    // title and the prompt by its text.
    scenario_.English().Set("CHOOSE_DIRECTORY_DIALOG", "Dialog_Title", "Choose a Folder");
    scenario_.English().Set("CHOOSE_DIRECTORY_DIALOG", "Static1", "Where should it go?");
    Start("");
    HWND page = Page("Welcome");
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    ASSERT_TRUE(Click(Control(page, IDC_NEXT)));
    page = Page("User Information");
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    ASSERT_TRUE(Click(Control(page, IDC_NEXT)));
    page = Page("Choose Destination Location");
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    ASSERT_EQ(Text(Control(page, IDC_EDIT)), Installed());

    // The browser opens with nothing but its root chosen: the desktop.
    char desktop[MAX_PATH] = "";
    // The desktop's path, which an OK on the untouched browser should give back.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
    const struct {
        const char* answer;
        int button;
        // What the edit field must show after each answer: Cancel keeps Installed(), OK gives the
        // desktop with "\\Installed" after it.
        std::string destination;
    } cases[] = {
        {"Cancel", IDCANCEL, Installed()},
        {"OK", IDOK, std::string(desktop) + "\\Installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(Click(Control(page, IDC_BROWSE)));
        HWND browser = WaitForWindow(scenario_.Program(), "Choose a Folder");
        ASSERT_TRUE(browser) << DescribeWindows(scenario_.Program());
        EXPECT_TRUE(ControlByText(browser, "Where should it go?"));
        // The page must be disabled while the browser is open, and enabled again once the browser
        // has gone.
        EXPECT_FALSE(IsEnabled(page));
        ASSERT_TRUE(Click(Control(browser, c.button)));
        EXPECT_TRUE(WaitForWindowGone(browser));
        EXPECT_TRUE(WaitUntil([&] { return IsEnabled(page); }));
        EXPECT_EQ(Text(Control(page, IDC_EDIT)), c.destination);
    }

    ASSERT_TRUE(Click(Control(page, IDCANCEL)));
    HWND confirmation = WaitForWindow(scenario_.Program(), "Exit Setup");
    ASSERT_TRUE(confirmation) << DescribeWindows(scenario_.Program());
    // The test leaves through Exit Setup with IDC_EXIT. Any exit code is accepted as long as the
    // process has ended, and no folder may be left on the desktop.
    ASSERT_TRUE(Click(Control(confirmation, IDC_EXIT)));
    EXPECT_NE(scenario_.ExitCode(30000), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(GetFileAttributesA((std::string(desktop) + "\\Installed").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Exit on the process page while the records are still being worked
// through: the setup ends, and its log names exactly what was made, so that
// the uninstaller can take it away again.
TEST_F(WizardWalk, ExitWhileInstallingLogsWhatWasMadeSoFar) {
    // 400 folder records, so the worker is still busy when Cancel is pressed.
    constexpr int kFolders = 400;  // twenty seconds of the pause between records
    scenario_.Script().Set("DIALOGS", "UserInfoDialog", "No");
    scenario_.Script().Set("DIALOGS", "TargetDirectoryDialog", "No");
    scenario_.Script().Set("DIALOGS", "ProgramGroupDialog", "No");
    scenario_.Script().Set("DIALOGS", "StartDialog", "No");
    char name[32];
    for (int i = 0; i < kFolders; ++i) {
        // %% writes a single %, so the record reads "%AppDir%\\F007" for i = 7.
        std::snprintf(name, sizeof name, "%%AppDir%%\\F%03d", i);
        scenario_.Script().AddRecord("APPLICATION_FOLDERS", name);
    }
    Start();
    HWND page = Page("Welcome");
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    ASSERT_TRUE(Click(Control(page, IDC_NEXT)));
    page = Page("Installing");
    ASSERT_TRUE(page) << DescribeWindows(scenario_.Program());
    // Reuses the name buffer, and rewrites it on each call.
    auto exists = [&](int i) {
        std::snprintf(name, sizeof name, "\\F%03d", i);
        return GetFileAttributesA((Installed() + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    // Cancel is pressed only after F005 exists, so at least six folders have been made.
    ASSERT_TRUE(WaitUntil([&] { return exists(5); }, 60000)) << "the worker makes folders";

    ASSERT_TRUE(Click(Control(page, IDCANCEL)));
    HWND confirmation = WaitForWindow(scenario_.Program(), "Exit Setup");
    ASSERT_TRUE(confirmation) << DescribeWindows(scenario_.Program());
    ASSERT_TRUE(Click(Control(confirmation, IDC_EXIT)));
    EXPECT_EQ(scenario_.ExitCode(30000), 0u);

    const std::string log = TestFolder::ReadBytes(Installed("setup.log"));
    ASSERT_FALSE(log.empty()) << "no setup.log";
    int made = 0;
    // Each folder must be in the log if and only if it exists on disk; the count of existing
    // folders has to be at least 6 and fewer than all 400.
    for (int i = 0; i < kFolders; ++i) {
        std::snprintf(name, sizeof name, "\\F%03d", i);
        const bool logged = log.find(Installed() + name + "\r\n") != std::string::npos;
        EXPECT_EQ(logged, exists(i)) << name;
        made += exists(i) ? 1 : 0;
    }
    EXPECT_LT(made, kFolders) << "stopped before the end";
    EXPECT_GE(made, 6);
}

// ---- Final actions ----------------------------------------------------------------

// The finish page with both boxes ticked: the readme opens first, the
// application starts once its viewer has closed.
class FinalActions : public SetupExe {
protected:
    // The application to start is a copy of the recording program, so each run it makes can be
    // read from its log. Both finish-page boxes are shown and ticked.
    void SetUp() override {
        SetupExe::SetUp();
        EnsureTextFilesOpen();
        application_ = PlaceStandIn(scenario_.Folder(), "Zentrik.exe");
        TestFolder::WriteBytes(scenario_.File("readme.txt"), "Read me first.\r\n");
        scenario_.Script().Set("DIALOGS", "WelcomeDialog", "No");
        scenario_.Script().Set("DIALOGS", "FinishDialog", "Yes");
        const char* const finish[][2] = {
            {"Show_ViewReadme_CheckBox", "Yes"},
            {"Show_ViewReadme_Checked", "Yes"},
            {"Readme_Pathname", "%SetupDir%\\readme.txt"},
            {"Show_RunApplication_CheckBox", "Yes"},
            {"Show_RunApplication_Checked", "Yes"},
            {"Application_Pathname", "%SetupDir%\\Zentrik.exe"},
        };
        for (const auto& setting : finish) scenario_.Script().Set("FINISH_DIALOG", setting[0], setting[1]);
    }
    void TearDown() override {
        // Closes any viewer left open, so a failed case does not leave a window that the next case
        // would find.
        if (HWND viewer = Viewer()) PostMessageA(viewer, WM_CLOSE, 0, 0);
    }

    // A fresh prefix has no program for .txt files: give it Notepad's.
    static void EnsureTextFilesOpen() {
        // Reads the default value of .txt. A non-empty class name counts as an association already
        // in place. Otherwise "txtfile" is written, with its 7 characters as the length.
        char value[64] = "";
        LONG size = sizeof value;
        if (RegQueryValueA(HKEY_CLASSES_ROOT, ".txt", value, &size) == ERROR_SUCCESS && value[0]) return;
        RegSetValueA(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "txtfile", 7);
    }

    // The readme viewer is found by its window class only, not by which process owns it.
    static HWND Viewer() { return FindWindowA("Notepad", nullptr); }

    // Goes through the pages up to the final actions, answering each with
    // its default button.
    void FinishWizard() {
        // At most five pages. It stops when no page comes within two seconds, and after each click
        // it waits for the page to go, so the next round does not click the same page again.
        for (int pages = 0; pages < 5; ++pages) {
            HWND page = WaitForPage(scenario_.Program(), 2000);
            if (!page) return;
            // DM_GETDEFID puts DC_HASDEFID in the high word when a default button exists, and the
            // button's id in the low word; otherwise IDOK is tried.
            const LRESULT id = SendMessageA(page, DM_GETDEFID, 0, 0);
            HWND button = HIWORD(id) == DC_HASDEFID ? Control(page, LOWORD(id)) : Control(page, IDOK);
            // A page without a default button (the progress) ends by itself.
            if (button) Click(button);
            WaitForWindowGone(page, 30000);
        }
    }

    // The runs of the placed application, read from its path with ".log" appended.
    std::vector<RecordedRun> Runs() const { return ReadRecordedRuns(application_ + ".log"); }

    std::string application_;
};

TEST_F(FinalActions, TheReadmeFirstThenTheApplicationOnceItsViewerClosed) {
    Start();
    FinishWizard();
    HWND viewer = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (viewer = Viewer()) != nullptr; }, 10000)) << "no readme viewer";
    // A 300 ms wait that finds the process still running shows that setup is waiting for the
    // viewer.
    EXPECT_EQ(scenario_.ExitCode(300), static_cast<DWORD>(STILL_ACTIVE)) << "setup waits for the viewer";
    EXPECT_TRUE(Runs().empty()) << "the application waits for the readme";
    // Closing the viewer is what lets the application start. It must then run once, with its path
    // as the command line, in the scenario's folder.
    PostMessageA(viewer, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !Runs().empty(); }, 10000)) << "the application did not start";
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].commandLine, application_);
    EXPECT_EQ(Runs()[0].currentDirectory, scenario_.Folder()) << "started in its own folder";
    EXPECT_EQ(Runs()[0].startFlags & STARTF_USESHOWWINDOW, 0u) << "the application shows its window as it chooses";
    EXPECT_EQ(scenario_.ExitCode(), 0u);
}

TEST_F(FinalActions, ImitationOpensNeither) {
    // With "-i" neither final action happens, though the pages are the same.
    Start("-i");
    FinishWizard();
    EXPECT_EQ(scenario_.ExitCode(), 0u);
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(FinalActions, AReadmeThatDoesNotOpenIsPassedOverSilently) {
    // Points the readme at a file that does not exist. No box may appear, and the application must
    // still start.
    scenario_.Script().Set("FINISH_DIALOG", "Readme_Pathname", "%SetupDir%\\missing.txt");
    Start();
    FinishWizard();
    ASSERT_TRUE(WaitUntil([&] { return !Runs().empty(); })) << "the application did not start";
    EXPECT_EQ(scenario_.ExitCode(), 0u);
    EXPECT_EQ(Viewer(), nullptr);
}

}  // namespace
