/*
 * Tests FileAction on a FakeSystemCalls: each test writes setup.zip into a fresh current folder,
 * since the action opens the archive by bare name in its constructor, then applies records and
 * checks the fake's files, registry values, recorded calls and the install log. VersionsInBytes
 * sits between the action and the fake so that archive entries can carry file versions in their
 * bytes, and RecordedProgress keeps the status texts and section ranges shown. Action() builds the
 * shared action lazily, after the test has written the archive. Table-driven tests build their own
 * fake, log and action per case so that no case sees another's state.
 */
#include "FileAction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "ActionTestFixture.h"
#include "Exceptions.h"
#include "FakeSystemCalls.h"
#include "ProgressDisplay.h"
#include "SharedCount.h"
#include "TestFolder.h"
#include "ZipWriter.h"

namespace {

using Moves = std::vector<std::pair<std::string, std::string>>;

// The NT value sends in-use replacements through renames and pending moves, the 9x value through
// WinInit.ini, as the in-use tests below assert.
const WindowsVersion kXP{WindowsVersion::kNT, 5, 1};
const WindowsVersion k98{WindowsVersion::kWindows9x, 4, 10};
// Expected again in the Regsvr32 command line checked by RegistersWithRegsvr32FromTheSetupFolder.
const char kSetupDir[] = "D:\\Setup";
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;
// FileTime counts 100-nanosecond ticks, so 10,000,000 is one second; the tests move an old file
// back by two seconds, one step of the DOS time's two-second resolution.
constexpr FileTime kSecond = 10000000;

// The archive's entries carry this date and time: 14 July 2003, 09:30:58.
constexpr std::uint16_t kDosDate = (2003 - 1980) << 9 | 7 << 5 | 14;
// DOS time stores hours in bits 11 and up, minutes in bits 5 to 10 and seconds halved in the low
// five bits: 58 seconds is stored as 29.
constexpr std::uint16_t kDosTime = 9 << 11 | 30 << 5 | 58 / 2;
// The last-write time an extracted file is expected to get, and the base from which the overwrite
// cases make an older file.
const FileTime kArchiveTime = FakeSystemCalls::DosToFileTime(kDosDate, kDosTime);

// The fake keeps no version resources in the files it writes: here a file
// whose bytes start with "version a.b.c.d" has that version, so that the
// archive's entries can carry one.
class VersionsInBytes : public ForwardingSystemCalls {
public:
    // Every call other than FileVersion is forwarded to the fake; fake_ is kept to read a file's
    // bytes directly.
    explicit VersionsInBytes(FakeSystemCalls& fake) : ForwardingSystemCalls(fake), fake_(fake) {}
    std::optional<std::uint64_t> FileVersion(const std::string& path) override {
        // Forwarding the call keeps it in the fake's call record, though its result is not used.
        inner_.FileVersion(path);  // recorded in the fake's calls
        const FakeSystemCalls::File* file = fake_.FindFile(path);
        unsigned a, b, c, d;
        // Bytes without the "version " prefix, or with fewer than four numbers, give no version:
        // the "plain" files of the overwrite table.
        if (!file || std::sscanf(file->bytes.c_str(), "version %u.%u.%u.%u", &a, &b, &c, &d) != 4)
            return std::nullopt;
        return std::uint64_t{a} << 48 | std::uint64_t{b} << 32 | std::uint64_t{c} << 16 | d;
    }

private:
    FakeSystemCalls& fake_;
};

// Only the Section bar's ranges are kept; AMissingTargetIsExtractedIntoItsNewFolder expects one
// range of 40000, the size of the entry it extracts.
class RecordedProgress : public ProgressDisplay {
public:
    void SetRange(ProgressBar bar, std::uint32_t maximum) override {
        if (bar == ProgressBar::Section) sectionRanges.push_back(maximum);
    }
    void SetStep(ProgressBar, std::uint32_t) override {}
    void Step(ProgressBar) override {}
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    std::vector<std::uint32_t> sectionRanges;
    Items statuses;
};

// Runs in a fresh folder that holds setup.zip, as the installer runs in its
// own; the files are installed on the fake system.
class FileActionTest : public ::testing::Test {
protected:
    // The archive is found by bare name in the current folder, so the test moves there; the
    // SharedDLLs key is added because shared counts are only kept when it exists (see
    // SharedCountsNeedTheSystemsKey).
    FileActionTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Name());
        system_.AddKey(kHklm, kSharedDllsKey);
    }
    // Returns to the earlier folder so that later tests do not run inside this test's folder.
    ~FileActionTest() override { std::filesystem::current_path(previous_); }

    // Each call rewrites the whole archive with every entry stamped kDosDate and kDosTime; it must
    // come before the action is made, since the constructor opens the archive.
    void WriteArchive(const std::map<std::string, std::string>& entries) {
        ZipWriter zip;
        for (const auto& [name, bytes] : entries) zip.Add(name, bytes, kDosDate, kDosTime);
        TestFolder::WriteBytes(folder_.File("setup.zip"), zip.Finish());
    }
    // Built on first use and kept, so the version given to the first call holds for the test:
    // Action(k98) followed by Action() is one 98 action. The action talks to versions_, not to
    // system_ directly.
    FileAction& Action(const WindowsVersion& version = kXP) {
        if (!action_) {
            action_ = std::make_unique<FileAction>(
                log_, progress_, versions_, FileInstallSettings{kSetupDir, FakeSystemCalls::kWindowsFolder, version});
        }
        return *action_;
    }
    // The static text gives a missing file a value no test writes, and stays valid as a returned
    // reference.
    const std::string& Bytes(const std::string& path) {
        static const std::string kNone = "<none>";
        const FakeSystemCalls::File* file = system_.FindFile(path);
        return file ? file->bytes : kNone;
    }
    // Files left in the temporary folder.
    Items TempFiles() const {
        Items left;
        for (const std::string& path : system_.FilePaths()) {
            // rfind with position 0 only matches at the start, so this is a prefix test on the
            // temporary folder.
            if (path.rfind(FakeSystemCalls::kTempFolder, 0) == 0) left.push_back(path);
        }
        return left;
    }
    // Prefix match on recorded call texts such as "CreateFolder C:\\App", so a call name alone
    // finds any call of that kind.
    bool Called(const std::string& call) const {
        for (const std::string& made : system_.Calls()) {
            if (made.rfind(call, 0) == 0) return true;
        }
        return false;
    }

    std::filesystem::path previous_;
    TestFolder folder_;
    FakeSystemCalls system_;
    VersionsInBytes versions_{system_};
    RecordedProgress progress_;
    InstallLog log_{folder_.Name(), "setup.log", false};
    std::unique_ptr<FileAction> action_;
};

