// The system layer against the real files, registry and shell of the test
// prefix: each test works in a fresh folder and a fresh registry key of its
// own, removed at its end.
#include "Win32SystemCalls.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <intshcut.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GuiDriver.h"
#include "Handles.h"
#include "RecordedRuns.h"
#include "SystemTestSupport.h"
#include "TestFolder.h"

namespace {

using guidriver::WindowsPath;

// Joins the TEST_DLL_DIR macro, the DLL's name and ".dll", then passes the result through
// WindowsPath so the version test DLLs are named in the same Windows form as the other paths
// handed to system_.
std::string TestDll(const std::string& name) { return WindowsPath(std::string(TEST_DLL_DIR) + "/" + name + ".dll"); }

// The local time a file time stands for, as the clock shows it.
SYSTEMTIME LocalTime(FileTime time) {
    // The 64-bit FileTime is split in two: the cast keeps the low 32 bits, and the shift by 32
    // gives the high half. FILETIME wants them in that order.
    FILETIME utc{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)}, local;
    SYSTEMTIME clock{};
    // Converts UTC to local time before splitting into fields, so the test compares against the
    // local clock that SetDosTime is expected to write from. The return values are not checked;
    // clock starts zeroed.
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &clock);
    return clock;
}

// The fixture gives each test its own TestFolder and one Win32SystemCalls. Path builds
// backslash-joined names for system_, while Write and Read go through folder_.File. folder_ is
// declared before system_, so it is constructed first and destroyed last.
class Win32SystemCallsTest : public ::testing::Test {
protected:
    // A path in this test's folder.
    std::string Path(const std::string& name) const { return folder_.Name() + "\\" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        TestFolder::WriteBytes(folder_.File(name), bytes);
    }
    std::string Read(const std::string& name) const { return TestFolder::ReadBytes(folder_.File(name)); }

    TestFolder folder_;
    Win32SystemCalls system_;
};

// ---- Files and folders -----------------------------------------------------------

TEST_F(Win32SystemCallsTest, FoldersAreCreatedOnceAndRemovedOnlyWhenEmpty) {
    // CreateFolder makes only the last part of a path. A missing parent gives kPathNotFound, and a
    // name already taken gives kAlreadyExists, whether a folder or a plain file has it.
    const std::string outer = Path("outer"), inner = Path("outer\\inner");
    EXPECT_EQ(system_.CreateFolder(Path("missing\\inner")), syserr::kPathNotFound);
    EXPECT_EQ(system_.CreateFolder(outer), syserr::kOk);
    EXPECT_EQ(system_.CreateFolder(outer), syserr::kAlreadyExists);
    EXPECT_EQ(system_.CreateFolder(inner), syserr::kOk);
    Write("file.txt", "x");
    EXPECT_EQ(system_.CreateFolder(Path("file.txt")), syserr::kAlreadyExists);

    // This is an ASSERT, not an EXPECT, because the next line dereferences the optional and must
    // not run on an empty one.
    ASSERT_TRUE(system_.Attributes(inner).has_value());
    EXPECT_TRUE(*system_.Attributes(inner) & kAttributeDirectory);
    // A folder that still holds inner is refused with kDirNotEmpty. After inner goes, Attributes
    // gives nullopt for it, and outer can then be removed.
    EXPECT_EQ(system_.RemoveFolder(outer), syserr::kDirNotEmpty);
    EXPECT_EQ(system_.RemoveFolder(inner), syserr::kOk);
    EXPECT_FALSE(system_.Attributes(inner).has_value());
    EXPECT_EQ(system_.RemoveFolder(outer), syserr::kOk);
}

TEST_F(Win32SystemCallsTest, AttributesRoundTripAndReadOnlyRefusesDeletion) {
    Write("file.txt", "x");
    const std::string file = Path("file.txt");
    // Four attribute sets are written and read back in turn, one at a time, on the same file.
    const std::uint32_t sets[] = {kAttributeReadOnly, kAttributeHidden | kAttributeArchive,
                                  kAttributeReadOnly | kAttributeHidden | kAttributeSystem, kAttributeNormal};
    for (std::uint32_t attributes : sets) {
        SCOPED_TRACE(attributes);
        ASSERT_EQ(system_.SetAttributes(file, attributes), syserr::kOk);
        const std::optional<std::uint32_t> read = system_.Attributes(file);
        ASSERT_TRUE(read);
        // Wine keeps the archive bit on every file; "normal" alone reads
        // back as no other bit.
        const std::uint32_t kept = kAttributeReadOnly | kAttributeHidden | kAttributeSystem;
        // Only the three kept bits are compared. For example, hidden|archive must read back with
        // exactly kAttributeHidden among them, whatever happens to the archive bit.
        EXPECT_EQ(*read & kept, attributes & kept);
        EXPECT_FALSE(*read & kAttributeDirectory);
    }
    // A read-only file refuses DeleteFile with kAccessDenied until the bit is cleared. After the
    // file is gone, both DeleteFile and SetAttributes report kFileNotFound.
    ASSERT_EQ(system_.SetAttributes(file, kAttributeReadOnly), syserr::kOk);
    EXPECT_EQ(system_.DeleteFile(file), syserr::kAccessDenied);
    ASSERT_EQ(system_.SetAttributes(file, kAttributeNormal), syserr::kOk);
    EXPECT_EQ(system_.DeleteFile(file), syserr::kOk);
    EXPECT_FALSE(system_.Attributes(file).has_value());
    EXPECT_EQ(system_.DeleteFile(file), syserr::kFileNotFound);
    EXPECT_EQ(system_.SetAttributes(file, kAttributeNormal), syserr::kFileNotFound);
}

TEST_F(Win32SystemCallsTest, CopyKeepsTheTimeAndTellsTheFailuresApart) {
    Write("new.dll", "new contents");
    Write("old.dll", "old");
    const std::string from = Path("new.dll"), to = Path("old.dll");

    // With failIfExists set, an existing target gives kFileExists and keeps its bytes. A missing
    // source (kFileNotFound) and a missing target folder (kPathNotFound) are told apart.
    EXPECT_EQ(system_.CopyFile(from, to, true), syserr::kFileExists);
    EXPECT_EQ(Read("old.dll"), "old");
    EXPECT_EQ(system_.CopyFile(Path("none.dll"), to, false), syserr::kFileNotFound);
    EXPECT_EQ(system_.CopyFile(from, Path("missing\\x.dll"), false), syserr::kPathNotFound);
    {
        // Each handle lives only inside its braces, so the copy at the end of the test finds the
        // target free. Neither share mode grants FILE_SHARE_WRITE, so both copies are refused with
        // kSharingViolation.
        win::FileHandle held = Hold(to, 0);
        ASSERT_TRUE(held);
        EXPECT_EQ(system_.CopyFile(from, to, false), syserr::kSharingViolation);
    }
    {
        // As a loaded DLL is held: others may read and rename, not write.
        win::FileHandle held = Hold(to, FILE_SHARE_READ | FILE_SHARE_DELETE);
        ASSERT_TRUE(held);
        EXPECT_EQ(system_.CopyFile(from, to, false), syserr::kSharingViolation);
    }
    EXPECT_EQ(Read("old.dll"), "old");

    // A successful copy overwrites the bytes, and the target's last write time equals the
    // source's. failIfExists does not stop a copy to a name that nothing has yet.
    EXPECT_EQ(system_.CopyFile(from, to, false), syserr::kOk);
    EXPECT_EQ(Read("old.dll"), "new contents");
    EXPECT_EQ(system_.LastWriteTime(to), system_.LastWriteTime(from));
    EXPECT_EQ(system_.CopyFile(from, Path("fresh.dll"), true), syserr::kOk);
}

