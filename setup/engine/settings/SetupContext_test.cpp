/*
 * Tests for SetupContext, which loads a setup script, a language file and an archive from the
 * folder of the setup program together with facts about the host system, and turns them into a
 * store of named variables, a wizard page table, run commands, action records and an installation
 * log. Each test builds a fresh folder holding copies of the fixtures, sometimes edits one line of
 * Setup.ini, and then reads the loaded context through its public calls. The variable tests show
 * how %Name% references expand, where expansion stops, and how text is read as a flag or a number.
 * The later groups cover missing files, language switching and the encoding of the log that Close
 * applies.
 */
#include "SetupContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "InstallLog.h"

namespace {

namespace fs = std::filesystem;

// Installer paths use backslashes; off Windows the log is opened with each
// backslash read as a slash, and so are the files the tests look at.
std::string HostName(std::string path) {
#ifndef _WIN32
    // Only the separator changes, so relative paths stay relative to the working directory.
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
#endif
    // On Windows the text comes back unchanged and the system accepts both separators.
    return path;
}

// A file that cannot be opened reads as an empty string, which SetUp uses to detect missing
// fixtures.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(HostName(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns true whenever prefix is empty; a text shorter than prefix compares unequal and gives
// false.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The file is truncated first, so a shorter text never leaves old bytes at its end.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(HostName(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The folders of a Windows XP machine, as the system layer would report them.
const char kTemp[] = "C:\\DOCUME~1\\pat\\LOCALS~1\\Temp\\";
const char kPrograms[] = "C:\\Documents and Settings\\pat\\Start Menu\\Programs";
const char kCommonPrograms[] = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs";
const char kAppDir[] = "C:\\Program Files\\Orlenta\\Zentrik";

// Every test gets a program folder of its own under the working directory,
// holding copies of the fixtures and an archive, so tests can change them
// and run side by side.
class SetupContextTest : public testing::Test {
protected:
    // The same fixture names are copied for every test, so edits made through EditSetup never
    // reach the shared testdata folder.
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the test, so a test that fails and leaves files behind does
        // not disturb the others.
        dir_ = std::string("ctx-") + info->name();
        // Removes anything an earlier aborted run of the same test left behind before the fixtures
        // are copied in.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* name : {"Setup.ini", "English.dat", "Deutsch.dat"}) {
            WriteBytes(Path(name), ReadBytes(std::string("testdata/") + name));
        }
        // An ASSERT in SetUp stops the test before its body runs, so a missing testdata folder
        // gives one clear message instead of many load failures.
        ASSERT_NE(ReadBytes(Path("Setup.ini")), "") << "fixtures missing from testdata/";
        // The archive file only has to exist, because the load checks it last; its bytes are
        // written as they stand.
        WriteBytes(Path("setup.zip"), "PK\x05\x06");
    }

    void TearDown() override {
        // The error_code overload does not throw, so a file still held open by a failing test
        // cannot turn cleanup into a second failure.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Joins with a forward slash while the installer appends backslashes, so paths such as dir_ +
    // "\\setup.log" need HostName before the host opens them.
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    SystemFacts Facts() const {
        SystemFacts facts;
        // The setup program is placed in the test folder, so SetupDir, and with it every fixture
        // the load reads, resolves to dir_ (see the check of SetupDir below).
        facts.programFile = Path("setup.exe");
        facts.programFilesDir = "C:\\Program Files";
        facts.commonFilesDir = "C:\\Program Files\\Common Files";
        facts.windowsDir = "C:\\WINDOWS";
        facts.systemDir = "C:\\WINDOWS\\system32";
        // Each entry maps a shell-folder number to its path; the lazy test clears this map and
        // answers the same numbers through nameShellFolder instead.
        facts.shellFolders = {
            {0, "C:\\Documents and Settings\\pat\\Desktop"},
            {2, kPrograms},
            {7, "C:\\Documents and Settings\\pat\\Start Menu\\Programs\\Startup"},
            {11, "C:\\Documents and Settings\\pat\\Start Menu"},
            {22, "C:\\Documents and Settings\\All Users\\Start Menu"},
            {23, kCommonPrograms},
            {24, "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup"},
            {25, "C:\\Documents and Settings\\All Users\\Desktop"},
            {26, "C:\\Documents and Settings\\pat\\Application Data"},
        };
        // The temporary folder keeps its trailing backslash, which is why "%TempDir%file.tmp"
        // later needs no separator.
        facts.tempDir = kTemp;
        facts.isNT = true;
        return facts;
    }

    // Loads with the default facts; the overload below lets a test change single facts first.
    std::unique_ptr<SetupContext> Load() { return Load(Facts()); }
    std::unique_ptr<SetupContext> Load(const SystemFacts& facts) {
        // The archive path is given separately from programFile, so tests can point it at a
        // missing file.
        return std::make_unique<SetupContext>(facts, Path("setup.zip"));
    }

    // Replaces one line of the fixture's Setup.ini (CR LF line ends).
    void EditSetup(const std::string& from, const std::string& to) {
        // Works on the copy in dir_, so edits build on each other within one test.
        std::string text = ReadBytes(Path("Setup.ini"));
        // Requiring the CR LF after the text makes a line match only in full at its end; just the
        // first match is changed.
        const std::size_t at = text.find(from + "\r\n");
        ASSERT_NE(at, std::string::npos) << from;
        // Only the text itself is replaced, so the original CR LF stays and a replacement may
        // carry extra "\r\n" lines before it.
        text.replace(at, from.size(), to);
        WriteBytes(Path("Setup.ini"), text);
    }

    // Loading must fail with this exception.
    void ExpectLoadFails(const SystemFacts& facts, const std::string& archive, const std::string& name,
                         int code) {
        // Any exception type other than FileException passes through and fails the test on its
        // own.
        try {
            SetupContext context(facts, archive);
            // Reached only when construction returns normally, which is itself the failure.
            ADD_FAILURE() << "loaded without an exception";
        } catch (const FileException& e) {
            // Both the reported name and the code must match, so the same missing file reported
            // under another name still fails.
            EXPECT_EQ(e.FileName(), name);
            EXPECT_EQ(e.Code(), code);
        }
    }

    std::string dir_;
};

// ---- A complete load of the realistic fixture --------------------------------