// The four bytes of a DWORD value with the lowest byte first, as the registry values of the shared
// counts are compared.
std::string Dword(std::uint32_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
}

// No archive was written, so the constructor throws, with the archive's name and kNotFound.
TEST_F(FileActionTest, WithoutTheArchiveTheActionCannotBeMade) {
    try {
        Action();
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.FileName(), "setup.zip");
        EXPECT_EQ(e.Code(), FileException::kNotFound);
    }
}

// Only "C:\\Program Files" exists: the first CreateFolder fails, the missing parent "Maker" is
// made on the way, and only the target's own folder is logged. The record's source differs in case
// from the entry's name and still finds it. No temporary file is asked for, since a new target
// goes the ExtractNew way.
TEST_F(FileActionTest, AMissingTargetIsExtractedIntoItsNewFolder) {
    WriteArchive({{"Zentrik.exe", std::string(40000, 'Z')}});
    system_.AddFolder("C:\\Program Files");
    Action().Apply("1,zentrik.EXE,C:\\Program Files\\Maker\\Zentrik\\Zentrik.exe");
    EXPECT_EQ(Bytes("C:\\Program Files\\Maker\\Zentrik\\Zentrik.exe"), std::string(40000, 'Z'));
    EXPECT_EQ(system_.FindFile("C:\\Program Files\\Maker\\Zentrik\\Zentrik.exe")->lastWrite, kArchiveTime);
    EXPECT_EQ(LoggedItems(log_, "APPFILES"),
              (Items{"C:\\Program Files\\Maker\\Zentrik\\Zentrik.exe"}));
    // The folder of the file is logged; the parent made on the way is not.
    EXPECT_EQ(LoggedItems(log_, "APPDIR"), (Items{"C:\\Program Files\\Maker\\Zentrik"}));
    EXPECT_TRUE(system_.HasFolder("C:\\Program Files\\Maker"));
    EXPECT_EQ(progress_.statuses, (Items{"C:\\Program Files\\Maker\\Zentrik\\Zentrik.exe"}));
    EXPECT_EQ(progress_.sectionRanges, (std::vector<std::uint32_t>{40000}));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_FALSE(Called("CreateTempFile"));
}

