// The installation run over the in-memory system: the order of the
// sections, the progress it shows, the imitation run, the logs it leaves,
// the after-install program and an interrupted run.
#include "InstallRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "FakeSystemCalls.h"
#include "InstallWorker.h"
#include "LogFile.h"
#include "ProgressDisplay.h"
#include "SetupContext.h"
#include "TestFolder.h"

namespace {

namespace fs = std::filesystem;

const char kPrograms[] = "C:\\Documents and Settings\\pat\\Start Menu\\Programs";

// What the process page's controls were told, in order.
class RecordingProgress : public ProgressDisplay {
public:
    void SetRange(ProgressBar bar, std::uint32_t maximum) override {
        Note(bar, "range " + std::to_string(maximum));
        // The position stays where it was, as a real bar's does.
        Bar(bar).maximum = maximum;
    }
    void SetStep(ProgressBar bar, std::uint32_t step) override {
        Note(bar, "step " + std::to_string(step));
        Bar(bar).step = step;
    }
    void Step(ProgressBar bar) override {
        ++steps[bar];
        // A bar wraps to 0 when a step passes its end, as the control does.
        State& state = Bar(bar);
        state.position += state.step;
        if (state.position > state.maximum) state.position = 0;
        if (onStep) onStep(bar);
    }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }

    struct State {
        std::uint32_t maximum = 100, step = 10, position = 0;
    };
    State& Bar(ProgressBar bar) { return bar == ProgressBar::Overall ? overall : section; }
    void Note(ProgressBar bar, const std::string& what) {
        calls.push_back((bar == ProgressBar::Overall ? "overall " : "section ") + what);
    }

    State overall, section;
    std::map<ProgressBar, int> steps;
    std::vector<std::string> calls;
    std::vector<std::string> statuses;
    std::function<void(ProgressBar)> onStep;
};

class RecordingObserver : public InstallObserver {
public:
    void HidePage() override { ++hidden; }
    void Done() override { ++done; }
    int hidden = 0, done = 0;
};

// Every case runs in a setup folder of its own (Setup.ini, English.dat and
// setup.zip, which the run opens from the current folder), with the
// installation folder beside them: the fake system holds what is
// installed, the real folder only the logs the run writes.
class InstallRunTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        const fs::path fixtures = previous_ / "testdata";
        for (const char* name : {"Setup.ini", "English.dat"}) fs::copy_file(fixtures / name, folder_.File(name));
        fs::copy_file(fixtures / "setup.zip", folder_.File("setup.zip"));
        fs::create_directories(folder_.File("App"));
        fs::current_path(folder_.Name());
        appDir_ = folder_.Name() + "\\App";
        system_.AddFolder(folder_.Name());
        system_.AddFolder(kPrograms);
        SetRestartRequired(false);
    }
    void TearDown() override { fs::current_path(previous_); }

    // Loads the settings, as the entry does, with `edits` applied to Setup.ini
    // first (each replaces a line's text).
    std::unique_ptr<SetupContext> Load(const std::map<std::string, std::string>& edits = {}) {
        std::string script = TestFolder::ReadBytes(folder_.File("Setup.ini"));
        for (const auto& [from, to] : edits) {
            const std::size_t at = script.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) script.replace(at, from.size(), to);
        }
        TestFolder::WriteBytes(folder_.File("Setup.ini"), script);
        SystemFacts facts;
        facts.programFile = folder_.File("setup.exe").string();
        facts.windowsDir = "C:\\WINDOWS";
        facts.systemDir = "C:\\WINDOWS\\system32";
        facts.programFilesDir = "C:\\Program Files";
        facts.shellFolders[kCsidlPrograms] = kPrograms;
        facts.tempDir = FakeSystemCalls::kTempFolder;
        auto context = std::make_unique<SetupContext>(facts, "setup.zip");
        context->SetAppDir(appDir_);
        return context;
    }

    void RunOn(SetupContext& context, const std::atomic<bool>* stop = nullptr) {
        RunInstallation(context, system_, progress_, WindowsVersion{WindowsVersion::kNT, 5, 1}, observer_, stop);
    }

    std::string App(const std::string& name) const { return appDir_ + "\\" + name; }

    // The log's text after the context closed it (plain: the fixture keeps
    // TextLogFileFormat).
    std::vector<LogSection> ClosedLog(SetupContext& context) {
        context.Close();
        return ReadLogFile(App("setup.log"));
    }
    static std::vector<std::string> Lines(const std::vector<LogSection>& log, const char* section) {
        const LogSection* found = FindSection(log, section);
        return found ? found->lines : std::vector<std::string>{"<missing>"};
    }

    TestFolder folder_;
    fs::path previous_;
    std::string appDir_;
    FakeSystemCalls system_;
    RecordingProgress progress_;
    RecordingObserver observer_;
};