TEST_F(SetupContextTest, LoadsTheFixtureIntoVariables) {
    // Every check uses the untouched fixture and the default facts.
    auto ctx = Load();
    const auto& v = ctx->Variables();
    // Reads the stored text without expansion; "(unset)" tells a missing variable apart from one
    // stored as "".
    auto raw = [&](const char* name) {
        auto it = v.find(name);
        return it == v.end() ? std::string("(unset)") : it->second;
    };

    // From the system, in the forms the folders are written.
    EXPECT_EQ(raw("ProgramFiles"), "C:\\Program Files");
    // SetupDir is the folder of programFile taken as written, here the relative dir_.
    EXPECT_EQ(raw("SetupDir"), dir_);
    EXPECT_EQ(ctx->SetupDir(), dir_);
    EXPECT_EQ(raw("WinDir"), "C:\\WINDOWS");
    EXPECT_EQ(raw("WinSysDir"), "C:\\WINDOWS\\system32");
    EXPECT_EQ(ctx->WindowsDir(), "C:\\WINDOWS");
    EXPECT_EQ(ctx->SystemDir(), "C:\\WINDOWS\\system32");
    EXPECT_EQ(raw("StartMenuPrograms"), kPrograms);
    // Stored with the reference unexpanded, so a later SetOutputProgramGroup changes the folder
    // without a reload.
    EXPECT_EQ(raw("AppSCFolder"), std::string(kPrograms) + "\\%OutputProgramGroup%");
    EXPECT_EQ(raw("CommonStartMenuPrograms"), kCommonPrograms);
    EXPECT_EQ(raw("CommonAppSCFolder"), std::string(kCommonPrograms) + "\\%OutputProgramGroup%");
    EXPECT_EQ(raw("CommonDesktop"), "C:\\Documents and Settings\\All Users\\Desktop");
    EXPECT_EQ(raw("QuickLaunchBar"),
              "C:\\Documents and Settings\\pat\\Application Data\\Microsoft\\Internet Explorer\\Quick Launch");
    EXPECT_EQ(raw("TempDir"), kTemp);
    EXPECT_EQ(raw("CommonFiles"), "C:\\Program Files\\Common Files");

    // Text keys, stored as written; the two expanded at load.
    EXPECT_EQ(raw("ProductName"), "Zentrik");
    EXPECT_EQ(raw("Copyright"), "Copyright (C) 2004 Orlenta Magnetics");
    // Stored raw, but GetVariable on the next line expands both references: "%ProductName%
    // %ProductVersion%" becomes the product name, a space and 3.0.1.
    EXPECT_EQ(raw("AddRemoveProgramsDescription"), "%ProductName% %ProductVersion%");
    EXPECT_EQ(ctx->GetVariable("AddRemoveProgramsDescription"), "Zentrik 3.0.1");
    EXPECT_EQ(raw("DefaultInstallationPath"), kAppDir);
    EXPECT_EQ(raw("AppDir"), kAppDir);
    EXPECT_EQ(raw("DefaultDirectoryName"), "Zentrik");
    EXPECT_EQ(raw("DefaultShortcutFolderName"), "Orlenta Magnetics");
    EXPECT_EQ(raw("OutputProgramGroup"), "Orlenta Magnetics");
    EXPECT_EQ(raw("TestReinstallRegKey"), "Software\\Orlenta Magnetics\\Zentrik");
    // The key does not appear in the fixture, so the load falls back to "No".
    EXPECT_EQ(raw("TextLogFileFormat"), "No");  // missing: the default
    EXPECT_EQ(raw("SetupLanguages"), "English,Deutsch");
    EXPECT_EQ(raw("RequiredDiskSpace"), "2400000");
    EXPECT_EQ(raw("SysReqWindowsNT4"), "No");
    EXPECT_EQ(raw("SysReqAbortInstallation"), "Yes");

    // Conditional groups: present when their switch is on...
    EXPECT_EQ(raw("SplWBitmap_Pathname"), "%SetupDir%\\splash.bmp");
    // Without a base argument the value is read in base 10; the next check passes 16 to read the
    // colour in hex.
    EXPECT_EQ(ctx->GetIntVariable("SplWBitmap_Duration"), 2500u);
    EXPECT_EQ(raw("SWWindowTitle"), "%ProductName% %ProductVersion% Setup");
    EXPECT_EQ(ctx->GetIntVariable("SWColorFrom", 16), 0x800000u);
    EXPECT_EQ(raw("SWFooter3D"), "No");
    // The expanded path joins dir_ with a backslash, giving a mix of separators that HostName
    // resolves off Windows.
    EXPECT_EQ(ctx->GetVariable("License_Pathname"), dir_ + "\\License.rtf");
    EXPECT_EQ(raw("FinalReadmePathname"), "%AppDir%\\Readme.txt");
    EXPECT_EQ(raw("Application_Pathname"), "%AppDir%\\Zentrik.exe");
    // ...and never read when it is off.
    EXPECT_EQ(raw("CustomDlgBitmap_Pathname"), "(unset)");
    EXPECT_EQ(raw("Readme_Pathname"), "(unset)");

    // SetupType=0 in the fixture; the express test changes it to 1.
    EXPECT_FALSE(ctx->ExpressSetup());
    EXPECT_TRUE(ctx->Finish().viewReadmeCheckBox);
    EXPECT_FALSE(ctx->Finish().viewReadmeChecked);
    EXPECT_TRUE(ctx->Finish().runApplicationCheckBox);
    EXPECT_TRUE(ctx->Finish().runApplicationChecked);
}

// RunAfterInstall=true counts as on, so the after-install command exists, yet the same text read
// through GetBoolVariable gives false, which turns the user-info page off.
TEST_F(SetupContextTest, TheTwoBooleanReadingsDiffer) {
    // The fixture writes "true" for RunAfterInstall (read directly) and for
    // UserInfoDialog (read through a variable).
    auto ctx = Load();
    // has_value is asserted first because the next line dereferences the optional.
    ASSERT_TRUE(ctx->AfterInstallCommand().has_value());
    EXPECT_EQ(*ctx->AfterInstallCommand(), "%AppDir%\\Zentrik.exe,,%AppDir%,1,0,1,");
    // With the page off, none of its dialog texts are loaded either, as the count check two lines
    // down shows.
    EXPECT_FALSE(ctx->GetBoolVariable("DlgUserInfoDialog"));
    EXPECT_FALSE(ctx->Pages().Enabled(WizardPage::UserInfo));
    EXPECT_EQ(ctx->Variables().count("UserInfoTitle"), 0u);
    EXPECT_TRUE(ctx->Pages().Enabled(WizardPage::Welcome));  // "Yes"
}

