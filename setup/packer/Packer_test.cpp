/*
 * Tests setuppack end to end in a temporary folder. The fixture stages three files with fixed
 * local times, plus a script whose records cover a plain entry, an entry in a subfolder, a
 * duplicate source in other letter case, a record with too few fields, a missing file and an
 * escaped comma. The tests read the archive back with ZipDirectory to check names, sizes, methods
 * and times. They also check the warnings, byte-identical repeat runs and the command-line
 * statuses. When built with minizip, a further test decompresses every entry and compares it with
 * the staged file.
 */
#include "Packer.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <sstream>

#include "TestFolder.h"
#include "ZipDirectory.h"
#include "ZipWriter.h"

#ifdef PACK_TEST_WITH_MINIZIP
#include <minizip/unzip.h>
#endif

namespace {

namespace fs = std::filesystem;

// Sets the file's last-write time to a local calendar time.
void SetLocalTime(const fs::path& file, int year, int month, int day, int hour, int minute, int second) {
    // tm_isdst = -1 lets mktime choose daylight saving for that date, so the file reads back as
    // the same local calendar time that the packer converts.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    struct utimbuf times {};
    // Sets access and modification time alike; the packer reads only the modification time.
    times.actime = times.modtime = std::mktime(&local);
    ASSERT_EQ(utime(file.string().c_str(), &times), 0) << file;
}

class PackerTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(staging() / "Help");
        // 70000 identical bytes plus "end" make 70003 bytes, which deflate far below the 1000-byte
        // bound checked at the end of the first test.
        TestFolder::WriteBytes(staging() / "Zentrik.exe", std::string(70000, 'Z') + "end");
        // 14 characters plus CR LF make the 16 bytes expected below.
        TestFolder::WriteBytes(staging() / "Help" / "Directions.txt", "Read me first.\r\n");
        TestFolder::WriteBytes(staging() / "a,b.txt", "comma");
        // An odd second and a year before 1980 exercise the rounding and lower limit of DOS times,
        // as the expected values show.
        SetLocalTime(staging() / "Zentrik.exe", 2024, 3, 5, 14, 20, 37);
        SetLocalTime(staging() / "Help" / "Directions.txt", 2003, 7, 14, 9, 30, 58);
        SetLocalTime(staging() / "a,b.txt", 1975, 1, 1, 12, 0, 0);
        // Records 3 to 5 and the escaped comma in record 6 each test one rule of PackSetup; the
        // comments on them say which.
        WriteScript(
            "[APPLICATION_FILES]\r\n"
            "1,Zentrik.exe,%AppDir%\\Zentrik.exe,0,6\r\n"
            "2,Help\\Directions.txt,%AppDir%\\Help\\Directions.txt\r\n"
            "3,zentrik.EXE,%AppDir%\\Copy.exe\r\n"  // the same entry again: packed once
            "4,Missing.dll\r\n"                      // skipped by the installer
            "5,Missing.dll,%WinSysDir%\\Missing.dll\r\n"
            "[SHARED_FILES]\r\n"
            "6,a&comma;b.txt,%CommonFiles%\\a.txt,4\r\n");
    }

    fs::path staging() const { return folder.File("staging"); }
    std::string script() const { return folder.File("Setup.ini").string(); }
    std::string output() const { return folder.File("setup.zip").string(); }
    void WriteScript(const std::string& text) { TestFolder::WriteBytes(script(), text); }

    TestFolder folder;
};

TEST_F(PackerTest, PacksEachSourceOnceUnderItsRecordNameWithItsTime) {
    const setuppack::PackResult result = setuppack::PackSetup(script(), staging().string(), output());
    // Records 1, 2 and 6 give the entries. Record 3 repeats record 1's source in other case,
    // record 4 has two fields, and record 5 names a missing file.
    EXPECT_EQ(result.entries, 3);

    const std::string bytes = TestFolder::ReadBytes(output());
    MemoryZipSource source(bytes);
    std::string error;
    const std::optional<ZipDirectory> zip = ZipDirectory::Read(source, &error);
    ASSERT_TRUE(zip) << error;
    ASSERT_EQ(zip->Entries().size(), 3u);
    struct Expected {
        const char* name;
        std::uint32_t size;
        ZipDateTime time;
    } expected[] = {
        {"Zentrik.exe", 70003, {2024, 3, 5, 14, 20, 36}},  // DOS times hold even seconds
        {"Help\\Directions.txt", 16, {2003, 7, 14, 9, 30, 58}},
        {"a,b.txt", 5, {1980, 1, 1, 0, 0, 0}},  // the earliest time the format holds
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const ZipEntry& entry = zip->Entries()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entry.name, expected[i].name);
        // Method 8 is deflate in the zip format.
        EXPECT_EQ(entry.method, 8);
        EXPECT_EQ(entry.uncompressedSize, expected[i].size);
        const ZipDateTime t = DecodeDosDateTime(entry.dosDate, entry.dosTime);
        EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
                  (std::vector<int>{expected[i].time.year, expected[i].time.month, expected[i].time.day,
                                    expected[i].time.hour, expected[i].time.minute, expected[i].time.second}));
    }
    // Only compression can bring 70003 mostly identical bytes under 1000.
    EXPECT_LT(zip->Entries()[0].compressedSize, 1000u) << "deflated";
}