TEST_F(Win32SystemCallsTest, RenameWorksOnAFileHeldAsADllIsButNotOnOneHeldWithoutSharing) {
    // The target name has a space in it, and the rename target follows the "name001" pattern.
    Write("in use.dll", "old");
    Write("taken.dll", "other");
    const std::string target = Path("in use.dll");
    {
        win::FileHandle held = Hold(target, 0);
        ASSERT_TRUE(held);
        // A handle that shares nothing blocks the rename. With only kMoveCopyAllowed, an existing
        // target gives kAlreadyExists rather than being replaced.
        EXPECT_EQ(system_.MoveFile(target, Path("in use001.dll"), kMoveCopyAllowed), syserr::kSharingViolation);
    }
    EXPECT_EQ(system_.MoveFile(target, Path("taken.dll"), kMoveCopyAllowed), syserr::kAlreadyExists);
    {
        win::FileHandle held = Hold(target, FILE_SHARE_READ | FILE_SHARE_DELETE);
        ASSERT_TRUE(held);
        // A handle that grants read and delete sharing, as a loaded DLL's does, lets the rename
        // through. The old name is then gone and its bytes sit under the new one.
        EXPECT_EQ(system_.MoveFile(target, Path("in use001.dll"), kMoveCopyAllowed), syserr::kOk);
    }
    EXPECT_FALSE(system_.Attributes(target).has_value());
    EXPECT_EQ(Read("in use001.dll"), "old");
    // kMoveReplaceExisting overwrites taken.dll. Flags 0 on a missing source reports
    // kFileNotFound.
    EXPECT_EQ(system_.MoveFile(Path("in use001.dll"), Path("taken.dll"), kMoveReplaceExisting), syserr::kOk);
    EXPECT_EQ(Read("taken.dll"), "old");
    EXPECT_EQ(system_.MoveFile(Path("gone.dll"), Path("x.dll"), 0), syserr::kFileNotFound);
}

TEST_F(Win32SystemCallsTest, DelayedMovesAndDeletionsLandInThePendingRenames) {
    Write("spare.dll", "old");
    Write("new.tmp", "new");
    const std::string spare = Path("spare.dll"), copy = Path("new.tmp"), target = Path("target.dll");
    // An empty target with kMoveDelayUntilReboot asks for deletion at restart. The second call
    // asks for copy to replace target at restart.
    EXPECT_EQ(system_.MoveFile(spare, "", kMoveDelayUntilReboot), syserr::kOk);
    EXPECT_EQ(system_.MoveFile(copy, target, kMoveDelayUntilReboot), syserr::kOk);
    using Move = std::pair<std::string, std::string>;
    EXPECT_EQ(PendingMovesIn(system_, folder_.Name()),
              (std::vector<Move>{{"\\??\\" + spare, ""}, {"\\??\\" + copy, "\\??\\" + target}}));
    // Nothing moves before the restart.
    EXPECT_EQ(Read("spare.dll"), "old");
    EXPECT_FALSE(system_.Attributes(target).has_value());
}

TEST_F(Win32SystemCallsTest, TemporaryFilesAreNewEmptyAndInTheTemporaryFolder) {
    char tempFolder[MAX_PATH] = {};
    // The buffer's size in bytes is passed. A zero return would mean no temp folder, so the test
    // stops there.
    ASSERT_GT(GetTempPathA(sizeof tempFolder, tempFolder), 0u);
    const std::string first = system_.CreateTempFile("tmp");
    const std::string second = system_.CreateTempFile("tmp");
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        ASSERT_FALSE(path.empty());
        // rfind(x, 0) == 0 checks that the path starts with the temp folder. The compare then
        // checks that the three prefix characters follow that folder directly.
        EXPECT_EQ(path.rfind(tempFolder, 0), 0u);
        EXPECT_EQ(path.compare(std::string(tempFolder).size(), 3, "tmp"), 0);
        // Each file already exists and is empty. The two calls give different names, and both
        // files are deleted so none is left in the shared temp folder.
        EXPECT_EQ(TestFolder::ReadBytes(path), "");
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(system_.DeleteFile(first), syserr::kOk);
    EXPECT_EQ(system_.DeleteFile(second), syserr::kOk);
}

TEST_F(Win32SystemCallsTest, OutputFilesTakeTheirBytesAndTheirDosTimeAsLocalTime) {
    const std::string path = Path("out.bin");
    // error starts at 99, so the later EXPECT proves that CreateOutputFile wrote kOk into it.
    std::uint32_t error = 99;
    std::unique_ptr<OutputFile> out = system_.CreateOutputFile(path, &error);
    ASSERT_TRUE(out);
    EXPECT_EQ(error, syserr::kOk);
    // The length is given explicitly so the embedded zero is kept; it is written as 5 bytes and
    // then 7.
    const std::string bytes("first\0second", 12);
    EXPECT_TRUE(out->Write(bytes.data(), 5));
    EXPECT_TRUE(out->Write(bytes.data() + 5, 7));
    // 15 June 2001, 13:45:58 (the seconds are kept in twos).
    const std::uint16_t date = (2001 - 1980) << 9 | 6 << 5 | 15, time = 13 << 11 | 45 << 5 | 29;
    // DOS date bits are year-1980 in 15..9, month in 8..5 and day in 4..0, so (21<<9)|(6<<5)|15 is
    // 15 June 2001. Time bits are hours in 15..11, minutes in 10..5 and seconds/2 in 4..0, so 29
    // gives 58 seconds. Month 13 must be refused.
    EXPECT_FALSE(out->SetDosTime(21 << 9 | 13 << 5 | 1, time)) << "month 13";
    EXPECT_TRUE(out->SetDosTime(date, time));
    // A second Close still returns true, and a Write after closing fails.
    EXPECT_TRUE(out->Close());
    EXPECT_TRUE(out->Close());
    EXPECT_FALSE(out->Write("x", 1));
    EXPECT_EQ(Read("out.bin"), bytes);

    // CTest runs this with a time zone away from UTC; in UTC, local time
    // and UTC could not be told apart here.
    TIME_ZONE_INFORMATION zone;
    // Running in UTC only prints a note; the test still runs.
    if (GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID && zone.Bias == 0)
        std::printf("note: the local time is UTC; run with TZ=Asia/Kolkata to tell them apart\n");
    const std::optional<FileTime> lastWrite = system_.LastWriteTime(path);
    ASSERT_TRUE(lastWrite);
    const SYSTEMTIME clock = LocalTime(*lastWrite);
    EXPECT_EQ(clock.wYear, 2001);
    EXPECT_EQ(clock.wMonth, 6);
    EXPECT_EQ(clock.wDay, 15);
    EXPECT_EQ(clock.wHour, 13);
    EXPECT_EQ(clock.wMinute, 45);
    EXPECT_EQ(clock.wSecond, 58);
    {
        FILETIME creation;
        // The creation time must equal the last write time too, so SetDosTime sets both. The
        // handle shares reading only, and it opens because the writer has been closed.
        win::FileHandle file = Hold(path, FILE_SHARE_READ);
        ASSERT_TRUE(GetFileTime(file.get(), &creation, nullptr, nullptr));
        EXPECT_EQ(static_cast<FileTime>(creation.dwHighDateTime) << 32 | creation.dwLowDateTime, *lastWrite);
    }

    // Creating again truncates; the file stays the writer's alone until
    // it is closed, also when the writer is dropped without Close.
    out = system_.CreateOutputFile(path, nullptr);
    // The error pointer may be null. While the new writer is open, even a handle sharing
    // everything is refused. After reset drops the writer, Hold with no sharing succeeds and the
    // file reads back empty, proving the open truncated it.
    ASSERT_TRUE(out);
    EXPECT_FALSE(Hold(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE));
    out.reset();
    EXPECT_TRUE(Hold(path, 0));
    EXPECT_EQ(Read("out.bin"), "");
}