// The before-install program runs before the user picks a folder, so it is expanded and split into
// fields at load; the after-install command must wait for the user's AppDir.
TEST_F(SetupContextTest, CommandsOfRunApps) {
    auto ctx = Load();
    // Before-install: expanded at load, fields parsed.
    ASSERT_TRUE(ctx->BeforeInstallProgram().has_value());
    const ProgramRunner& before = *ctx->BeforeInstallProgram();
    // prepare.exe is joined to dir_ with a backslash by the expansion of %SetupDir%.
    EXPECT_EQ(before.path, dir_ + "\\prepare.exe");
    EXPECT_EQ(before.parameters, std::string("/quiet /log:") + kTemp + "prepare.txt");
    EXPECT_EQ(before.workingDirectory, kTemp);
    EXPECT_EQ(before.showCommand, 1);
    EXPECT_FALSE(before.noWait);
    EXPECT_EQ(before.unusedText, "before");

    // After-install: kept unexpanded, so it runs in the folder the user chose.
    ctx->SetAppDir("D:\\Tools\\Zentrik");
    // Expanding at call time picks up the AppDir set just above, in every reference of the
    // command.
    EXPECT_EQ(ctx->ExpandAfterInstallCommand(), "D:\\Tools\\Zentrik\\Zentrik.exe,,D:\\Tools\\Zentrik,1,0,1,");
    // Parse splits the raw text into fields; noWait is true here, while the before-install program
    // above has it false.
    const ProgramRunner after = ProgramRunner::Parse(*ctx->AfterInstallCommand());
    EXPECT_TRUE(after.noWait);

    // The before-uninstall command is also kept raw until an installation log is created.
    ASSERT_TRUE(ctx->BeforeUninstallCommand().has_value());
    EXPECT_EQ(*ctx->BeforeUninstallCommand(), "%AppDir%\\Zentrik.exe,/unregister,,0");
}

TEST_F(SetupContextTest, CommandsAreAbsentWhenDisabledOrEmpty) {
    // Each edit replaces the exact fixture line, so these texts must match Setup.ini byte for
    // byte.
    EditSetup("RunBeforeInstall=yes", "RunBeforeInstall=no");
    // An empty command counts as absent even though its switch stays on.
    EditSetup("AfterInstall=%AppDir%\\Zentrik.exe,,%AppDir%,1,0,1,", "AfterInstall=");
    EditSetup("RunBeforeUninstall=1", "RunBeforeUninstall=0");
    auto ctx = Load();
    EXPECT_FALSE(ctx->BeforeInstallProgram().has_value());
    EXPECT_FALSE(ctx->AfterInstallCommand().has_value());
    // With no stored command, the expansion yields no value rather than an empty string.
    EXPECT_FALSE(ctx->ExpandAfterInstallCommand().has_value());
    EXPECT_FALSE(ctx->BeforeUninstallCommand().has_value());
}

// The fixture turns the user-info and readme pages off, so they are absent from the walk.
TEST_F(SetupContextTest, PageTableInNormalSetup) {
    auto ctx = Load();
    PageTable& pages = ctx->Pages();
    EXPECT_EQ(pages.First(), WizardPage::Language);
    EXPECT_EQ(pages.Current(), WizardPage::Language);
    // The walk starts from First, which is also the current page after the load.
    std::vector<WizardPage> walk{pages.First()};
    // Next answers from the current page and gives no value after the last enabled page, which
    // ends the loop.
    while (auto next = pages.Next()) {
        // The current page must advance, or Next would keep returning the same page.
        pages.SetCurrent(*next);
        walk.push_back(*next);
    }
    using P = WizardPage;
    EXPECT_EQ(walk, (std::vector<P>{P::Language, P::Welcome, P::License, P::TargetDirectory,
                                    P::ProgramGroup, P::Start, P::Process, P::Finish, P::FinalActions}));
    // Previous also looks from the current page and skips pages that are off.
    pages.SetCurrent(P::TargetDirectory);
    EXPECT_EQ(pages.Previous(), P::License);
}

TEST_F(SetupContextTest, ExpressSetupShowsNoWizardPages) {
    // Only SetupType changes; the page switches in the fixture stay on.
    EditSetup("SetupType=0", "SetupType=1");
    auto ctx = Load();
    EXPECT_TRUE(ctx->ExpressSetup());
    const PageTable& pages = ctx->Pages();
    // Express setup starts straight at Process, as a Setup.ini without any keys does in the LF
    // test below.
    EXPECT_EQ(pages.First(), WizardPage::Process);
    for (int page = 0; page < kWizardPageCount; ++page) {
        const auto p = static_cast<WizardPage>(page);
        EXPECT_EQ(pages.Enabled(p), p == WizardPage::Process || p == WizardPage::FinalActions) << page;
    }
    // Current is still First here, so Next looks from Process.
    EXPECT_EQ(pages.Next(), WizardPage::FinalActions);
    // Nothing enabled lies before Process, so the first page has no previous one.
    EXPECT_FALSE(pages.Previous().has_value());
}

// Each case edits the line left by the case before, so the cases run in order within one test
// folder.
TEST_F(SetupContextTest, DefaultDirectoryNameIsTheTextAfterTheLastBackslash) {
    const struct {
        const char* value;
        const char* appDir;
        const char* name;
    } cases[] = {
        {"%ProgramFiles%\\Tool", "C:\\Program Files\\Tool", "Tool"},
        {"C:\\Tools\\", "C:\\Tools\\", ""},
        {"Tool", "Tool", ""},
        {"", "", ""},
    };
    // Holds the current text of the edited line; EditSetup needs it to find the line again.
    std::string line = "DefaultInstallationPath=%ProgramFiles%\\Orlenta\\Zentrik";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string next = std::string("DefaultInstallationPath=") + c.value;
        // EditSetup asserts internally, so if one case cannot find its line the remaining cases
        // still run against the old text.
        EditSetup(line, next);
        // Remembering the new text lets the next case replace it.
        line = next;
        auto ctx = Load();
        EXPECT_EQ(ctx->GetVariable("AppDir"), c.appDir);
        EXPECT_EQ(ctx->GetVariable("DefaultInstallationPath"), c.appDir);
        EXPECT_EQ(ctx->GetVariable("DefaultDirectoryName"), c.name);
    }
}

// An unset fact and an empty one are both treated as missing, and both lead to the same folders
// the default facts give.
TEST_F(SetupContextTest, RegistryFallbacksForProgramAndCommonFiles) {
    SystemFacts facts = Facts();
    // Resetting the optional removes the fact entirely.
    facts.programFilesDir.reset();
    // An empty string is set here to show it counts as missing too.
    facts.commonFilesDir = "";
    auto ctx = Load(facts);
    EXPECT_EQ(ctx->GetVariable("ProgramFiles"), "C:\\Program Files");
    EXPECT_EQ(ctx->GetVariable("CommonFiles"), "C:\\Program Files\\Common Files");
    EXPECT_EQ(ctx->GetVariable("AppDir"), kAppDir);
}

// Only isNT changes; each common folder then reads the user's own.
TEST_F(SetupContextTest, CommonFoldersOnWindows9xAreTheUsersOwn) {
    SystemFacts facts = Facts();
    // With isNT false the shell-folder numbers for the common folders are not used.
    facts.isNT = false;
    auto ctx = Load(facts);
    EXPECT_EQ(ctx->GetVariable("CommonDesktop"), ctx->GetVariable("Desktop"));
    EXPECT_EQ(ctx->GetVariable("CommonStartUp"), ctx->GetVariable("StartUp"));
    EXPECT_EQ(ctx->GetVariable("CommonStartMenu"), ctx->GetVariable("StartMenu"));
    EXPECT_EQ(ctx->GetVariable("CommonStartMenuPrograms"), kPrograms);
    // CommonAppSCFolder follows the user's program folder too, with the program group appended.
    EXPECT_EQ(ctx->GetVariable("CommonAppSCFolder"), std::string(kPrograms) + "\\Orlenta Magnetics");
}