TEST_F(PackerTest, WarnsAboutRecordsTheInstallerWouldSkip) {
    const setuppack::PackResult result = setuppack::PackSetup(script(), staging().string(), output());
    // Exactly two warnings: the duplicate record 3 gives none, and no source holds a percent sign.
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_EQ(result.warnings[0], "APPLICATION_FILES record 4 has fewer than three fields; the installer skips it");
    EXPECT_EQ(result.warnings[1], "APPLICATION_FILES record 5: \"Missing.dll\" is not a file in " +
                                      staging().string() + "; the installer will skip the record");
}

// The output is removed between runs so the second run writes a fresh file; the staged files and
// their times are unchanged between the runs.
TEST_F(PackerTest, TheSameInputsGiveTheSameBytes) {
    setuppack::PackSetup(script(), staging().string(), output());
    const std::string first = TestFolder::ReadBytes(output());
    fs::remove(output());
    setuppack::PackSetup(script(), staging().string(), output());
    EXPECT_EQ(TestFolder::ReadBytes(output()), first);
}

// The plain run exits kExitPacked despite warnings, and --strict turns the same warnings into
// kExitFailed. An unreadable script and an output in a missing folder both fail with the
// FileException text. A missing positional argument gives kExitUsage with CLI11's "required"
// message.
TEST_F(PackerTest, CommandLineStatuses) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{script(), staging().string(), output()}, setuppack::kExitPacked, "warning: APPLICATION_FILES record 4"},
        {{"--strict", script(), staging().string(), output()}, setuppack::kExitFailed, "warning:"},
        {{folder.File("none.ini").string(), staging().string(), output()}, setuppack::kExitFailed,
         "Can not open file"},
        {{script(), staging().string(), folder.File("no/such/setup.zip").string()}, setuppack::kExitFailed,
         "Can not open file"},
        {{script()}, setuppack::kExitUsage, "required"},
    };
    for (const Case& c : cases) {
        // argv[0] holds a program name, as on a real command line, so the arguments that follow
        // are parsed as positionals.
        std::vector<const char*> argv{"setuppack"};
        for (const std::string& arg : c.args) argv.push_back(arg.c_str());
        std::ostringstream out, err;
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(setuppack::RunPacker(static_cast<int>(argv.size()), argv.data(), out, err), c.status);
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}

#ifdef PACK_TEST_WITH_MINIZIP
// unzLocateFile with 1 compares names case-sensitively, so each name, backslash included, must
// match the stored entry exactly.
TEST_F(PackerTest, TheReferenceUnzipReadsBackEveryByte) {
    setuppack::PackSetup(script(), staging().string(), output());
    unzFile zip = unzOpen(output().c_str());
    ASSERT_NE(zip, nullptr);
    const std::pair<const char*, fs::path> entries[] = {
        {"Zentrik.exe", staging() / "Zentrik.exe"},
        {"Help\\Directions.txt", staging() / "Help" / "Directions.txt"},
        {"a,b.txt", staging() / "a,b.txt"},
    };
    for (const auto& [name, file] : entries) {
        SCOPED_TRACE(name);
        ASSERT_EQ(unzLocateFile(zip, name, 1), UNZ_OK);
        ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
        std::string bytes;
        char buffer[4096];
        // unzReadCurrentFile returns 0 at the end and a negative code on error; both stop the
        // loop.
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << "CRC checked on close";
        EXPECT_EQ(bytes, TestFolder::ReadBytes(file));
    }
    unzClose(zip);
}
#endif

}  // namespace