// Making a new target is also the look that says nothing was there: the
// common case costs no separate look.  Whatever keeps the target from
// being made that way leaves everything as it was, and the record goes
// the general way (a file there is replaced or kept and stays in an undo;
// a folder is never replaced; a refusal gets the general way's tries).
TEST_F(FileActionTest, ATargetIsMadeAsNewUnlessSomethingHasItsName) {
    const std::string target = "C:\\App\\a.txt";
    // kRefusedOnce makes the first new-file call fail with access denied, so the record falls back
    // to looking at the target and extracting it the general way.
    enum Before { kNothing, kFile, kFolder, kRefusedOnce };
    struct Case {
        const char* name;
        Before before;
        const char* bytes;     // the target's afterwards ("" for a folder)
        bool looked;           // its attributes were asked for
        bool undoRemovesIt;    // created by this run
        const char* problem;   // in the error log, "" for none
    } cases[] = {
        {"nothing there", kNothing, "new", false, true, ""},
        {"an older file", kFile, "new", true, false, ""},
        {"a folder", kFolder, "", true, false, "a folder has that name"},
        {"a new-file call refused once", kRefusedOnce, "new", true, true, ""},
    };
    WriteArchive({{"a.txt", "new"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls system;
        system.AddFolder("C:\\App");
        if (c.before == kFile) system.AddFile(target, "old", kArchiveTime - 2 * kSecond);
        if (c.before == kFolder) system.AddFolder(target);
        // The final argument limits the failure to one call, so the general way's own extraction
        // succeeds.
        if (c.before == kRefusedOnce) system.Fail("CreateNewOutputFile", target, syserr::kAccessDenied, 1);
        InstallLog log(folder_.Name(), "other.log", false);
        ErrorLog errors(system, "C:\\App", &log);
        FileAction action(log, progress_, system, {kSetupDir, FakeSystemCalls::kWindowsFolder, kXP}, &errors);
        // Flags 0 and mode 0: a file found there is always replaced.
        action.Apply("1,a.txt," + target + ",0,0");

        const FakeSystemCalls::File* file = system.FindFile(target);
        EXPECT_EQ(file ? file->bytes : "", c.bytes);
        if (c.before == kFolder) {
            EXPECT_TRUE(system.HasFolder(target));
        }
        bool looked = false;
        // The Attributes call is only made once ExtractNew has failed, so it shows which way the
        // record went.
        for (const std::string& call : system.Calls()) looked = looked || call == "Attributes " + target;
        EXPECT_EQ(looked, c.looked);
        EXPECT_EQ(LoggedItems(log, "APPFILES"), c.before == kFolder ? Items{} : Items{target});
        // CreatedItems holds only files logged as new; a file that existed is logged with
        // AddExisting and stays in an undo.
        EXPECT_EQ(log.CreatedItems("APPFILES"), c.undoRemovesIt ? Items{target} : Items{});
        const std::string problem = errors.Messages().empty() ? "" : errors.Messages().front();
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // An empty expected problem means the error log must stay empty, not just lack a match.
        EXPECT_EQ(errors.Messages().empty(), *c.problem == '\0');
    }
}

// A folder the run has made or found is not asked for again at the next
// file in it; a program the run starts (a registration) may change the
// folders, so after one each folder is asked for again, and one it took
// away is made and logged anew.
TEST_F(FileActionTest, AFolderIsMadeOnceUntilARecordRunsAProgram) {
    // Records 1 to 4 each make or find a folder once; the registration of record 5 then removes
    // C:\\Old behind the action's back.
    WriteArchive({{"a.txt", "a"}, {"b.txt", "b"}, {"x.dll", "x"}});
    system_.AddFolder("C:\\Old");
    auto creations = [&](const std::string& folder) {
        int count = 0;
        for (const std::string& call : system_.Calls()) count += call == "CreateFolder " + folder;
        return count;
    };
    Action().Apply("1,a.txt,C:\\App\\a.txt");
    Action().Apply("2,b.txt,C:\\App\\b.txt");
    Action().Apply("3,a.txt,C:\\Old\\a.txt");
    Action().Apply("4,b.txt,C:\\Old\\b.txt");
    // C:\\Old existed, so its one CreateFolder answers "already exists" and the folder is
    // remembered without being logged.
    EXPECT_EQ(creations("C:\\App"), 1);
    EXPECT_EQ(creations("C:\\Old"), 1);
    EXPECT_EQ(Bytes("C:\\App\\b.txt"), "b");
    EXPECT_EQ(Bytes("C:\\Old\\b.txt"), "b");

    // The hook runs when Register starts Regsvr32; Register clears the remembered folders before
    // it, so the next records must ask again.
    system_.onRunProcess = [&](const FakeSystemCalls::ProcessRun&) {
        system_.DeleteFile("C:\\Old\\a.txt");
        system_.DeleteFile("C:\\Old\\b.txt");
        system_.RemoveFolder("C:\\Old");
    };
    Action().Apply("5,x.dll,C:\\App\\x.dll,2");
    Action().Apply("6,a.txt,C:\\Old\\a.txt");
    Action().Apply("7,b.txt,C:\\App\\c.txt");
    // After the registration each folder is asked for once more; C:\\Old, now gone, is made and
    // logged, while C:\\App is logged only once.
    EXPECT_EQ(creations("C:\\Old"), 2);
    EXPECT_EQ(creations("C:\\App"), 2);
    EXPECT_EQ(Bytes("C:\\Old\\a.txt"), "a");
    EXPECT_EQ(LoggedItems(log_, "APPDIR"), (Items{"C:\\Old", "C:\\App"}));
}

// The log's group chooses the list names: application files log their folders under APPDIR, shared
// and system files both under APPFOLDERS.
TEST_F(FileActionTest, TheLogListsFilesAndFoldersByTheGroup) {
    WriteArchive({{"a.dll", "a"}});
    struct Case {
        InstallGroup group;
        const char* fileList;
        const char* folderList;
    } cases[] = {
        {InstallGroup::Application, "APPFILES", "APPDIR"},
        {InstallGroup::Shared, "SHAREDFILES", "APPFOLDERS"},
        {InstallGroup::System, "STDFILES", "APPFOLDERS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileList);
        FakeSystemCalls system;
        InstallLog log(folder_.Name(), "other.log", false);
        log.SetGroup(c.group);
        FileAction action(log, progress_, system, {kSetupDir, FakeSystemCalls::kWindowsFolder, kXP});
        action.Apply("1,a.dll,C:\\Lib\\a.dll");
        EXPECT_EQ(LoggedItems(log, c.fileList), (Items{"C:\\Lib\\a.dll"}));
        EXPECT_EQ(LoggedItems(log, c.folderList), (Items{"C:\\Lib"}));
    }
}

TEST_F(FileActionTest, FollowsTheOverwriteTableOnAnExistingTarget) {
    // kLater means the archive's time is later than the existing file's, which is made two seconds
    // older.
    enum Time { kEqual, kLater };  // of the archive's entry against the existing file
    struct Case {
        int mode;
        const char* newVersion;  // "" for a file without a version
        const char* oldVersion;
        Time time;
        bool replaced;
    } cases[] = {
        {0, "", "1.2.0.5", kEqual, true},
        {1, "1.2.0.5", "1.2.0.5", kEqual, true},
        {1, "1.2.0.5", "1.2.0.0", kEqual, true},
        {1, "1.2.0.0", "1.2.0.5", kLater, false},  // the whole version is compared
        {1, "", "1.0.0.0", kLater, false},
        {1, "1.0.0.0", "", kLater, false},
        {2, "1.0.0.0", "1.0.0.0", kLater, false},
        {2, "1.2.0.0", "1.0.0.0", kEqual, true},
        {2, "1.2.0.5", "1.2.0.0", kEqual, true},
        {3, "", "", kEqual, true},
        {3, "1.0.0.0", "1.2.0.5", kLater, true},
        {4, "", "", kEqual, false},
        {4, "", "", kLater, true},
        {5, "1.0.0.0", "1.0.0.0", kEqual, true},
        {5, "1.0.0.0", "1.2.0.0", kEqual, true},  // or else the time
        {5, "", "1.2.0.0", kLater, true},
        {6, "1.2.0.5", "1.0.0.0", kEqual, true},
        {6, "1.0.0.0", "1.0.0.0", kEqual, false},
        {6, "1.0.0.0", "1.0.0.0", kLater, true},
        {6, "", "", kLater, true},
        {6, "", "", kEqual, false},
        {7, "1.2.0.5", "1.0.0.0", kLater, false},
    };
    for (const Case& c : cases) {
        const std::string name = "mode " + std::to_string(c.mode) + ", new " + c.newVersion + ", old " +
                                 c.oldVersion + (c.time == kEqual ? ", same time" : ", archive later");
        SCOPED_TRACE(name);
        // A "version x" prefix gives the entry that version through VersionsInBytes; "plain" gives
        // it none. The " new" and " old" tails keep the bytes of the two files apart.
        const std::string fresh = (*c.newVersion ? std::string("version ") + c.newVersion : "plain") + " new";
        const std::string old = (*c.oldVersion ? std::string("version ") + c.oldVersion : "plain") + " old";
        WriteArchive({{"lib.dll", fresh}});
        FakeSystemCalls system;
        VersionsInBytes versions(system);
        // kEqual gives the old file exactly the archive's time, kLater moves it two seconds
        // earlier.
        system.AddFile("C:\\App\\lib.dll", old, c.time == kEqual ? kArchiveTime : kArchiveTime - 2 * kSecond);
        InstallLog log(folder_.Name(), "other.log", true);
        FileAction action(log, progress_, versions, {kSetupDir, FakeSystemCalls::kWindowsFolder, kXP});
        // Flags 0 and the case's mode; mode 7 lies outside 0 to 6, so Install keeps the file
        // without extracting anything.
        action.Apply("1,lib.dll,C:\\App\\lib.dll,0," + std::to_string(c.mode));
        EXPECT_EQ(system.FindFile("C:\\App\\lib.dll")->bytes, c.replaced ? fresh : old);
        // One file left means the temporary copy was deleted whether it replaced the target or
        // not, since no case defers to a restart.
        EXPECT_EQ(system.FilePaths().size(), 1u) << "the temporary copy is gone";
        EXPECT_FALSE(action.RestartRequired());
    }
}

// Flags 20 are 16 (attributes) and 4 (shared), mode 2 keeps this same-version older file, and
// attribute field 1 gives kAttributeReadOnly. Finish still runs for the kept file, raising the
// count from 1 to 2.
TEST_F(FileActionTest, AKeptFileIsStillLoggedCountedAndGivenItsAttributes) {
    WriteArchive({{"lib.dll", "version 1.0.0.0 new"}});
    system_.SetValue(kHklm, kSharedDllsKey, "C:\\App\\lib.dll", RegistryType::Dword, Dword(1));
    system_.AddFile("C:\\App\\lib.dll", "version 1.0.0.0 old", kArchiveTime - 2 * kSecond);
    Action().Apply("1,lib.dll,C:\\App\\lib.dll,20,2,1");
    EXPECT_EQ(Bytes("C:\\App\\lib.dll"), "version 1.0.0.0 old");
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), (Items{"C:\\App\\lib.dll"}));
    EXPECT_EQ(system_.FindValue(kHklm, kSharedDllsKey, "C:\\App\\lib.dll")->data, Dword(2));
    EXPECT_EQ(system_.FindFile("C:\\App\\lib.dll")->attributes, kAttributeReadOnly);
    EXPECT_TRUE(LoggedItems(log_, "APPDIR").empty()) << "the folder was there";
}

// Mode 7: ExtractNew fails to locate the entry, the target is found, and Install returns true
// before any extraction, so the record succeeds and the existing file is logged.
TEST_F(FileActionTest, AnyOtherModeExtractsNothingEvenForAMissingEntry) {
    WriteArchive({{"other.txt", "x"}});
    system_.AddFile("C:\\App\\readme.txt", "the user's");
    Action().Apply("1,not-there.txt,C:\\App\\readme.txt,0,7");
    EXPECT_EQ(Bytes("C:\\App\\readme.txt"), "the user's");
    EXPECT_FALSE(Called("CreateTempFile"));
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), (Items{"C:\\App\\readme.txt"}));
}