// The facts name no shell folder up front; the context asks for each when a
// read first needs it, and at most once.
TEST_F(SetupContextTest, ShellFoldersAreNamedWhenFirstNeeded) {
    // The default facts answer every lazy lookup, so both loads should end with the same store.
    const SystemFacts eager = Facts();
    std::vector<int> asked;
    SystemFacts lazy = eager;
    // Clearing the map leaves the callback as the only way to name a folder.
    lazy.shellFolders.clear();
    // Records each number asked for, so the test can check order and repeats.
    lazy.nameShellFolder = [&](int csidl) -> std::optional<std::string> {
        asked.push_back(csidl);
        // Captures eager by reference, which stays valid because eager outlives each context.
        return eager.ShellFolder(csidl);
    };

    {
        auto ctx = Load(lazy);
        // No variable is read through a shell folder during the load, so no folder is asked for.
        EXPECT_TRUE(asked.empty()) << "loading needs no shell folder";
        std::string text = "%Desktop%\\%Desktop%";
        ctx->ExpandVariables(text);
        EXPECT_EQ(text, eager.ShellFolder(kCsidlDesktop) + "\\" + eager.ShellFolder(kCsidlDesktop));
        EXPECT_EQ(ctx->GetVariable("AppSCFolder"), std::string(kPrograms) + "\\Orlenta Magnetics");
        // AppSCFolder and StartMenuPrograms share one folder, so the second read finds it already
        // named.
        EXPECT_EQ(ctx->GetVariable("StartMenuPrograms"), kPrograms);  // the same folder: not asked again
        // Two reads of %Desktop% in one text still ask the system only once.
        EXPECT_EQ(asked, (std::vector<int>{kCsidlDesktop, kCsidlPrograms}));

        // A value set before the folder is named wins, and the folder is never asked for.
        ctx->SetVariable("QuickLaunchBar", "D:\\Bar");
        EXPECT_EQ(ctx->GetVariable("QuickLaunchBar"), "D:\\Bar");

        // Naming the rest gives the store an eager load gives, but the value set.
        ctx->NameShellFolders();
        const std::size_t afterNaming = asked.size();
        // The reference gets the same override, so the only difference left would come from
        // naming.
        auto reference = Load(eager);
        reference->SetVariable("QuickLaunchBar", "D:\\Bar");
        EXPECT_EQ(ctx->Variables(), reference->Variables());
        // The eager reference context has its own facts, so loading it adds nothing to asked.
        EXPECT_EQ(asked.size(), afterNaming);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), kCsidlAppData), 0);
        // One folder is skipped, the application-data folder, because the only variable built from
        // it was set by hand.
        EXPECT_EQ(afterNaming, std::size(kSettingsShellFolders) - 1);
    }

    // Windows 9x: the common folders are the user's own, asked as such.
    asked.clear();
    // The same lazy facts are reused with only the flag changed; asked was cleared above.
    lazy.isNT = false;
    {
        auto ctx = Load(lazy);
        EXPECT_EQ(ctx->GetVariable("CommonDesktop"), eager.ShellFolder(kCsidlDesktop));
        // CommonDesktop on Windows 9x asks for the user's desktop number, not a common one.
        EXPECT_EQ(asked, (std::vector<int>{kCsidlDesktop}));
    }

    // A folder the system cannot name reads as "", its suffix kept, as in an eager load.
    asked.clear();
    // Back on NT, and this time the callback names nothing.
    lazy.isNT = true;
    // Returning no value stands for a folder the system cannot name.
    lazy.nameShellFolder = [&](int csidl) -> std::optional<std::string> {
        asked.push_back(csidl);
        return std::nullopt;
    };
    {
        auto ctx = Load(lazy);
        // The unnamed folder reads as "", so only the fixed suffix remains, starting with its
        // backslash.
        EXPECT_EQ(ctx->GetVariable("QuickLaunchBar"), "\\Microsoft\\Internet Explorer\\Quick Launch");
        EXPECT_EQ(ctx->GetVariable("Desktop"), "");
        // Read twice to show that a failed lookup is remembered as "" and not asked again.
        EXPECT_EQ(ctx->GetVariable("Desktop"), "");
        // Application data is asked for first because QuickLaunchBar is read first.
        EXPECT_EQ(asked, (std::vector<int>{kCsidlAppData, kCsidlDesktop}));
    }
}

// Records are stored raw, so the AppDir and program group chosen after the load still reach them
// when they are expanded.
TEST_F(SetupContextTest, ActionRecordsAreExpandedWithTheUsersChoices) {
    auto ctx = Load();
    // A section that is empty and one that does not exist both count 0 records.
    EXPECT_EQ(ctx->RecordCount("APPLICATION_FILES"), 5);
    EXPECT_EQ(ctx->RecordCount("SHARED_FILES"), 0);
    EXPECT_EQ(ctx->RecordCount("NO_SUCH_SECTION"), 0);

    std::string record;
    // Indexes start at 0; the record comes back with its references unexpanded.
    ASSERT_TRUE(ctx->ReadRecord("APPLICATION_FILES", 0, record));
    EXPECT_EQ(record, "1,Zentrik.exe,%AppDir%\\Zentrik.exe,0,1");
    ctx->ExpandVariables(record);
    EXPECT_EQ(record, std::string("1,Zentrik.exe,") + kAppDir + "\\Zentrik.exe,0,1");

    // A record read after this call expands with the new folder.
    ctx->SetAppDir("D:\\Zentrik");
    // A program group holding a backslash becomes nested folders under the programs folder.
    ctx->SetOutputProgramGroup("Magnetics\\Zentrik 3");
    ASSERT_TRUE(ctx->ReadRecord("SHORTCUTS", 0, record));
    ctx->ExpandVariables(record);
    EXPECT_EQ(record, std::string("s,") + kPrograms +
                          "\\Magnetics\\Zentrik 3\\Zentrik,D:\\Zentrik\\Zentrik.exe,,D:\\Zentrik\\Zentrik.exe,0,1,"
                          "D:\\Zentrik");
    // Index 3 is the fourth record of REGISTRY_ENTRIES in the fixture.
    ASSERT_TRUE(ctx->ReadRecord("REGISTRY_ENTRIES", 3, record));
    ctx->ExpandVariables(record);
    EXPECT_EQ(record, "value,HKLM,Software\\Orlenta Magnetics\\Zentrik,ProgramGroup,s,Magnetics\\Zentrik 3");

    // Index 5 is one past the last of the 5 records counted above; the read fails and clears the
    // output.
    EXPECT_FALSE(ctx->ReadRecord("APPLICATION_FILES", 5, record));
    EXPECT_EQ(record, "");
}