TEST_F(InstallRunTest, ANormalRunInstallsEverySectionAndLogsIt) {
    auto context = Load();
    RunOn(*context);

    EXPECT_EQ(system_.FindFile(App("Tool.exe"))->bytes.size(), 24000u);
    EXPECT_TRUE(system_.FindFile(App("Docs\\Readme.txt")));
    EXPECT_FALSE(system_.FindFile(App("Missing.txt")));
    EXPECT_TRUE(system_.FindFile(App("Common\\shared.dll")));
    EXPECT_TRUE(system_.FindFile("C:\\WINDOWS\\system32\\drvtest.dll"));
    EXPECT_EQ(system_.FindValue(RegistryRoot::LocalMachine, "SOFTWARE\\Orlenta\\Driver Test", "AppDir")->data,
              appDir_ + std::string(1, '\0'));
    EXPECT_TRUE(system_.HasKey(RegistryRoot::ClassesRoot, "DriverTest.Document\\shell\\open\\command"));
    EXPECT_TRUE(system_.FindShortcut(std::string(kPrograms) + "\\Driver Test\\Tool.lnk"));
    EXPECT_EQ(system_.ProfileString(App("Tool.ini"), "Settings", "Data"), App("Data"));
    // The uninstaller's registration, with the quoted path.
    const std::string uninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Driver Test";
    EXPECT_EQ(system_.FindValue(RegistryRoot::LocalMachine, uninstallKey, "DisplayName")->data,
              std::string("Driver Test 1.0") + '\0');
    EXPECT_EQ(system_.FindValue(RegistryRoot::LocalMachine, uninstallKey, "UninstallString")->data,
              "\"" + App("uninstall.exe") + "\"" + '\0');
    // The after-install program, quoted, with its parameters and folder.
    ASSERT_EQ(system_.ProcessRuns().size(), 1u);
    EXPECT_EQ(system_.ProcessRuns()[0].commandLine, "\"" + App("Tool.exe") + "\" /first-run");
    EXPECT_EQ(system_.ProcessRuns()[0].workingDirectory, appDir_);
    EXPECT_TRUE(system_.ProcessRuns()[0].wait);
    EXPECT_EQ(observer_.hidden, 1);
    EXPECT_EQ(observer_.done, 0) << "Done is the worker's";

    // error.log holds the bad root and is itself listed among the files.
    EXPECT_EQ(TestFolder::ReadBytes(folder_.File("App") / "error.log"), "Invalid major key:hklm\r\n");
    const std::vector<LogSection> log = ClosedLog(*context);
    EXPECT_EQ(Lines(log, "APPFILES"),
              (std::vector<std::string>{App("error.log"), std::string(kPrograms) + "\\Driver Test\\Tool.lnk",
                                        App("Docs\\Readme.txt"), App("Tool.exe"), App("setup.log")}));
    EXPECT_EQ(Lines(log, "SHAREDFILES"), std::vector<std::string>{App("Common\\shared.dll")});
    EXPECT_EQ(Lines(log, "STDFILES"), std::vector<std::string>{"C:\\WINDOWS\\system32\\drvtest.dll"});
    EXPECT_EQ(Lines(log, "APPDIR"), (std::vector<std::string>{App("Docs"), App("Data"), appDir_}));
    EXPECT_EQ(Lines(log, "APPFOLDERS"),
              (std::vector<std::string>{std::string(kPrograms) + "\\Driver Test", App("Common")}));
    EXPECT_EQ(Lines(log, "REGENTRY").front(), "HKLM," + uninstallKey);
    EXPECT_EQ(Lines(log, "COMMON").front(), "Application_Name=Driver Test");
    EXPECT_EQ(Lines(log, "COMMON").size(), 14u);
}

// Installing again over the same folder finds the folders and keys of the
// first run in place and cannot list them itself: its log keeps the first
// log's items, so one removal still takes everything.
TEST_F(InstallRunTest, ARunOverAnEarlierInstallationKeepsWhatThatOneMade) {
    auto first = Load();
    RunOn(*first);
    const std::vector<LogSection> earlier = ClosedLog(*first);
    auto second = Load();
    RunOn(*second);
    const std::vector<LogSection> log = ClosedLog(*second);
    for (const char* section : {"APPDIR", "APPFOLDERS", "REGENTRY", "APPFILES", "SHAREDFILES", "STDFILES"}) {
        SCOPED_TRACE(section);
        EXPECT_EQ(Lines(log, section), Lines(earlier, section));
    }
    EXPECT_EQ(Lines(log, "APPDIR"), (std::vector<std::string>{App("Docs"), App("Data"), appDir_}));
}