// Each record gets flags 22 (attributes, shared and register), mode 0 and attributes 1, so any
// wrongly finished record would show as a count, a run or a changed file. No error log is given,
// so nothing is reported.
TEST_F(FileActionTest, ARecordThatCannotBeInstalledIsSkippedSilently) {
    WriteArchive({{"a.txt", "a"}});
    struct Case {
        const char* name;
        const char* record;
        std::function<void(FakeSystemCalls&)> scene;
    } cases[] = {
        {"fewer than three fields", "1,a.txt", [](FakeSystemCalls&) {}},
        {"entry not in the archive", "1,b.txt,C:\\App\\b.txt", [](FakeSystemCalls& s) { s.AddFolder("C:\\App"); }},
        {"target without a backslash", "1,a.txt,a.txt", [](FakeSystemCalls&) {}},
        {"folder refused", "1,a.txt,C:\\App\\a.txt",
         [](FakeSystemCalls& s) { s.Fail("CreateFolder", "C:\\App", syserr::kAccessDenied); }},
        {"target is a folder", "1,a.txt,C:\\App\\a.txt", [](FakeSystemCalls& s) { s.AddFolder("C:\\App\\a.txt"); }},
        {"no temporary file", "1,a.txt,C:\\App\\old.txt",
         [](FakeSystemCalls& s) {
             s.AddFile("C:\\App\\old.txt", "old");
             s.Fail("CreateTempFile", "", syserr::kDiskFull);
         }},
        {"output refused", "1,a.txt,C:\\App\\a.txt",
         [](FakeSystemCalls& s) {
             s.AddFolder("C:\\App");
             s.Fail("CreateOutputFile", "C:\\App\\a.txt", syserr::kAccessDenied);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystemCalls system;
        system.AddKey(kHklm, kSharedDllsKey);
        c.scene(system);
        // The file list before Apply is compared afterwards: a skipped record must add, remove or
        // leave behind nothing, not even a temporary copy.
        const Items before = system.FilePaths();
        InstallLog log(folder_.Name(), "other.log", true);
        FileAction action(log, progress_, system, {kSetupDir, FakeSystemCalls::kWindowsFolder, kXP});
        int runs = 0;
        system.onRunProcess = [&](const FakeSystemCalls::ProcessRun&) { ++runs; };
        action.Apply(c.record + std::string(",22,0,1"));
        EXPECT_EQ(system.FilePaths(), before);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(system.FindValue(kHklm, kSharedDllsKey, "C:\\App\\a.txt"), nullptr);
    }
}

TEST_F(FileActionTest, AFailedExtractionLeavesNoPartialFile) {
    // 70000 bytes that do not compress, so a few bytes of disk are too few.
    std::string noise(70000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 13) % 251);
    WriteArchive({{"big.bin", noise}});
    system_.AddFolder("C:\\App");
    system_.AddFile("C:\\App\\old.bin", "old");
    // 20000 bytes of free space cannot hold the 70000 bytes of either extraction.
    system_.SetDiskSpace(20000);
    // The first record targets a new file and fails in ExtractNew; the second targets an existing
    // one and fails while filling the temporary copy, which Install deletes. Flag 4 must not count
    // either file.
    Action().Apply("1,big.bin,C:\\App\\new.bin,4");
    Action().Apply("1,big.bin,C:\\App\\old.bin,4");
    EXPECT_EQ(system_.FindFile("C:\\App\\new.bin"), nullptr) << "nothing half-written at the target";
    EXPECT_EQ(Bytes("C:\\App\\old.bin"), "old");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), Items{});
    EXPECT_EQ(system_.FindValue(kHklm, kSharedDllsKey, "C:\\App\\new.bin"), nullptr);
}