// The factory is called once per construction, and the indicator it makes is destroyed by the end
// of the load whether the load succeeds or throws.
TEST_F(SetupContextTest, LoadingIndicatorSpansTheLoadAndEndsOnFailure) {
    // The counter rises in the constructor and falls in the destructor, so live shows how many
    // indicators are still alive.
    struct Indicator : LoadingIndicator {
        explicit Indicator(int& live) : live_(live) { ++live_; }
        ~Indicator() override { --live_; }
        int& live_;
    };
    int created = 0, live = 0;
    // created counts how often the factory is called, apart from lifetime.
    LoadingIndicatorFactory factory = [&] {
        ++created;
        return std::make_unique<Indicator>(live);
    };
    { SetupContext ctx(Facts(), Path("setup.zip"), factory); }
    // One load asks for one indicator.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(live, 0);

    // Without the language file the next load throws after the indicator was made.
    std::remove(Path("English.dat").c_str());
    // The failed construction must still release the indicator, so live returns to 0.
    EXPECT_THROW({ SetupContext failing(Facts(), Path("setup.zip"), factory); }, FileException);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(live, 0);
}

// ---- Files that are missing or written differently ---------------------------------

TEST_F(SetupContextTest, MissingFilesAreReportedByNameAndCode) {
    // Each file is reported by the name the user knows; the archive is
    // checked last.
    ExpectLoadFails(Facts(), Path("no-archive.zip"), Path("no-archive.zip"), FileException::kNotFound);
    // A relative archive name is looked up from the working directory, where no setup.zip exists,
    // and is reported as given.
    ExpectLoadFails(Facts(), "setup.zip", "setup.zip", FileException::kNotFound);

    EditSetup("DefaultSetupLanguage=English", "DefaultSetupLanguage=Klingon");
    // The language file fails before the missing archive is reached, and is reported by bare name
    // with a different code than the archive.
    ExpectLoadFails(Facts(), Path("no-archive.zip"), "Klingon.dat", FileException::kCannotOpen);

    std::remove(Path("Setup.ini").c_str());
    // Setup.ini is read before the language file, so its error comes first.
    ExpectLoadFails(Facts(), Path("no-archive.zip"), "Setup.ini", FileException::kCannotOpen);
}

// The load succeeds although Deutsch.dat is gone, the language file is English.dat, and the
// variable keeps its empty text.
TEST_F(SetupContextTest, EmptyDefaultLanguageLoadsEnglish) {
    EditSetup("DefaultSetupLanguage=English", "DefaultSetupLanguage=");
    // Removing the other language file shows the load does not need it.
    std::remove(Path("Deutsch.dat").c_str());
    auto ctx = Load();
    EXPECT_EQ(ctx->LanguageFileName(), "English.dat");
    EXPECT_EQ(ctx->GetVariable("WelcomeTitle"), "Welcome");
    EXPECT_EQ(ctx->GetVariable("DefaultSetupLanguage"), "");
}

TEST_F(SetupContextTest, SetupIniWithLfLineEndsLoadsNoKeys) {
    // Written with LF alone, no line follows any header: every key takes its
    // default and no section has records.
    std::string text = ReadBytes(Path("Setup.ini"));
    // Removing every CR leaves lines ending in LF alone.
    std::string lf;
    for (char c : text) {
        if (c != '\r') lf += c;
    }
    WriteBytes(Path("Setup.ini"), lf);
    // The load still succeeds; only the keys are lost.
    auto ctx = Load();
    EXPECT_EQ(ctx->GetVariable("ProductName"), "");
    EXPECT_EQ(ctx->GetVariable("AppDir"), "");
    EXPECT_EQ(ctx->GetVariable("TextLogFileFormat"), "No");
    EXPECT_EQ(ctx->LanguageFileName(), "English.dat");
    // With every page switch at its default, the page table starts at Process, as in express
    // setup.
    EXPECT_EQ(ctx->Pages().First(), WizardPage::Process);
    EXPECT_FALSE(ctx->AfterInstallCommand().has_value());
    EXPECT_EQ(ctx->RecordCount("APPLICATION_FILES"), 0);
}

// Without a folder in programFile, SetupDir is empty and Setup.ini is looked for in the working
// directory, where the test leaves none.
TEST_F(SetupContextTest, ProgramFileWithoutFolderReadsFromTheCurrentDirectory) {
    // The folder text is kept as written; a bare program name has none.
    SystemFacts facts = Facts();
    // A bare name, with no separator at all.
    facts.programFile = "setup.exe";
    // The error names Setup.ini and the open failure, not the missing archive, since Setup.ini is
    // read first.
    ExpectLoadFails(facts, Path("setup.zip"), "Setup.ini", FileException::kCannotOpen);
}

// ---- Variables ----------------------------------------------------------------

TEST_F(SetupContextTest, ExpandsReferencesByTheRules) {
    // Each case works on a copy, so the store is the same for every row.
    auto ctx = Load();
    ctx->SetVariable("Reports", "%AppDir%\\Reports");
    // Asking creates the variable with an empty value, so %Asked% below expands to nothing.
    ctx->GetVariable("Asked");  // exists from now on, empty
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"%AppDir%\\bin", std::string(kAppDir) + "\\bin"},
        {"%TempDir%file.tmp", std::string(kTemp) + "file.tmp"},
        {"%TempDir%\\file.tmp", std::string(kTemp) + "\\file.tmp"},
        {"100%", "100%"},
        {"%", "%"},
        {"%NoSuchName%", "%NoSuchName%"},
        {"%appdir%", "%appdir%"},
        {"%%", "%%"},
        {"%Asked%x%Asked%", "x"},
        {"%Reports%", std::string(kAppDir) + "\\Reports"},
        {"50% of %ProductName%", "50% of Zentrik"},
        // An unknown name gives its closing "%" to the next reference.
        {"%NoSuchName%ProductName%", "%NoSuchNameZentrik"},
        {"%ProductName%%ProductVersion%", "Zentrik3.0.1"},
        {"", ""},
    };
    // SCOPED_TRACE tags each failure with the input text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        ctx->ExpandVariables(text);
        EXPECT_EQ(text, c.expected);
    }
}

// AppSCFolder and CommonAppSCFolder both hold %OutputProgramGroup% unexpanded, so one setter
// changes both.
TEST_F(SetupContextTest, ProgramGroupChangesReachTheShortcutFolders) {
    auto ctx = Load();
    EXPECT_EQ(ctx->GetVariable("AppSCFolder"), std::string(kPrograms) + "\\Orlenta Magnetics");
    ctx->SetOutputProgramGroup("Tools");
    EXPECT_EQ(ctx->GetVariable("AppSCFolder"), std::string(kPrograms) + "\\Tools");
    EXPECT_EQ(ctx->GetVariable("CommonAppSCFolder"), std::string(kCommonPrograms) + "\\Tools");
    // The false second argument skips expansion and returns the stored text.
    EXPECT_EQ(ctx->GetVariable("AppSCFolder", false), std::string(kPrograms) + "\\%OutputProgramGroup%");
}