TEST_F(Win32SystemCallsTest, OutputFilesThatCannotBeOpenedSayWhy) {
    const struct {
        const char* name;
        std::uint32_t error;
    } cases[] = {
        {"missing\\out.bin", syserr::kPathNotFound},
        {"folder", syserr::kAccessDenied},
        {"held.bin", syserr::kSharingViolation},
    };
    // (Wine, unlike Windows, also truncates a read-only file here.)
    ASSERT_EQ(system_.CreateFolder(Path("folder")), syserr::kOk);
    // held stays open for the whole loop and shares only reading. The output open of held.bin
    // therefore fails with kSharingViolation, and the file keeps "keep".
    Write("held.bin", "keep");
    win::FileHandle held = Hold(Path("held.bin"), FILE_SHARE_READ);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t error = 0;
        // A folder's name gives kAccessDenied, and a missing parent gives kPathNotFound.
        EXPECT_FALSE(system_.CreateOutputFile(Path(c.name), &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Read("held.bin"), "keep");
}

// A new output file is made only where nothing has the name: a file there,
// even a read-only one or one held without sharing, is left as it was.
TEST_F(Win32SystemCallsTest, ANewOutputFileIsMadeOnlyWhereNothingHasTheName) {
    const struct {
        const char* name;
        std::uint32_t error;  // 0: any refusal
    } cases[] = {
        {"plain.bin", syserr::kFileExists},
        {"readonly.bin", syserr::kFileExists},
        {"held.bin", syserr::kFileExists},
        {"folder", 0},
        {"missing\\out.bin", syserr::kPathNotFound},
    };
    ASSERT_EQ(system_.CreateFolder(Path("folder")), syserr::kOk);
    for (const char* name : {"plain.bin", "readonly.bin", "held.bin"}) Write(name, "keep");
    ASSERT_EQ(system_.SetAttributes(Path("readonly.bin"), kAttributeReadOnly), syserr::kOk);
    // This handle shares nothing, yet CreateNewOutputFile still reports kFileExists for held.bin
    // rather than a sharing error.
    win::FileHandle held = Hold(Path("held.bin"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // error starts at kOk, so EXPECT_NE in the "any refusal" case proves the call set an
        // error.
        std::uint32_t error = syserr::kOk;
        EXPECT_FALSE(system_.CreateNewOutputFile(Path(c.name), &error));
        if (c.error) {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_NE(error, syserr::kOk);
        }
    }
    // Assigning an empty handle closes the one that shares nothing, so Read can open held.bin
    // again.
    held = win::FileHandle();
    for (const char* name : {"plain.bin", "readonly.bin", "held.bin"}) EXPECT_EQ(Read(name), "keep") << name;
    const std::optional<std::uint32_t> folder = system_.Attributes(Path("folder"));
    // The folder case must leave the folder in place, still a directory.
    EXPECT_TRUE(folder && (*folder & kAttributeDirectory));
    // Clears the read-only bit again so no read-only file is left in the test folder.
    ASSERT_EQ(system_.SetAttributes(Path("readonly.bin"), 0), syserr::kOk);

    std::uint32_t error = 99;
    std::unique_ptr<OutputFile> out = system_.CreateNewOutputFile(Path("new.bin"), &error);
    ASSERT_TRUE(out);
    EXPECT_EQ(error, syserr::kOk);
    // Like CreateOutputFile, the new file shares nothing while its writer is open.
    EXPECT_FALSE(Hold(Path("new.bin"), FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) << "not shared";
    EXPECT_TRUE(out->Write("new", 3));
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(Read("new.bin"), "new");
}

TEST_F(Win32SystemCallsTest, LastWriteTimeIsReadAlsoOfAFileHeldWithoutSharing) {
    Write("file.txt", "x");
    const std::string path = Path("file.txt");
    const FileTime set = 0x01C0F5A1B2C3D4E0ull;  // some day in 2001
    {
        // Opens with GENERIC_WRITE and no sharing only to set a known last write time. The null
        // creation and access pointers leave those times as they were.
        win::FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME time{static_cast<DWORD>(set), static_cast<DWORD>(set >> 32)};
        ASSERT_TRUE(SetFileTime(file.get(), nullptr, nullptr, &time));
    }
    EXPECT_EQ(system_.LastWriteTime(path), std::optional<FileTime>(set));
    // The second read happens while a handle that shares nothing is open, so getting the time must
    // not depend on an open that such a handle would refuse.
    win::FileHandle held = Hold(path, 0);
    ASSERT_TRUE(held);
    EXPECT_EQ(system_.LastWriteTime(path), std::optional<FileTime>(set));
    EXPECT_FALSE(system_.LastWriteTime(Path("none.txt")));
    // Missing files and wildcard patterns both give nullopt.
    EXPECT_FALSE(system_.LastWriteTime(Path("*.txt"))) << "a wildcard names no file";
}

TEST_F(Win32SystemCallsTest, FileVersionIsTheFixedVersionAsOneNumber) {
    Write("text.dll", "not a module, whatever its name");
    const struct {
        std::string path;
        std::optional<std::uint64_t> version;
    } cases[] = {
        {TestDll("version_1_0_0_0"), 0x0001000000000000ull},
        {TestDll("version_1_2_0_0"), 0x0001000200000000ull},
        {TestDll("version_1_2_0_5"), 0x0001000200000005ull},
        {TestDll("version_none"), std::nullopt},
        {Path("text.dll"), std::nullopt},
        {Path("none.dll"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(system_.FileVersion(c.path), c.version);
    }
    // The rules compare the whole number: 1.2.0.0 is older than 1.2.0.5.
    EXPECT_LT(*system_.FileVersion(TestDll("version_1_2_0_0")), *system_.FileVersion(TestDll("version_1_2_0_5")));
}

TEST_F(Win32SystemCallsTest, OnlyDrivesThatExistHaveARoot) {
    EXPECT_TRUE(system_.DriveHasRoot("C:\\"));
    const char unused = UnusedDriveLetter();
    ASSERT_NE(unused, 0) << "every letter is taken";
    EXPECT_FALSE(system_.DriveHasRoot(std::string(1, unused) + ":\\"));
}

TEST_F(Win32SystemCallsTest, RewriteEditsTheWholeFileAndCutsIt) {
    const std::string path = Path("WinInit.ini");
    std::string seen = "unset";
    // edit returns a callback that records in seen the bytes it was given and then returns
    // replacement. replacement is captured by value because edit's parameter ends when edit
    // returns; seen is captured by reference.
    auto edit = [&](std::string replacement) {
        return [&seen, replacement](const std::string& bytes) {
            seen = bytes;
            return replacement;
        };
    };
    // The first call finds no file, so the callback sees "" and the file is created. The second
    // sees exactly the first replacement, and the shorter new text leaves no tail of the old one.
    EXPECT_TRUE(system_.RewriteFile(path, edit("[Rename]\r\nC:\\a.dll=C:\\b.tmp\r\n")));
    EXPECT_EQ(seen, "") << "a missing file is created empty";
    EXPECT_TRUE(system_.RewriteFile(path, edit("[Rename]\r\n")));
    EXPECT_EQ(seen, "[Rename]\r\nC:\\a.dll=C:\\b.tmp\r\n");
    EXPECT_EQ(Read("WinInit.ini"), "[Rename]\r\n");

    seen = "unset";
    {
        // Even a reader that shares everything keeps the file from being rewritten.
        win::FileHandle held = Hold(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        // RewriteFile fails without calling the callback, which seen still holding "unset" proves,
        // and the file keeps its bytes. A missing parent folder also gives false.
        ASSERT_TRUE(held);
        EXPECT_FALSE(system_.RewriteFile(path, edit("lost")));
    }
    EXPECT_EQ(seen, "unset");
    EXPECT_EQ(Read("WinInit.ini"), "[Rename]\r\n");
    EXPECT_FALSE(system_.RewriteFile(Path("missing\\WinInit.ini"), edit("x")));
}

TEST_F(Win32SystemCallsTest, ShortPathsNameTheSameFileByEightDotThreeNames) {
    // The long folder and file names need short forms of their own, while SHORT.TXT has none to
    // make.
    std::filesystem::create_directories(folder_.File("Long Folder Name"));
    Write("Long Folder Name\\Long File Name.text", "long");
    Write("SHORT.TXT", "short");
    const std::string file = Path("Long Folder Name\\Long File Name.text");
    const std::optional<std::string> shortPath = system_.ShortPath(file);
    ASSERT_TRUE(shortPath);
    EXPECT_EQ(shortPath->find(' '), std::string::npos) << *shortPath;
    // Walks the short path one part at a time, skipping the three characters of "X:\". Each part
    // must have at most 8 characters before its dot and at most 4 from the dot on. For example,
    // "LONGFI~1.TEX" has its dot at 8 and a size of 12, giving 4; a part with no dot counts its
    // whole size.
    for (std::size_t start = 3, slash; start < shortPath->size(); start = slash + 1) {
        slash = std::min(shortPath->find('\\', start), shortPath->size());
        const std::string name = shortPath->substr(start, slash - start);
        const std::size_t dot = std::min(name.find('.'), name.size());
        EXPECT_LE(dot, 8u) << name;
        EXPECT_LE(name.size() - dot, 4u) << name;
    }
    char longName[MAX_PATH] = {};
    // GetLongPathNameA turns the short form back into the long one, compared case-insensitively,
    // and the file read through the short path holds "long".
    ASSERT_GT(GetLongPathNameA(shortPath->c_str(), longName, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiA(longName, file.c_str()), 0) << longName;
    EXPECT_EQ(TestFolder::ReadBytes(*shortPath), "long");
    // A name that is short already stays as it is.
    const std::optional<std::string> folder = system_.ShortPath(folder_.Name());
    // The expected result uses the test folder's own short form, since that folder may have a long
    // name. A missing file gives nullopt.
    ASSERT_TRUE(folder);
    EXPECT_EQ(system_.ShortPath(Path("SHORT.TXT")), *folder + "\\SHORT.TXT");
    EXPECT_EQ(system_.ShortPath(Path("missing.txt")), std::nullopt);
}

TEST_F(Win32SystemCallsTest, RewriteRefusesAFileTooLargeToReadWhole) {
    const std::string path = Path("huge.ini");
    // One byte over 64 MiB, 67108865 bytes. The file is grown by moving the end with
    // SetFilePointerEx and SetEndOfFile, with no bytes written.
    const LONGLONG size = (64ll << 20) + 1;
    {
        win::FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        LARGE_INTEGER end;
        end.QuadPart = size;
        ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    bool edited = false;
    // The callback must never run, and the size is read back to show the file was left at its full
    // length.
    EXPECT_FALSE(system_.RewriteFile(path, [&](const std::string&) {
        edited = true;
        return std::string();
    }));
    EXPECT_FALSE(edited);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(static_cast<LONGLONG>(data.nFileSizeHigh) << 32 | data.nFileSizeLow, size);
}

// ---- Registry -----------------------------------------------------------------------

TEST_F(Win32SystemCallsTest, EachRootIsTheSystemsRoot) {
    // Pairs each RegistryRoot with the system key it must stand for. parent is where TestKey makes
    // its key: at the top of classes root, under Software for the current user and local machine,
    // and under .DEFAULT\Software for users.
    const struct {
        RegistryRoot root;
        HKEY rootKey;
        const char* parent;
    } roots[] = {
        {RegistryRoot::ClassesRoot, HKEY_CLASSES_ROOT, ""},
        {RegistryRoot::CurrentUser, HKEY_CURRENT_USER, "Software\\"},
        {RegistryRoot::LocalMachine, HKEY_LOCAL_MACHINE, "Software\\"},
        {RegistryRoot::Users, HKEY_USERS, ".DEFAULT\\Software\\"},
    };
    for (const auto& r : roots) {
        TestKey key(r.root, r.rootKey, r.parent);
        SCOPED_TRACE(key.Name());
        // A missing key opens with kFileNotFound. CreateKey reports a new key through created, and
        // Exists checks through the real HKEY that the key appeared and, after DeleteKey, went
        // again.
        EXPECT_EQ(system_.OpenKey(r.root, key.Name()), syserr::kFileNotFound);
        bool created = false;
        ASSERT_EQ(system_.CreateKey(r.root, key.Name(), &created), syserr::kOk);
        EXPECT_TRUE(created);
        EXPECT_TRUE(key.Exists(key.Name()));
        EXPECT_EQ(system_.OpenKey(r.root, key.Name()), syserr::kOk);
        EXPECT_EQ(system_.DeleteKey(r.root, key.Name()), syserr::kOk);
        EXPECT_FALSE(key.Exists(key.Name()));
    }
}

TEST_F(Win32SystemCallsTest, KeysTellCreatedFromExistingAndKeepTheirSubkeys) {
    TestKey key(RegistryRoot::CurrentUser, HKEY_CURRENT_USER, "Software\\");
    bool created = false;
    // One CreateKey call makes a\b\c together with its missing parents.
    ASSERT_EQ(system_.CreateKey(key.root(), key.Sub("a\\b\\c"), &created), syserr::kOk);
    EXPECT_TRUE(created) << "with its missing parents";
    EXPECT_TRUE(key.Exists(key.Sub("a\\b")));
    // created is preset to true, so the false that follows proves the call wrote it. a counts as
    // existing because it was made on the way to c, and a null created pointer is accepted.
    created = true;
    EXPECT_EQ(system_.CreateKey(key.root(), key.Sub("a\\b\\c"), &created), syserr::kOk);
    EXPECT_FALSE(created);
    EXPECT_EQ(system_.CreateKey(key.root(), key.Sub("a"), &created), syserr::kOk);
    EXPECT_FALSE(created) << "made on the way to c";
    EXPECT_EQ(system_.CreateKey(key.root(), key.Sub("d"), nullptr), syserr::kOk);

    // A key that still has subkeys is refused with kAccessDenied and keeps them. Deleting a\b a
    // second time reports kFileNotFound, and its parent a stays.
    EXPECT_EQ(system_.DeleteKey(key.root(), key.Sub("a\\b")), syserr::kAccessDenied);
    EXPECT_TRUE(key.Exists(key.Sub("a\\b\\c")));
    EXPECT_EQ(system_.DeleteKey(key.root(), key.Sub("a\\b\\c")), syserr::kOk);
    EXPECT_EQ(system_.DeleteKey(key.root(), key.Sub("a\\b")), syserr::kOk);
    EXPECT_EQ(system_.DeleteKey(key.root(), key.Sub("a\\b")), syserr::kFileNotFound);
    EXPECT_TRUE(key.Exists(key.Sub("a")));
}

TEST_F(Win32SystemCallsTest, ValuesAreStoredAndReadBackByteForByte) {
    TestKey key(RegistryRoot::CurrentUser, HKEY_CURRENT_USER, "Software\\");
    ASSERT_EQ(system_.CreateKey(key.root(), key.Name(), nullptr), syserr::kOk);
    // String data carries its terminating zero: the 20 characters of the path plus one make 21,
    // and "default value" is 13 plus one. The DWORD is little-endian, so 10 00 00 00 is 16. "All
    // ones" has no zero byte, so its literal is 4 bytes.
    const struct {
        const char* name;
        RegistryType type;
        std::string data;
    } values[] = {
        {"Text", RegistryType::String, std::string("C:\\Program Files\\App", 21)},  // with its zero
        {"", RegistryType::String, std::string("default value", 14)},
        {"Number", RegistryType::Dword, std::string("\x10\0\0\0", 4)},
        {"All ones", RegistryType::Dword, "\xff\xff\xff\xff"},
        {"Bytes", RegistryType::Binary, std::string("\x01\xff\x07\0", 4)},
        {"Empty", RegistryType::Binary, ""},
        {"List", RegistryType::MultiString, std::string("a\0b\0\0", 5)},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        ASSERT_EQ(system_.SetValue(key.root(), key.Name(), v.name, v.type, v.data), syserr::kOk);
        RegistryType type = RegistryType::None;
        // data starts as "unset", so the empty binary value proves QueryValue replaced it.
        std::string data = "unset";
        ASSERT_EQ(system_.QueryValue(key.root(), key.Name(), v.name, &type, &data), syserr::kOk);
        EXPECT_EQ(type, v.type);
        EXPECT_EQ(data, v.data);
    }
    // The empty name is the key's default value, as the system reads it.
    char text[32] = {};
    // size is in/out for RegQueryValueA. The direct RegQueryValueExA read then shows that the
    // little-endian bytes stored as Dword read back as the number 16.
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValueA(HKEY_CURRENT_USER, key.Name().c_str(), text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "default value");
    DWORD number = 0, numberSize = sizeof number;
    win::RegKey open;
    ASSERT_EQ(win::OpenRegKey(HKEY_CURRENT_USER, key.Name().c_str(), KEY_READ, &open), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueExA(open.get(), "Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &numberSize),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 16u);

    // The type and data pointers may be null. SetValue under a missing key fails with
    // kFileNotFound, and Exists shows it did not make the key.
    EXPECT_EQ(system_.QueryValue(key.root(), key.Name(), "None", nullptr, nullptr), syserr::kFileNotFound);
    EXPECT_EQ(system_.SetValue(key.root(), key.Sub("missing"), "x", RegistryType::String, "x"),
              syserr::kFileNotFound);
    EXPECT_FALSE(key.Exists(key.Sub("missing"))) << "a value never creates its key";
    EXPECT_EQ(system_.QueryValue(key.root(), key.Sub("missing"), "x", nullptr, nullptr), syserr::kFileNotFound);
}

// ---- Shell ----------------------------------------------------------------------------

class Win32ShellTest : public Win32SystemCallsTest {
protected:
    // comInitialized_ is assigned before the ASSERT checks it. When InitializeCom fails, the body
    // is skipped, and TearDown does not call UninitializeCom.
    void SetUp() override { ASSERT_TRUE(comInitialized_ = system_.InitializeCom()); }
    void TearDown() override {
        if (comInitialized_) system_.UninitializeCom();
    }
    bool comInitialized_ = false;
};

TEST_F(Win32ShellTest, ShellLinksKeepWhatTheyWereGiven) {
    Write("App.exe", "program");
    ASSERT_EQ(system_.CreateFolder(Path("work")), syserr::kOk);
    ShellLinkSpec full;
    full.target = Path("App.exe");
    full.arguments = "/open \"a file.txt\"";
    full.iconFile = Path("App.exe");
    full.iconIndex = 2;
    full.showCommand = SW_SHOWMAXIMIZED;
    full.workingDirectory = Path("work");
    // Every field set here must come back unchanged from ReadShellLink, including the quoted
    // argument and the icon index 2.
    ASSERT_EQ(system_.SaveShellLink(full, Path("Full.lnk")), ShortcutResult::kSaved);
    std::optional<LinkContents> read = ReadShellLink(Path("Full.lnk"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->target, full.target);
    EXPECT_EQ(read->arguments, full.arguments);
    EXPECT_EQ(read->iconFile, full.iconFile);
    EXPECT_EQ(read->iconIndex, 2);
    EXPECT_EQ(read->showCommand, SW_SHOWMAXIMIZED);
    EXPECT_EQ(read->workingDirectory, full.workingDirectory);

    ShellLinkSpec bare;
    bare.target = Path("App.exe");
    // A link given only a target reads back with empty arguments, icon file and working folder,
    // and with SW_SHOWNORMAL.
    ASSERT_EQ(system_.SaveShellLink(bare, Path("Bare.lnk")), ShortcutResult::kSaved);
    read = ReadShellLink(Path("Bare.lnk"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->target, bare.target);
    EXPECT_EQ(read->arguments, "");
    EXPECT_EQ(read->iconFile, "");
    EXPECT_EQ(read->showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(read->workingDirectory, "");
}

TEST_F(Win32ShellTest, ShortcutsThatCannotBeSavedSaySo) {
    Write("App.exe", "program");
    ShellLinkSpec link;
    link.target = Path("App.exe");
    // A missing folder gives kSaveFailed for both kinds of shortcut.
    EXPECT_EQ(system_.SaveShellLink(link, Path("missing\\App.lnk")), ShortcutResult::kSaveFailed);
    EXPECT_EQ(system_.SaveInternetShortcut("http://example.com/", Path("missing\\Site.url")),
              ShortcutResult::kSaveFailed);

    // A path the system's name buffer cannot hold fails whole; it is never
    // cut to some other name.
    const std::string longName = Path(std::string(MAX_PATH, 'x') + ".lnk");
    // The name is MAX_PATH x's plus ".lnk" inside the test folder. The save must fail, and
    // FindFirstFileA on "x*" checks that no shortened file starting with x was left in the folder.
    EXPECT_EQ(system_.SaveShellLink(link, longName), ShortcutResult::kSaveFailed);
    WIN32_FIND_DATAA found;
    win::FindHandle stray(FindFirstFileA(Path("x*").c_str(), &found));
    EXPECT_FALSE(stray) << found.cFileName;
}

TEST_F(Win32ShellTest, InternetShortcutsKeepTheirAddress) {
    // (Wine does not add the default protocol to an address without one.)
    const char* urls[] = {"http://www.example.com/zentrik", "mailto:support@example.com"};
    // ++n names the files Site1.url and Site2.url. Each address is checked both in the file's
    // [InternetShortcut] URL entry and through ReadInternetShortcut.
    int n = 0;
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        const std::string path = Path("Site" + std::to_string(++n) + ".url");
        ASSERT_EQ(system_.SaveInternetShortcut(url, path), ShortcutResult::kSaved);
        char written[512] = {};
        GetPrivateProfileStringA("InternetShortcut", "URL", "", written, sizeof written, path.c_str());
        EXPECT_STREQ(written, url);

        EXPECT_EQ(ReadInternetShortcut(path), std::optional<std::string>(url));
    }
}

TEST_F(Win32SystemCallsTest, ProfileStringsLandInTheNamedFileOrTheWindowsFolder) {
    const std::string path = Path("app.ini");
    // With a full path, the named file holds exactly the section and key, each line ending in
    // CRLF.
    EXPECT_TRUE(system_.WriteProfileString(path, "Options", "List", "a,b,c"));
    EXPECT_EQ(Read("app.ini"), "[Options]\r\nList=a,b,c\r\n");

    const std::string bare = UniqueName("zentrik") + ".ini";
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    const std::string landed = std::string(windows) + "\\" + bare;
    // A bare name with no folder lands in the Windows folder. UniqueName keeps it from meeting an
    // existing file, and the file is deleted because it lies outside the test folder.
    EXPECT_TRUE(system_.WriteProfileString(bare, "Section", "Key", "value"));
    EXPECT_EQ(TestFolder::ReadBytes(landed), "[Section]\r\nKey=value\r\n");
    EXPECT_EQ(system_.DeleteFile(landed), syserr::kOk);

    // A missing parent folder makes the write fail.
    EXPECT_FALSE(system_.WriteProfileString(Path("missing\\app.ini"), "S", "K", "V"));
}

// ---- Processes ---------------------------------------------------------------------------

// A copy of the stand-in program in the test's folder, under the name the
// installer would start.
class Win32ProcessTest : public Win32SystemCallsTest {
protected:
    void SetUp() override {
        // The program at RECORD_ARGS_PATH is copied in as kProgram, together with a working folder
        // whose name has a space. Runs reads the records from the log beside the copy, named after
        // it with ".log" added.
        ASSERT_EQ(system_.CopyFile(WindowsPath(RECORD_ARGS_PATH), Path(kProgram), false), syserr::kOk);
        ASSERT_EQ(system_.CreateFolder(Path("work dir")), syserr::kOk);
    }
    std::vector<RecordedRun> Runs() const { return ReadRecordedRuns(Path(std::string(kProgram) + ".log")); }

    static constexpr const char* kProgram = "Regsvr32.exe";
};

TEST_F(Win32ProcessTest, RunProcessStartsTheCommandLineInTheWorkingFolderAndWaits) {
    const std::string commandLine = "\"" + Path(kProgram) + "\" /s \"C:\\Program Files\\App\\a b.dll\"";
    // A waited run must leave exactly one record by the time RunProcess returns. The record holds
    // the command line as given, with its quoted paths, and the working folder.
    ASSERT_TRUE(system_.RunProcess(commandLine, Path("work dir"), SW_HIDE, true));
    std::vector<RecordedRun> runs = Runs();  // there at once: the run has ended
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].commandLine, commandLine);
    EXPECT_EQ(runs[0].currentDirectory, Path("work dir"));
    // The helper has ended: its folder is no process's current folder now.
    EXPECT_EQ(system_.RemoveFolder(Path("work dir")), syserr::kOk);

    // No working folder: the caller's current folder.  Without waiting,
    // runs overlap; each still leaves its whole line.
    char current[MAX_PATH] = {};
    // The two runs are not waited for, so WaitUntil polls until the log holds three records. Each
    // of the two new ones has its own full command line and the caller's current folder.
    GetCurrentDirectoryA(sizeof current, current);
    ASSERT_TRUE(system_.RunProcess("\"" + Path(kProgram) + "\" second", "", SW_HIDE, false));
    ASSERT_TRUE(system_.RunProcess("\"" + Path(kProgram) + "\" second", "", SW_HIDE, false));
    ASSERT_TRUE(guidriver::WaitUntil([&] { return Runs().size() == 3; })) << Runs().size() << " runs";
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(Runs()[i].commandLine, "\"" + Path(kProgram) + "\" second");
        EXPECT_EQ(Runs()[i].currentDirectory, current);
    }

    // A missing program and a missing working folder both return false without adding a record.
    // The final WaitUntil keeps retrying the delete, which fails while a started copy still runs.
    EXPECT_FALSE(system_.RunProcess("\"" + Path("none.exe") + "\"", "", SW_HIDE, true));
    EXPECT_FALSE(system_.RunProcess(commandLine, Path("no such folder"), SW_HIDE, true));
    EXPECT_EQ(Runs().size(), 3u);
    // Once they have ended their program can go, and the folder with it.
    EXPECT_TRUE(guidriver::WaitUntil([&] { return system_.DeleteFile(Path(kProgram)) == syserr::kOk; }));
}

// A record's show command reaches the program's start-up record; without
// one the record stays zeroed, so the program's own first show command
// holds.
TEST_F(Win32ProcessTest, RunProcessPassesAShowCommandOnlyWhenGiven) {
    const std::string commandLine = "\"" + Path(kProgram) + "\"";
    // With no show command, the start-up flags lack STARTF_USESHOWWINDOW. With one, the flag is
    // set and showWindow equals it. showWindow is checked only when the flag is set.
    const struct {
        std::optional<int> showCommand;
        std::uint32_t flags;
        int shown;
    } cases[] = {
        {std::nullopt, 0, 0},
        {SW_HIDE, STARTF_USESHOWWINDOW, SW_HIDE},
        {SW_SHOWMINNOACTIVE, STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showCommand.value_or(-1));
        ASSERT_TRUE(system_.RunProcess(commandLine, "", c.showCommand, true));
        const std::vector<RecordedRun> runs = Runs();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back().startFlags & STARTF_USESHOWWINDOW, c.flags);
        if (c.flags) {
            EXPECT_EQ(runs.back().showWindow, c.shown);
        }
    }
}

TEST_F(Win32ProcessTest, ShellOpenStartsAProgramWithItsParametersAndWaits) {
    // Only the program's name and the exact tail of parameters are checked; how the program path
    // is written at the front is not fixed.
    ASSERT_TRUE(system_.ShellOpen(Path(kProgram), "first \"second one\"", SW_HIDE, true));
    const std::vector<RecordedRun> runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0].commandLine.find(kProgram), std::string::npos) << runs[0].commandLine;
    const std::string tail = " first \"second one\"";
    // This is an ASSERT so substr never gets a start beyond the end of the string.
    ASSERT_GE(runs[0].commandLine.size(), tail.size());
    EXPECT_EQ(runs[0].commandLine.substr(runs[0].commandLine.size() - tail.size()), tail);
}

// ---- Names --------------------------------------------------------------------------------

// The short form of an existing path, as the system gives it.
std::string ShortPath(const std::string& path) {
    // Returns "" when the call fails (0) and when the length does not fit, since then the return
    // is the size needed rather than a copied name.
    char name[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), name, sizeof name);
    return length > 0 && length < sizeof name ? std::string(name, length) : "";
}

// The names a removal may meet for the prefix's own folders: short names,
// and this machine's administrative share of the drive by each of its
// names.  Resolved through GetLongPathNameA and, as on Windows 95 and NT 4,
// name by name.
TEST_F(Win32SystemCallsTest, ResolvedPathGivesTheLongNameAndTheLocalDriveOfTheAdministrativeShare) {
    char windowsFolder[MAX_PATH] = {};
    // The cases assume the Windows folder is on C:, and inWindows is that folder without "C:\".
    ASSERT_GT(GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder), 0u);
    const std::string windows = windowsFolder;  // "C:\\windows"
    ASSERT_EQ(windows.substr(0, 3), "C:\\");
    const std::string programFiles = "C:\\Program Files", commonFiles = programFiles + "\\Common Files";
    // Wine makes up short names of its own ("C:\\PROG~FBU"), Windows
    // numbers them ("C:\\PROGRA~1"): the ones the system gives are used.
    const std::string shortProgramFiles = ShortPath(programFiles), shortCommonFiles = ShortPath(commonFiles);
    // Each folder must have a short form different from its long one, or the cases would not test
    // resolving. inShortProgramFiles and inShortCommonFiles drop the three characters of "C:\".
    // The computer name is tried as given and in lower case.
    ASSERT_NE(shortProgramFiles, programFiles);
    ASSERT_EQ(shortCommonFiles.substr(0, shortProgramFiles.size() + 1), shortProgramFiles + "\\");
    ASSERT_NE(shortCommonFiles, commonFiles);
    const std::string inShortProgramFiles = shortProgramFiles.substr(3);
    const std::string inShortCommonFiles = shortCommonFiles.substr(3);
    ASSERT_EQ(system_.CreateFolder(Path("A long folder name")), syserr::kOk);
    const std::string shortOwn = ShortPath(Path("A long folder name"));
    ASSERT_NE(shortOwn, Path("A long folder name"));
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerLength = sizeof computer;
    ASSERT_TRUE(GetComputerNameA(computer, &computerLength));
    std::string lowerComputer = computer;
    std::transform(lowerComputer.begin(), lowerComputer.end(), lowerComputer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string inWindows = windows.substr(3);  // "windows"

    // Each pair is an input and its expected resolved path. ".." and "." are collapsed, a trailing
    // backslash is kept, and the drive letter comes back as "C:". Once a part is missing, the
    // parts after it stay as given; the "No such folder" case keeps its short tail.
    const std::pair<std::string, std::string> cases[] = {
        {shortProgramFiles, programFiles},
        {shortCommonFiles, commonFiles},
        {shortCommonFiles + "\\", commonFiles + "\\"},
        {shortProgramFiles + "\\Zentrik\\..\\" + shortCommonFiles.substr(shortProgramFiles.size() + 1) + "\\.",
         commonFiles},
        {shortProgramFiles + "\\No such folder\\" + inShortProgramFiles,
         programFiles + "\\No such folder\\" + inShortProgramFiles},
        {shortOwn + "\\No such file.txt", Path("A long folder name\\No such file.txt")},
        {"c:\\" + inShortProgramFiles, programFiles},
        {"\\\\localhost\\C$\\" + inWindows, windows},
        {"\\\\LOCALHOST\\c$\\" + inShortCommonFiles, commonFiles},
        {"\\\\127.0.0.1\\C$\\" + inWindows + "\\system32\\..", windows},
        {"\\\\127.1.2.3\\C$\\" + inWindows, windows},
        {"\\\\" + std::string(computer) + "\\C$\\" + inWindows, windows},
        {"\\\\" + lowerComputer + "\\C$\\" + inWindows, windows},
        {"\\\\localhost\\C$", "C:\\"},
        {"\\\\localhost\\C$\\", "C:\\"},
        {"\\\\localhost\\Q$\\Zentrik", "Q:\\Zentrik"},  // the name only: no such drive is needed
        // Not this machine's drive shares: as given.
        {"\\\\localhost\\ADMIN$\\Zentrik", "\\\\localhost\\ADMIN$\\Zentrik"},
        {"\\\\localhost\\CC$\\Zentrik", "\\\\localhost\\CC$\\Zentrik"},
        {"\\\\zentrik-server\\C$\\Zentrik", "\\\\zentrik-server\\C$\\Zentrik"},
        {"\\\\127.0.0.1x\\C$\\Zentrik", "\\\\127.0.0.1x\\C$\\Zentrik"},
        {"C:\\No such folder\\x", "C:\\No such folder\\x"},
        {"C:\\", "C:\\"},
    };
    // Both ways of finding long names must give the same answer for every case.
    // system_.ResolvedPath is then checked once on a short path.
    for (LongNames how : {LongNames::kSystemCall, LongNames::kNameByName}) {
        for (const auto& [path, resolved] : cases) {
            SCOPED_TRACE((how == LongNames::kSystemCall ? "GetLongPathNameA: " : "name by name: ") + path);
            EXPECT_EQ(ResolvedPathBy(path, how), resolved);
        }
    }
    EXPECT_EQ(system_.ResolvedPath(shortCommonFiles), commonFiles);
}

// ---- Injecting a failure -------------------------------------------------------------------

// Windows refuses to copy over a read-only file; Wine copies.  A test that
// needs the refusal wraps the real system and fails that one call, the way
// Windows would; everything else reaches the real system.
class RefusingReadOnlyTargets : public ForwardingSystemCalls {
public:
    using ForwardingSystemCalls::ForwardingSystemCalls;
    std::uint32_t CopyFile(const std::string& from, const std::string& to, bool failIfExists) override {
        // Asks the wrapped system inner_, so this check is not itself intercepted. A missing
        // target has no attributes and is forwarded, so copies to new names still go through.
        const std::optional<std::uint32_t> attributes = inner_.Attributes(to);
        if (attributes && (*attributes & kAttributeReadOnly)) return syserr::kAccessDenied;
        return ForwardingSystemCalls::CopyFile(from, to, failIfExists);
    }
};

// ---- Undoing an installation and reporting its failures ----------------------------

TEST_F(Win32SystemCallsTest, OutputFilesFlushAndNameTheErrorOfAFailedCall) {
    // Error() is kOk right after opening. Flush and then Close leave the bytes in the file.
    std::unique_ptr<OutputFile> out = system_.CreateOutputFile(Path("log.new"), nullptr);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Error(), syserr::kOk);
    EXPECT_TRUE(out->Write("[COMMON]\r\n", 10));
    EXPECT_TRUE(out->Flush());
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(Read("log.new"), "[COMMON]\r\n");
    // After Close, Write and Flush both fail, and Error names a code other than kOk.
    EXPECT_FALSE(out->Write("x", 1));
    EXPECT_NE(out->Error(), syserr::kOk) << "a closed file says why it takes nothing";
    EXPECT_FALSE(out->Flush());
}

TEST_F(Win32SystemCallsTest, AMoveReplacesTheTargetOnlyWhenAsked) {
    Write("setup.log.new", "new");
    Write("setup.log", "old");
    // Flags 0 refuse an existing target with kAlreadyExists and leave its bytes.
    // kMoveReplaceExisting replaces it, and the source name is gone afterwards.
    EXPECT_EQ(system_.MoveFile(Path("setup.log.new"), Path("setup.log"), 0), syserr::kAlreadyExists);
    EXPECT_EQ(Read("setup.log"), "old");
    EXPECT_EQ(system_.MoveFile(Path("setup.log.new"), Path("setup.log"), kMoveReplaceExisting), syserr::kOk);
    EXPECT_EQ(Read("setup.log"), "new");
    EXPECT_FALSE(system_.Attributes(Path("setup.log.new")));
}

TEST_F(Win32SystemCallsTest, WholeFilesAreReadAlsoWhileAnotherProgramWritesThem) {
    // The explicit length keeps the zero byte and the 0xff byte, 12 bytes in all.
    Write("setup.log", std::string("[COMMON]\r\n\0\xff", 12));
    std::string bytes;
    EXPECT_EQ(system_.ReadFileBytes(Path("setup.log"), &bytes), syserr::kOk);
    EXPECT_EQ(bytes, std::string("[COMMON]\r\n\0\xff", 12));
    // A writer that shares reading, as the log's own writer does.
    win::FileHandle writer(CreateFileA(Path("setup.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The read still succeeds while this writer holds the file with read sharing. An empty file
    // gives "" with kOk. A missing file (kFileNotFound) and a missing folder (kPathNotFound) are
    // told apart.
    ASSERT_TRUE(writer);
    EXPECT_EQ(system_.ReadFileBytes(Path("setup.log"), &bytes), syserr::kOk);
    Write("empty.log", "");
    EXPECT_EQ(system_.ReadFileBytes(Path("empty.log"), &bytes), syserr::kOk);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(system_.ReadFileBytes(Path("missing.log"), &bytes), syserr::kFileNotFound);
    EXPECT_EQ(system_.ReadFileBytes(Path("missing\\setup.log"), &bytes), syserr::kPathNotFound);
}

TEST_F(Win32SystemCallsTest, ValuesAreDeletedByName) {
    TestKey key(RegistryRoot::CurrentUser, HKEY_CURRENT_USER, "Software\\");
    ASSERT_EQ(system_.CreateKey(key.root(), key.Name(), nullptr), syserr::kOk);
    ASSERT_EQ(system_.SetValue(key.root(), key.Name(), "Path", RegistryType::String, "x"), syserr::kOk);
    ASSERT_EQ(system_.SetValue(key.root(), key.Name(), "", RegistryType::String, "default"), syserr::kOk);
    // Deleting a named value and then the default value both succeed. Afterwards each one queries
    // as kFileNotFound, and so does a second delete or a delete under a missing key.
    EXPECT_EQ(system_.DeleteValue(key.root(), key.Name(), "Path"), syserr::kOk);
    EXPECT_EQ(system_.QueryValue(key.root(), key.Name(), "Path", nullptr, nullptr), syserr::kFileNotFound);
    EXPECT_EQ(system_.DeleteValue(key.root(), key.Name(), "Path"), syserr::kFileNotFound);
    EXPECT_EQ(system_.DeleteValue(key.root(), key.Name(), ""), syserr::kOk);
    EXPECT_EQ(system_.QueryValue(key.root(), key.Name(), "", nullptr, nullptr), syserr::kFileNotFound);
    EXPECT_EQ(system_.DeleteValue(key.root(), key.Sub("missing"), "x"), syserr::kFileNotFound);
}

TEST_F(Win32SystemCallsTest, ErrorsAreNamedByTheSystemOnOneLine) {
    // Each of the three codes has a system text, given on one line, without a trailing period and
    // not in the fallback form.
    for (std::uint32_t error : {syserr::kDiskFull, syserr::kAccessDenied, syserr::kFileNotFound}) {
        const std::string text = system_.ErrorText(error);
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_NE(text.back(), '.');
        EXPECT_NE(text, "error " + std::to_string(error)) << "the system has a text for it";
    }
    // A code with no system text falls back to "error " and the number in decimal, here "error
    // 805306367".
    EXPECT_EQ(system_.ErrorText(0x2FFFFFFF), "error " + std::to_string(0x2FFFFFFF));
}

TEST_F(Win32SystemCallsTest, AForwardingLayerFailsOneCallAndPassesTheRest) {
    Write("new.dll", "new");
    Write("old.dll", "old");
    const std::string target = Path("old.dll");
    // The wrapper sits over system_, so SetAttributes and Attributes reach the real files while
    // only CopyFile onto a read-only target is refused.
    RefusingReadOnlyTargets system(system_);
    ASSERT_EQ(system.SetAttributes(target, kAttributeReadOnly), syserr::kOk);
    EXPECT_EQ(system.CopyFile(Path("new.dll"), target, false), syserr::kAccessDenied);
    EXPECT_EQ(Read("old.dll"), "old");
    // Cleared, as the replacement does before its second try.
    ASSERT_EQ(system.SetAttributes(target, *system.Attributes(target) & ~kAttributeReadOnly), syserr::kOk);
    // "& ~kAttributeReadOnly" clears only that bit and keeps the others. The retried copy is then
    // forwarded and replaces the bytes.
    EXPECT_EQ(system.CopyFile(Path("new.dll"), target, false), syserr::kOk);
    EXPECT_EQ(Read("old.dll"), "new");
}

}  // namespace