TEST_F(FileActionTest, ADamagedEntryLeavesNoFile) {
    ZipWriter zip;
    zip.Add("a.txt", std::string(5000, 'a') + "end", kDosDate, kDosTime);
    std::string bytes = zip.Finish();
    // A zip local header is 30 fixed bytes followed by the name, here "a.txt" of 5 bytes, so
    // offset 39 falls four bytes into the entry's data.
    bytes[30 + 5 + 4] ^= 0x55;  // inside the deflated data of the first entry
    TestFolder::WriteBytes(folder_.File("setup.zip"), bytes);
    system_.AddFolder("C:\\App");
    Action().Apply("1,a.txt,C:\\App\\a.txt");
    EXPECT_EQ(system_.FindFile("C:\\App\\a.txt"), nullptr);
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), Items{});
}

// The read-only attribute does not keep the file from being replaced now, so the record is not
// deferred and flag 2 runs Regsvr32 once.
TEST_F(FileActionTest, AReadOnlyTargetIsReplacedAtOnce) {
    WriteArchive({{"a.txt", "new"}});
    system_.AddFile("C:\\App\\a.txt", "old").attributes = kAttributeReadOnly;
    Action().Apply("1,a.txt,C:\\App\\a.txt,2");
    EXPECT_EQ(Bytes("C:\\App\\a.txt"), "new");
    EXPECT_FALSE(Action().RestartRequired());
    EXPECT_EQ(system_.ProcessRuns().size(), 1u) << "not deferred, so registered";
    EXPECT_TRUE(TempFiles().empty());
}