// An unknown reference stays as written, but the read creates the variable, so the same text
// expands to nothing the second time.
TEST_F(SetupContextTest, AskingForAMissingVariableCreatesItEmpty) {
    auto ctx = Load();
    std::string text = "[%Later%]";
    ctx->ExpandVariables(text);
    // Expanding created Later, as the next two checks show, but left the text itself unchanged.
    EXPECT_EQ(text, "[%Later%]");
    EXPECT_EQ(ctx->GetVariable("Later"), "");
    EXPECT_EQ(ctx->Variables().count("Later"), 1u);
    // The second expansion finds Later present and empty.
    ctx->ExpandVariables(text);
    EXPECT_EQ(text, "[]");

    // The empty name too, once asked for.
    text = "a%%b";
    // "%%" is a reference to the empty name; once that name exists, the pair expands to nothing.
    ctx->GetVariable("");
    ctx->ExpandVariables(text);
    EXPECT_EQ(text, "ab");
}

// Expansion stops at a reference to a name already being expanded, at kMaxReplacements
// replacements, or once the text has grown by about kMaxExpansionGrowth.
TEST_F(SetupContextTest, SelfReferencesEndTheExpansion) {
    auto ctx = Load();
    // A variable that names only itself is left as written.
    ctx->SetVariable("Loop", "%Loop%");
    ctx->SetVariable("Ping", "ping %Pong%");
    ctx->SetVariable("Pong", "pong %Ping%");
    ctx->SetVariable("Grow", "x%Grow%");
    ctx->SetVariable("Big", std::string(1000, 'b') + "%Big%");

    // The reference inside Loop points back to Loop, so the text keeps it.
    std::string text = "a%Loop%b";
    ctx->ExpandVariables(text);
    EXPECT_EQ(text, "a%Loop%b");

    // Ping expands Pong, whose %Ping% ends the chain.
    text = ctx->GetVariable("Ping");
    EXPECT_TRUE(StartsWith(text, "ping pong "));
    // At least one percent sign remains from the reference that ended the expansion.
    EXPECT_NE(text.find('%'), std::string::npos);  // what is left stays unexpanded

    // Each replacement adds one x and brings back %Grow%, so the count of x equals the replacement
    // limit.
    text = "%Grow%";
    ctx->ExpandVariables(text);
    // For example, with a limit of 3 the text would read "xxx%Grow%".
    EXPECT_EQ(text, std::string(SetupContext::kMaxReplacements, 'x') + "%Grow%");

    // Each replacement of Big adds 1000 characters plus its own five-character reference.
    text = "%Big%";
    ctx->ExpandVariables(text);
    // The text never grows beyond the limit plus the five characters of the remaining reference.
    EXPECT_LE(text.size(), 5 + SetupContext::kMaxExpansionGrowth);
    // It may stop short of the limit by up to one replacement, which the 1100-character margin
    // allows.
    EXPECT_GT(text.size(), SetupContext::kMaxExpansionGrowth - 1100);
    EXPECT_EQ(text.substr(text.size() - 5), "%Big%");
}

// The first table shows which texts read as true; the second shows how GetIntVariable reads text
// in a given base.
TEST_F(SetupContextTest, BooleanAndNumberReadingsOfVariables) {
    auto ctx = Load();
    const struct {
        const char* value;
        bool asBool;
    } bools[] = {{"Yes", true}, {"yes", true}, {"Y", true}, {"1", true}, {"10", true},
                 {"true", false}, {"No", false}, {"0", false}, {"", false}, {" Yes", false}};
    // Each row overwrites Flag, so rows do not affect each other.
    for (const auto& c : bools) {
        SCOPED_TRACE(c.value);
        ctx->SetVariable("Flag", c.value);
        EXPECT_EQ(ctx->GetBoolVariable("Flag"), c.asBool);
    }
    ctx->SetVariable("Other", "Yes");
    ctx->SetVariable("Flag", "%Other%");
    // A flag is read after its references are expanded, so %Other% counts as its Yes.
    EXPECT_TRUE(ctx->GetBoolVariable("Flag"));  // read after expansion
    // A name never set reads as false.
    EXPECT_FALSE(ctx->GetBoolVariable("NeverSet"));

    const struct {
        const char* value;
        int base;
        std::uint32_t number;
    } numbers[] = {
        {"2500", 10, 2500u},       {"", 10, 0u},           {"  42abc", 10, 42u},  {"+7", 10, 7u},
        {"abc", 10, 0u},           {"ff", 16, 255u},       {"0x1F", 16, 31u},     {"0x1F", 0, 31u},
        {"010", 0, 8u},            {"0x", 16, 0u},         {"-1", 10, 4294967295u},
        {"4294967295", 10, 4294967295u}, {"99999999999", 10, 4294967295u}, {"0xFFFFFF", 16, 0xFFFFFFu},
    };
    // Negative text wraps to the largest 32-bit value, and text above that range gives the same
    // largest value.
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.value);
        ctx->SetVariable("Number", c.value);
        // Base 0 takes the base from a prefix: 0x means hex and a leading 0 means octal, so "010"
        // gives 8.
        EXPECT_EQ(ctx->GetIntVariable("Number", c.base), c.number);
    }
}

// Empty and missing keys both return false and leave the target as it was; a value that is present
// and not empty replaces it.
TEST_F(SetupContextTest, LoadKeyStoresOnlyNonEmptyValues) {
    // The added text goes before the original CR LF, which then ends the new EmptyKey line.
    EditSetup("RequiredDiskSpace=2400000", "RequiredDiskSpace=2400000\r\nEmptyKey=");
    auto ctx = Load();
    ctx->SetVariable("Target", "before");
    // A key that exists but is empty does not overwrite the value set above.
    EXPECT_FALSE(ctx->LoadScriptKey("SETUP_INFO", "EmptyKey", "Target"));
    EXPECT_FALSE(ctx->LoadScriptKey("SETUP_INFO", "NoSuchKey", "Target"));
    EXPECT_EQ(ctx->GetVariable("Target"), "before");
    EXPECT_TRUE(ctx->LoadScriptKey("GENERAL_INFO", "ProductVersion", "Target"));
    EXPECT_EQ(ctx->GetVariable("Target"), "3.0.1");
    // Without a target name, the key's own name is used.
    EXPECT_TRUE(ctx->LoadScriptKey("GENERAL_INFO", "ProductURL"));  // into its own name
    EXPECT_EQ(ctx->GetVariable("ProductURL"), "http://www.example.com/zentrik/");
    // Reads from the language file; key "10" of STRINGS here.
    EXPECT_TRUE(ctx->LoadLanguageKey("STRINGS", "10", "Target"));
    EXPECT_EQ(ctx->GetVariable("Target"), "Restart Windows");
}