TEST_F(InstallRunTest, ProgressCoversEveryRecordWithItsPause) {
    auto context = Load();
    RunOn(*context);
    // 2 folders + 3 + 1 + 1 files + 3 registry + 1 file type + 1 shortcut + 1 INI.
    const int records = 13;
    EXPECT_EQ(progress_.calls.front(), "overall range 13");
    EXPECT_EQ(progress_.calls[1], "overall step 1");
    EXPECT_EQ(progress_.steps[ProgressBar::Overall], records);
    EXPECT_EQ(progress_.overall.position, 13u);
    EXPECT_EQ(system_.SleptMilliseconds(), records * kRecordPauseMs);
    // Each section sets the section bar to its record count before its
    // records; the file records re-range it to their sizes meanwhile.
    std::vector<std::string> sections;
    for (const std::string& call : progress_.calls) {
        if (call.rfind("section range", 0) == 0) sections.push_back(call);
    }
    EXPECT_EQ(sections.front(), "section range 2");
    EXPECT_EQ(sections.back(), "section range 1");
    EXPECT_EQ(progress_.statuses.front(), "");
    EXPECT_NE(std::find(progress_.statuses.begin(), progress_.statuses.end(), App("Tool.exe")),
              progress_.statuses.end());
    const std::vector<std::string> tail(progress_.statuses.end() - 4, progress_.statuses.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Create registry keys", "Create shortcuts", "", ""}));
}

TEST_F(InstallRunTest, AnImitationAppliesNothingButStillPausesAndRunsTheAfterInstallProgram) {
    auto context = Load({{"ForceRestart=No", "ForceRestart=Yes"}});
    context->SetVariable("Imitation", "Y");
    const std::vector<std::string> before = system_.FilePaths();
    RunOn(*context);
    EXPECT_EQ(system_.FilePaths(), before);
    EXPECT_FALSE(system_.HasKey(RegistryRoot::LocalMachine, "SOFTWARE\\Orlenta\\Driver Test"));
    EXPECT_FALSE(system_.HasKey(RegistryRoot::LocalMachine,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Driver Test"));
    EXPECT_EQ(progress_.steps[ProgressBar::Overall], 13);
    EXPECT_EQ(system_.SleptMilliseconds(), 13 * kRecordPauseMs);
    EXPECT_EQ(system_.ProcessRuns().size(), 1u);
    EXPECT_TRUE(RestartRequired()) << "ForceRestart holds in an imitation too";
    context->Close();
    EXPECT_FALSE(fs::exists(folder_.File("App") / "setup.log"));
    EXPECT_FALSE(fs::exists(folder_.File("App") / "error.log"));
}

TEST_F(InstallRunTest, WithoutTheArchiveTheRunStopsBeforeTheFirstFolder) {
    auto context = Load();
    fs::remove(folder_.File("setup.zip"));  // after loading, which looks for it too
    SetRestartRequired(true);
    RunOn(*context);
    EXPECT_FALSE(system_.HasFolder(appDir_));
    EXPECT_EQ(observer_.hidden, 0);
    EXPECT_TRUE(system_.ProcessRuns().empty());
    EXPECT_FALSE(fs::exists(folder_.File("App") / "error.log"));
    EXPECT_TRUE(RestartRequired()) << "the run ended before deciding";
}

TEST_F(InstallRunTest, ACorruptEntryIsSkippedAndTheRestInstalled) {
    fs::copy_file(previous_ / "testdata" / "setup-corrupt.zip", folder_.File("setup.zip"),
                  fs::copy_options::overwrite_existing);
    auto context = Load();
    RunOn(*context);
    EXPECT_FALSE(system_.FindFile(App("Docs\\Readme.txt"))) << "no partial file is left";
    EXPECT_TRUE(system_.FindFile(App("Tool.exe")));
    EXPECT_TRUE(system_.FindFile(App("Common\\shared.dll")));
    const std::vector<LogSection> log = ClosedLog(*context);
    const std::vector<std::string> files = Lines(log, "APPFILES");
    EXPECT_EQ(std::find(files.begin(), files.end(), App("Docs\\Readme.txt")), files.end());
}

TEST_F(InstallRunTest, OnlyYesOrOneEnablesTheLogAndTheRegistration) {
    struct Case {
        const char* value;
        bool enabled;
    } cases[] = {{"true", false}, {"Yes", true}, {"1", true}, {"No", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FakeSystemCalls fresh;
        fresh.AddFolder(folder_.Name());
        fresh.AddFolder(kPrograms);
        auto context = Load();
        context->SetVariable("EnableUninstaller", c.value);
        RunInstallation(*context, fresh, progress_, WindowsVersion{}, observer_);
        context->Close();
        EXPECT_EQ(fs::exists(folder_.File("App") / "setup.log"), c.enabled);
        EXPECT_EQ(fresh.HasKey(RegistryRoot::LocalMachine,
                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Driver Test"),
                  c.enabled);
        fs::remove(folder_.File("App") / "setup.log");
    }
}

TEST_F(InstallRunTest, AScriptWithoutActionsStillLogsAndRegisters) {
    std::string script = TestFolder::ReadBytes(folder_.File("Setup.ini"));
    script.resize(script.find("[APPLICATION_FOLDERS]"));
    TestFolder::WriteBytes(folder_.File("Setup.ini"), script);
    auto context = Load();
    RunOn(*context);
    EXPECT_EQ(progress_.calls.front(), "overall range 0");
    EXPECT_EQ(progress_.steps[ProgressBar::Overall], 0);
    EXPECT_EQ(observer_.hidden, 1);
    EXPECT_TRUE(system_.HasKey(RegistryRoot::LocalMachine,
                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Driver Test"));
    const std::vector<LogSection> log = ClosedLog(*context);
    EXPECT_EQ(Lines(log, "APPFILES"), std::vector<std::string>{App("setup.log")});
}

TEST_F(InstallRunTest, AfterInstallDocumentsOpenThroughTheShell) {
    auto context = Load({{"AfterInstall=%AppDir%\\Tool.exe,/first-run,%AppDir%,1,0,0,",
                          "AfterInstall=%AppDir%\\Docs\\Readme.txt,,,3,0,1"}});
    RunOn(*context);
    EXPECT_TRUE(system_.ProcessRuns().empty());
    ASSERT_EQ(system_.ShellRuns().size(), 1u);
    EXPECT_EQ(system_.ShellRuns()[0].path, App("Docs\\Readme.txt"));
    EXPECT_EQ(system_.ShellRuns()[0].showCommand, 3);
    EXPECT_FALSE(system_.ShellRuns()[0].wait) << "the no-wait flag";
}

TEST_F(InstallRunTest, AStoppedRunKeepsWhatItMadeRemovableAndGoesNoFurther) {
    struct Case {
        const char* name;
        bool uninstallerInstalled;
    } cases[] = {{"uninstaller there", true}, {"uninstaller not yet there", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls system;
        system.AddFolder(folder_.Name());
        system.AddFolder(kPrograms);
        if (c.uninstallerInstalled) system.AddFile(App("uninstall.exe"), "MZ");
        RecordingProgress progress;
        std::atomic<bool> stop{false};
        // Stop once the two folders and the first file are done.
        progress.onStep = [&](ProgressBar bar) {
            if (bar == ProgressBar::Overall && progress.steps[ProgressBar::Overall] == 3) stop = true;
        };
        auto context = Load();
        RunInstallation(*context, system, progress, WindowsVersion{}, observer_, &stop);
        EXPECT_EQ(progress.steps[ProgressBar::Overall], 3);
        EXPECT_TRUE(system.FindFile(App("Tool.exe")));
        EXPECT_FALSE(system.FindFile(App("Docs\\Readme.txt")));
        EXPECT_FALSE(system.HasKey(RegistryRoot::LocalMachine, "SOFTWARE\\Orlenta\\Driver Test"));
        EXPECT_TRUE(system.ProcessRuns().empty()) << "no after-install program";
        EXPECT_EQ(system.HasKey(RegistryRoot::LocalMachine,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Driver Test"),
                  c.uninstallerInstalled);
        const std::vector<LogSection> log = ClosedLog(*context);
        EXPECT_EQ(Lines(log, "APPFILES"), (std::vector<std::string>{App("Tool.exe"), App("setup.log")}));
        // The installation folder was made by this run only where the
        // uninstaller was not already in it.
        const std::vector<std::string> folders =
            c.uninstallerInstalled ? std::vector<std::string>{App("Data")} : std::vector<std::string>{App("Data"), appDir_};
        EXPECT_EQ(Lines(log, "APPDIR"), folders);
        fs::remove(folder_.File("App") / "setup.log");
    }
}

}  // namespace