// A module in use on NT is renamed away to x.001 and the new copy put in place; the old copy's
// deletion waits for the restart. The record counts as deferred, so it is logged but not
// registered, and the temporary copy is left.
TEST_F(FileActionTest, OnNTAFileInUseIsReplacedAndItsOldCopyDeletedAtTheRestart) {
    WriteArchive({{"x.dll", "new"}});
    system_.AddFile("C:\\App\\x.dll", "old").inUse = FakeSystemCalls::InUse::kAsModule;
    Action().Apply("1,x.dll,C:\\App\\x.dll,2");
    EXPECT_EQ(Bytes("C:\\App\\x.dll"), "new");
    EXPECT_EQ(Bytes("C:\\App\\x.001"), "old");
    EXPECT_EQ(system_.PendingMoves(), (Moves{{"C:\\App\\x.001", ""}}));
    EXPECT_TRUE(Action().RestartRequired());
    EXPECT_TRUE(system_.ProcessRuns().empty()) << "a deferred file is not registered in this run";
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), (Items{"C:\\App\\x.dll"}));
    EXPECT_TRUE(LoggedItems(log_, "REGDLLS").empty());
    EXPECT_EQ(TempFiles().size(), 1u) << "the new copy stays in the temporary folder";
    system_.Restart();
    EXPECT_EQ(system_.FindFile("C:\\App\\x.001"), nullptr);
    EXPECT_EQ(Bytes("C:\\App\\x.dll"), "new");
}

// A file that cannot even be renamed stays as it is; a pending move from the temporary copy onto
// the target brings the new bytes in at the restart.
TEST_F(FileActionTest, OnNTAFileThatCannotBeRenamedIsMovedInAtTheRestart) {
    WriteArchive({{"x.dll", "new"}});
    system_.AddFile("C:\\App\\x.dll", "old").inUse = FakeSystemCalls::InUse::kNoSharing;
    Action().Apply("1,x.dll,C:\\App\\x.dll,2");
    EXPECT_EQ(Bytes("C:\\App\\x.dll"), "old");
    ASSERT_EQ(TempFiles().size(), 1u);
    EXPECT_EQ(system_.PendingMoves(), (Moves{{TempFiles()[0], "C:\\App\\x.dll"}}));
    EXPECT_TRUE(Action().RestartRequired());
    EXPECT_TRUE(system_.ProcessRuns().empty());
    system_.Restart();
    EXPECT_EQ(Bytes("C:\\App\\x.dll"), "new");
}