// ---- Languages ----------------------------------------------------------------

TEST_F(SetupContextTest, DialogTextsOfTheEnabledPagesAreLoaded) {
    // Texts load only for pages that are on, plus the exit and reinstall texts.
    auto ctx = Load();
    const auto& v = ctx->Variables();
    EXPECT_EQ(ctx->LanguageFileName(), "English.dat");
    EXPECT_EQ(v.at("LanguageTitle"), "Select Language");
    // The line break "\n\r" is kept in the order written in the file.
    EXPECT_EQ(v.at("WelcomeText4"),
              "Click Cancel to quit Setup and close any programs you have running.\n\rClick Next to continue.");
    EXPECT_EQ(ctx->GetVariable("WelcomeText1"), "Welcome to the Zentrik Setup program.");
    EXPECT_EQ(v.at("TargetDirText7"), "Space available:");
    EXPECT_EQ(v.at("ChooseDirTitle"), "Choose Folder");
    EXPECT_EQ(v.at("StartEText2"), "Program folder:");
    EXPECT_EQ(v.at("ProcessTitle"), "Setup Status");
    EXPECT_EQ(v.at("FinishCheck1"), "View the Readme file");
    // Language texts are stored raw; GetVariable expands %ProductName% when read.
    EXPECT_EQ(v.at("FinishCheck2"), "Start %ProductName%");
    EXPECT_EQ(v.at("ExitExit"), "E&xit Setup");
    EXPECT_EQ(v.at("ReinstallDialogError1"), "The earlier installation could not be removed.");
    // Pages that are off get no texts.
    EXPECT_EQ(v.count("ReadmeTitle"), 0u);
    // The fixture turns off the user-info and readme pages, so their texts are missing, and not
    // just empty.
    EXPECT_EQ(v.count("UserInfoTitle"), 0u);
}

// Turning one check box off drops its text and its file path, while the other check box keeps
// both.
TEST_F(SetupContextTest, FinishCheckTextsFollowTheirCheckBoxes) {
    EditSetup("Show_ViewReadme_CheckBox=Yes", "Show_ViewReadme_CheckBox=No");
    auto ctx = Load();
    EXPECT_EQ(ctx->Variables().count("FinishCheck1"), 0u);
    EXPECT_EQ(ctx->Variables().count("FinalReadmePathname"), 0u);
    EXPECT_EQ(ctx->GetVariable("FinishCheck2"), "Start Zentrik");
}

TEST_F(SetupContextTest, NoPagesLoadNoExitTexts) {
    // Turning every page off removes the exit texts, whichever SetupType is set.
    EditSetup("SetupType=0", "SetupType=1");  // express, but the switches decide the texts
    for (const char* key : {"LanguageDialog", "WelcomeDialog", "LicenseDialog", "TargetDirectoryDialog",
                            "ProgramGroupDialog", "StartDialog", "FinishDialog"}) {
        // Each switch in the fixture is written exactly as "Key=Yes".
        EditSetup(std::string(key) + "=Yes", std::string(key) + "=No");
    }
    auto ctx = Load();
    // With no page left that can be cancelled, the exit texts are not loaded.
    EXPECT_EQ(ctx->Variables().count("ExitSetupTitle"), 0u);
    // The status and reinstall texts load even with every page off.
    EXPECT_EQ(ctx->GetVariable("ProcessTitle"), "Setup Status");
    EXPECT_EQ(ctx->GetVariable("ReinstallDialogYes"), "&Yes");
}

TEST_F(SetupContextTest, LanguageStringsAndList) {
    auto ctx = Load();
    EXPECT_EQ(ctx->LanguageString(1), "System Requirements");
    EXPECT_EQ(ctx->LanguageString(11), "Setup must restart Windows to complete the installation.\n\rRestart now?");
    EXPECT_EQ(ctx->LanguageString(22), "%1 is not supported. %ProductName% may not work correctly.");
    // Message 2 is not in the file and reads as "".
    EXPECT_EQ(ctx->LanguageString(2), "");
    EXPECT_EQ(ctx->SetupLanguage(0), "English");
    EXPECT_EQ(ctx->SetupLanguage(1), "Deutsch");
    // The list has two entries, so index 2 gives no value.
    EXPECT_FALSE(ctx->SetupLanguage(2).has_value());
}

// The list is split at each comma with no trimming; an empty list has one empty entry, a single
// trailing comma adds none, and an index past the last entry or below zero gives no value.
TEST(LanguageListEntryTest, SplitsAtCommas) {
    const struct {
        const char* list;
        int index;
        std::optional<std::string> entry;
    } cases[] = {
        {"", 0, ""},
        {"", 1, std::nullopt},
        {"English", 0, "English"},
        {"English,Deutsch", 0, "English"},
        {"English,Deutsch", 1, "Deutsch"},
        {"English,Deutsch", 2, std::nullopt},
        {"English,Deutsch,", 1, "Deutsch"},
        {"English,Deutsch,", 2, std::nullopt},
        {"English,", 0, "English"},
        {"English,", 1, std::nullopt},
        {" English , Deutsch", 0, " English "},
        {" English , Deutsch", 1, " Deutsch"},
        {",", 0, ""},
        {",", 1, std::nullopt},
        {",,Deutsch", 1, ""},
        {",,Deutsch", 2, "Deutsch"},
        {"English", -1, std::nullopt},
    };
    // SCOPED_TRACE names both the list and the index.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " #" + std::to_string(c.index));
        EXPECT_EQ(LanguageListEntry(c.list, c.index), c.entry);
    }
}

// Each text the new file has and that is not empty replaces the current one; texts it lacks, or
// leaves empty, keep their earlier value.
TEST_F(SetupContextTest, SwitchingLanguageKeepsTextsTheNewFileLacks) {
    auto ctx = Load();
    // The file name is built from the language name by appending ".dat".
    ctx->SwitchLanguage("Deutsch");
    EXPECT_EQ(ctx->LanguageFileName(), "Deutsch.dat");
    EXPECT_EQ(ctx->GetVariable("DefaultSetupLanguage"), "Deutsch");
    EXPECT_EQ(ctx->GetVariable("WelcomeTitle"), "Willkommen");
    EXPECT_EQ(ctx->GetVariable("WelcomeText4"), "Klicken Sie auf Weiter.");
    // Missing, or present but empty, in the new file: the earlier text stays.
    EXPECT_EQ(ctx->GetVariable("WelcomeText3"),
              "It is strongly recommended that you exit all Windows programs before running this Setup program.");
    EXPECT_EQ(ctx->GetVariable("LicenseText2"), "Do you accept all the terms of the preceding License Agreement?");
    EXPECT_EQ(ctx->GetVariable("TargetDirBrowse"), "&Durchsuchen...");
    EXPECT_EQ(ctx->GetVariable("TargetDirText1"), "Setup will install Zentrik in the following folder.");
    EXPECT_EQ(ctx->GetVariable("ExitResume"), "&Fortsetzen");
    EXPECT_EQ(ctx->GetVariable("FinishCheck2"), "Zentrik starten");
    // The language page and the reinstall question are over: not reloaded.
    EXPECT_EQ(ctx->GetVariable("LanguageTitle"), "Select Language");
    // Texts for screens already shown before the switch keep their first language.
    EXPECT_EQ(ctx->GetVariable("ReinstallDialogTitle"), "Zentrik is installed");
    // Messages come from the new file, missing ones empty.
    EXPECT_EQ(ctx->LanguageString(1), "Systemvoraussetzungen");
    // Messages are read only from the new file, so one it lacks reads as "" and not as the English
    // text.
    EXPECT_EQ(ctx->LanguageString(10), "");
}

