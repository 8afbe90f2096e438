// Extraction to real files through the Win32 system layer: the bytes, the
// entry's date and time as local time, and no file left by a failure.  Runs
// in a time zone away from UTC, so a time taken as UTC would show.
#include <windows.h>

#include <gtest/gtest.h>

#include "ArchiveReader.h"
#include "ProgressDisplay.h"
#include "TestFolder.h"
#include "Win32SystemCalls.h"
#include "ZipTestFixtures.h"

namespace {

using nlohmann::json;
using namespace ziptest;

SYSTEMTIME FileTimeAsLocal(const FILETIME& time) {
    FILETIME local;
    SYSTEMTIME system{};
    EXPECT_TRUE(FileTimeToLocalFileTime(&time, &local));
    EXPECT_TRUE(FileTimeToSystemTime(&local, &system));
    return system;
}

TEST(ArchiveReaderWin32, ExtractsToRealFilesWithTheEntrysLocalTime) {
    TestFolder folder;
    Win32SystemCalls system;
    NoProgressDisplay progress;
    ArchiveReader reader;
    ASSERT_TRUE(reader.Open(kFixtures + "python_extract.zip")) << reader.LastError();
    const json& entries = Listing()["python_extract.zip"]["entries"];

    // Deflated and stored, both over several buffers; 09:30:58 and 14:30:00.
    for (std::size_t index : {0, 1}) {
        const std::string name = entries[index]["name"].get<std::string>();
        SCOPED_TRACE(name);
        const std::string path = folder.File("entry" + std::to_string(index) + ".bin").string();
        ASSERT_TRUE(reader.Locate(name));
        ASSERT_TRUE(reader.ExtractCurrentTo(path, system, progress)) << reader.LastError();
        EXPECT_TRUE(TestFolder::ReadBytes(path) ==
                    ReadBytes(kFixtures + "expected/python_extract.zip/" + std::to_string(index)));

        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FILETIME creation, access, lastWrite;
        ASSERT_TRUE(GetFileTime(file, &creation, &access, &lastWrite));
        CloseHandle(file);
        const std::vector<int> expected = entries[index]["dateTime"].get<std::vector<int>>();
        for (const FILETIME& time : {creation, lastWrite}) {
            const SYSTEMTIME local = FileTimeAsLocal(time);
            EXPECT_EQ((std::vector<int>{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                                        local.wSecond}),
                      expected);
        }
        SYSTEMTIME utc;
        ASSERT_TRUE(FileTimeToSystemTime(&lastWrite, &utc));
        EXPECT_NE(utc.wHour * 60 + utc.wMinute, expected[3] * 60 + expected[4]) << "taken as UTC, not local time";
    }

    // A damaged copy: the file it began to write is gone from the disk.
    std::string bytes = ReadBytes(kFixtures + "python_extract.zip");
    const std::size_t local = Get32(bytes, bytes.find(std::string("PK\1\2", 4)) + 42);  // the first entry
    bytes[local + 30 + Get16(bytes, local + 26) + Get16(bytes, local + 28) + 100] ^= 0x55;
    ASSERT_TRUE(reader.Open(std::make_unique<MemoryZipSource>(bytes)));
    ASSERT_TRUE(reader.Locate(entries[0]["name"].get<std::string>()));
    const std::string path = folder.File("damaged.bin").string();
    EXPECT_FALSE(reader.ExtractCurrentTo(path, system, progress));
    EXPECT_FALSE(reader.LastError().empty());
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