// On 9x the replacement goes into WinInit.ini's [Rename] section as target=new copy, and the old
// file stays until the restart.
TEST_F(FileActionTest, OnWindows98AFileInUseIsListedInWinInit) {
    WriteArchive({{"x.dll", "new"}});
    system_.AddFile("C:\\App\\x.dll", "old").inUse = FakeSystemCalls::InUse::kAsModule;
    Action(k98).Apply("1,x.dll,C:\\App\\x.dll,2");
    EXPECT_EQ(Bytes("C:\\App\\x.dll"), "old");
    ASSERT_EQ(TempFiles().size(), 1u);
    EXPECT_EQ(Bytes("C:\\WINDOWS\\WinInit.Ini"), "[Rename]\r\nC:\\App\\x.dll=" + TempFiles()[0] + "\r\n");
    EXPECT_TRUE(Action().RestartRequired());
    EXPECT_TRUE(system_.ProcessRuns().empty());
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), (Items{"C:\\App\\x.dll"}));
}

// With short names on the volume, the WinInit.ini entry names the target's folders by their short
// names, and the restart still replaces the long-named target.
TEST_F(FileActionTest, OnWindows98AFileInUseUnderLongNamesIsReplacedAtTheRestart) {
    const std::string target = "C:\\Program Files\\Maker Tools\\x.dll";
    WriteArchive({{"x.dll", "new"}});
    system_.AddFile(target, "old").inUse = FakeSystemCalls::InUse::kAsModule;
    system_.SetShortName("C:\\Program Files", "PROGRA~1");
    system_.SetShortName("C:\\Program Files\\Maker Tools", "MAKERT~1");
    Action(k98).Apply("1,x.dll," + target + ",2");
    ASSERT_EQ(TempFiles().size(), 1u);
    EXPECT_EQ(Bytes("C:\\WINDOWS\\WinInit.Ini"), "[Rename]\r\nC:\\PROGRA~1\\MAKERT~1\\x.dll=" + TempFiles()[0] + "\r\n");
    EXPECT_TRUE(Action().RestartRequired());
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), (Items{target}));
    system_.Restart();
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(FileActionTest, OnWindows98AFileInUseThatNoRestartCanReplaceFailsItsRecord) {
    // A volume that keeps no short names gives the long ones back.
    const std::string target = "C:\\Program Files\\Maker Tools\\x.dll";
    WriteArchive({{"x.dll", "new"}});
    system_.AddFile(target, "old").inUse = FakeSystemCalls::InUse::kAsModule;
    // Flags 6 ask for a shared count and a registration; with no short names the replacement
    // cannot be scheduled, so Install deletes the temporary copy and fails the record before
    // Finish.
    Action(k98).Apply("1,x.dll," + target + ",6");
    EXPECT_EQ(system_.FindFile("C:\\WINDOWS\\WinInit.Ini"), nullptr) << "no entry the restart would pass over";
    EXPECT_TRUE(TempFiles().empty()) << "nothing needs the new copy";
    EXPECT_TRUE(LoggedItems(log_, "APPFILES").empty()) << "not installed";
    EXPECT_EQ(system_.FindValue(kHklm, kSharedDllsKey, target), nullptr) << "not counted";
    EXPECT_TRUE(system_.ProcessRuns().empty()) << "not registered";
    system_.Restart();
    EXPECT_EQ(Bytes(target), "old");
}

TEST_F(FileActionTest, RegistersWithRegsvr32FromTheSetupFolder) {
    WriteArchive({{"x.dll", "new"}});
    system_.AddFolder("C:\\App");
    std::vector<FakeSystemCalls::ProcessRun> runs;
    // Checking the bytes inside the hook shows the registration runs after the data is in place.
    system_.onRunProcess = [&](const FakeSystemCalls::ProcessRun& run) {
        // The program runs on the installed file: it must be there.
        EXPECT_EQ(Bytes("C:\\App Files\\x.dll"), "new");
        runs.push_back(run);
    };
    Action().Apply("1,x.dll,C:\\App Files\\x.dll,2");
    ASSERT_EQ(runs.size(), 1u);
    // Both paths are quoted, which matters for a target folder with a blank in its name.
    EXPECT_EQ(runs[0].commandLine, "\"D:\\Setup\\Regsvr32.exe\" /s \"C:\\App Files\\x.dll\"");
    EXPECT_EQ(runs[0].showCommand, 0) << "hidden";
    EXPECT_TRUE(runs[0].wait);
    EXPECT_EQ(LoggedItems(log_, "REGDLLS"), (Items{"C:\\App Files\\x.dll"}));
}