// A switch whose file cannot be opened throws and leaves the file name, the variable and the
// messages of the current language in place.
TEST_F(SetupContextTest, FailedSwitchKeepsTheCurrentLanguage) {
    auto ctx = Load();
    // FAIL returns from the test function, so the later checks run only after the exception.
    try {
        ctx->SwitchLanguage("Francais");
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.FileName(), "Francais.dat");
        EXPECT_EQ(e.Code(), FileException::kCannotOpen);
    }
    // The failed switch did not change the current language file.
    EXPECT_EQ(ctx->LanguageFileName(), "English.dat");
    EXPECT_EQ(ctx->GetVariable("DefaultSetupLanguage"), "English");
    EXPECT_EQ(ctx->LanguageString(1), "System Requirements");
}

// ---- Installation log -----------------------------------------------------------

std::string Complement(std::string bytes) {
    // Flips every bit of each byte; doing it twice gives the bytes back, so the same helper both
    // encodes and checks a log.
    for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

// The log text is built when the log is made: the COMMON section with the name and uninstaller
// texts, an empty SHAREDFILES section, and RUNAPPS holding the before-uninstall command.
TEST_F(SetupContextTest, CreatedLogStartsWithTheUninstallerTexts) {
    auto ctx = Load();
    ctx->SetAppDir(dir_);
    InstallLog& log = ctx->CreateInstallLog(dir_, "setup.log", false);
    // Text returns the content built in memory, whether or not the file exists yet.
    const std::string text = log.Text();
    EXPECT_TRUE(StartsWith(text, "[COMMON]\r\nApplication_Name=Zentrik\r\nUninstall\r\nDo you want to "))
        << text;
    EXPECT_NE(text.find("\r\nCancel\r\nClose\r\n[SHAREDFILES]\r\n"), std::string::npos) << text;
    // The command in RUNAPPS is expanded with the AppDir set before the log was created.
    EXPECT_NE(text.find("[RUNAPPS]\r\nBeforeUninstall=" + dir_ + "\\Zentrik.exe,/unregister,,0\r\n"),
              std::string::npos)
        << text;
    // Creating the log also stores the expanded command back into the context.
    EXPECT_EQ(*ctx->BeforeUninstallCommand(), dir_ + "\\Zentrik.exe,/unregister,,0");
}

// Fewer lines in the UNINSTALL_DIALOG section than the header needs are filled with empty lines
// before SHAREDFILES.
TEST_F(SetupContextTest, ShortUninstallSectionGivesEmptyLines) {
    auto ctx = Load();
    // The log takes its texts from the language in use when the log is created.
    ctx->SwitchLanguage("Deutsch");  // two UNINSTALL_DIALOG lines only
    InstallLog& log = ctx->CreateInstallLog(dir_, "setup.log", false);
    // The non-ASCII byte of the text is written unchanged; the empty CR LF lines stand for the
    // missing texts.
    EXPECT_NE(log.Text().find("Deinstallation\r\nM\xF6" "chten Sie %s und alle Komponenten entfernen?\r\n"
                              "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n[SHAREDFILES]"),
              std::string::npos)
        << log.Text();
}

// The run writes its own log, encoded as asked: closing leaves that file
// alone, and every earlier log object goes when a new one is made.
TEST_F(SetupContextTest, CloseLeavesTheLogOfARunToTheRun) {
    // The second log replaces the first, and Close does not encode the file of a log made in this
    // run.
    auto ctx = Load();
    ctx->SetAppDir(dir_);
    const std::string path = dir_ + "\\setup.log";
    WriteBytes(path, "[COMMON]\r\nas the run wrote it\r\n");
    // The returned reference is dropped; making the next log removes this object.
    ctx->CreateInstallLog(dir_, "first.log", false);
    InstallLog& log = ctx->CreateInstallLog(dir_, "setup.log", false);
    // Log points at the newest object only.
    EXPECT_EQ(ctx->Log(), &log);
    // The content written above stays exactly as written, not complemented.
    ctx->Close();
    EXPECT_EQ(ReadBytes(path), "[COMMON]\r\nas the run wrote it\r\n");
    // The first log was never written, so no file exists for it.
    EXPECT_FALSE(fs::exists(HostName(dir_ + "\\first.log")));
}

// The log path and the path Close encodes both come from the same empty AppDir, so both end up as
// the same bare name.
TEST_F(SetupContextTest, WithAnEmptyAppDirTheLogAndItsEncodingAgreeOnOnePath) {
    // No default installation path and no target directory page: a log
    // lands as a bare name in the current folder, and an older plain one
    // there must still be encoded when this run made none.
    auto ctx = Load();
    // An empty AppDir means the log is made without a folder.
    ctx->SetAppDir("");
    // The path holds no separator, so the file is made in the working directory.
    const std::string path = ctx->CreateInstallLog(ctx->GetVariable("AppDir"), "setup.log", true).Path();
    EXPECT_EQ(path, "setup.log");
    // Written after the log object exists but by the test, not by the run.
    WriteBytes(path, "[COMMON]\r\n");
    // Close finds the plain file at the same bare path and encodes it.
    ctx->Close();
    const std::string written = ReadBytes(path);
    // The file sits in the working directory, outside dir_, so TearDown would not remove it.
    fs::remove(HostName(path));
    EXPECT_EQ(written, Complement("[COMMON]\r\n"));
}

// No log was created in this run, so Close still encodes the plain log it finds in AppDir.
TEST_F(SetupContextTest, CloseEncodesAnOlderPlainLogEvenWithoutARun) {
    auto ctx = Load();
    ctx->SetAppDir(dir_);
    const std::string path = dir_ + "\\setup.log";
    // The file begins "[COMMON]" in plain text, so it counts as an older plain log.
    WriteBytes(path, "[COMMON]\r\n");
    // Close encodes it in place, with no log object ever made.
    ctx->Close();
    EXPECT_EQ(ReadBytes(path), Complement("[COMMON]\r\n"));
}

}  // namespace