TEST_F(FileActionTest, ARegistrationThatDoesNotStartIsStillLogged) {
    WriteArchive({{"x.dll", "new"}});
    system_.AddFolder("C:\\App");
    // Register ignores the result of RunProcess, so the file is still logged as registered.
    system_.Fail("RunProcess", "", syserr::kFileNotFound);
    Action().Apply("1,x.dll,C:\\App\\x.dll,2");
    EXPECT_EQ(LoggedItems(log_, "REGDLLS"), (Items{"C:\\App\\x.dll"}));
}

TEST_F(FileActionTest, Flag8KeepsTheFileAndItsRegistrationOutOfTheLog) {
    WriteArchive({{"x.dll", "new"}});
    // Flags 14 are 8 (no log), 4 (shared) and 2 (register): counting and registering still happen,
    // only the file and registration lists stay empty.
    Action().Apply("1,x.dll,C:\\App\\x.dll,14");
    EXPECT_EQ(Bytes("C:\\App\\x.dll"), "new");
    EXPECT_EQ(system_.ProcessRuns().size(), 1u) << "still registered";
    EXPECT_EQ(system_.FindValue(kHklm, kSharedDllsKey, "C:\\App\\x.dll")->data, Dword(1)) << "still counted";
    EXPECT_EQ(LoggedItems(log_, "APPFILES"), Items{});
    EXPECT_TRUE(LoggedItems(log_, "REGDLLS").empty());
    EXPECT_EQ(LoggedItems(log_, "APPDIR"), (Items{"C:\\App"})) << "the folder is the folder's record";
}

TEST_F(FileActionTest, SharedCountsNeedTheSystemsKey) {
    WriteArchive({{"x.dll", "new"}});
    // The same record applied twice raises the count to 2: a second install of a shared file
    // counts again.
    Action().Apply("1,x.dll,C:\\Common\\x.dll,4");
    Action().Apply("1,x.dll,C:\\Common\\x.dll,4");
    EXPECT_EQ(system_.FindValue(kHklm, kSharedDllsKey, "C:\\Common\\x.dll")->data, Dword(2));

    // Without the SharedDLLs key the file is still installed and no key is created for the count.
    FakeSystemCalls bare;  // no SharedDLLs key
    InstallLog log(folder_.Name(), "other.log", true);
    FileAction action(log, progress_, bare, {kSetupDir, FakeSystemCalls::kWindowsFolder, kXP});
    action.Apply("1,x.dll,C:\\Common\\x.dll,4");
    EXPECT_EQ(bare.FindFile("C:\\Common\\x.dll")->bytes, "new");
    EXPECT_FALSE(bare.HasKey(kHklm, kSharedDllsKey));
}

TEST_F(FileActionTest, Flag16SetsTheAttributesOfField6) {
    WriteArchive({{"a.txt", "a"}});
    // Attribute field 3 gives read-only and hidden, but only with flag 16; b.txt keeps the fake's
    // default archive attribute.
    Action().Apply("1,a.txt,C:\\App\\a.txt,16,0,3");
    Action().Apply("1,a.txt,C:\\App\\b.txt,0,0,3");
    EXPECT_EQ(system_.FindFile("C:\\App\\a.txt")->attributes, kAttributeReadOnly | kAttributeHidden);
    EXPECT_EQ(system_.FindFile("C:\\App\\b.txt")->attributes, kAttributeArchive) << "field 6 needs flag 16";
}

TEST_F(FileActionTest, UncTargetsKeepTheirServerAndShare) {
    WriteArchive({{"a.txt", "a"}});
    // Only the share exists; its server and share parts are never passed to CreateFolder, and only
    // the target's own folder Data is logged.
    system_.AddFolder("\\\\server\\share");
    Action().Apply("1,a.txt,\\\\server\\share\\App\\Data\\a.txt");
    EXPECT_EQ(Bytes("\\\\server\\share\\App\\Data\\a.txt"), "a");
    EXPECT_EQ(LoggedItems(log_, "APPDIR"), (Items{"\\\\server\\share\\App\\Data"}));
    for (const std::string& call : system_.Calls()) EXPECT_NE(call, "CreateFolder \\\\server\\share");
}

TEST_F(FileActionTest, ATargetAtADrivesRootIsInstalled) {
    WriteArchive({{"a.txt", "a"}});
    // The folder here is the drive "C:", which cannot be created; MakeFolder accepts it because it
    // is found to be a folder.
    Action().Apply("1,a.txt,C:\\a.txt");
    EXPECT_EQ(Bytes("C:\\a.txt"), "a");
}

TEST_F(FileActionTest, RemoveDeletesTheFile) {
    WriteArchive({{"a.txt", "a"}});
    // A read-only file is still deleted by Remove.
    system_.AddFile("C:\\App\\a.txt", "a").attributes = kAttributeReadOnly;
    Action().Remove("C:\\App\\a.txt");
    EXPECT_EQ(system_.FindFile("C:\\App\\a.txt"), nullptr);
}

}  // namespace
