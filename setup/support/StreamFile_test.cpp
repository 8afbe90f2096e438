/*
 * Tests StreamFile against files written into a fresh TestFolder. It checks that every byte value
 * comes back unchanged and that reading stays at -1 after the end and after Close. It also checks
 * that the directory and name join into Path as JoinPath gives them, and that a missing file
 * throws with its joined path.
 */
#include "StreamFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Exceptions.h"
#include "Paths.h"
#include "TestFolder.h"

namespace {

// Every byte value, and line ends that a text-mode read would change.
std::string AllBytes() {
    std::string bytes = "line\r\nnext\n\x1A";
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    return bytes;
}

TEST(StreamFile, ReadsEveryByteToTheEnd) {
    TestFolder folder;
    TestFolder::WriteBytes(folder.File("readme.txt"), AllBytes());
    StreamFile file(folder.Name().c_str(), "readme.txt");
    EXPECT_EQ(file.ReadToEnd(), AllBytes());
    EXPECT_EQ(file.ReadByte(), -1);  // and stays at the end
    file.Close();
    // A second Close finds file_ already null and does nothing.
    file.Close();
    EXPECT_EQ(file.ReadByte(), -1);
}

TEST(StreamFile, ReadsOneByteAtATime) {
    TestFolder folder;
    TestFolder::WriteBytes(folder.File("two.bin"), std::string("\xFF\x00", 2));
    StreamFile file(folder.Name().c_str(), "two.bin");
    // As a signed char, 0xFF would be -1. fgetc returns it as the unsigned value 255, so it is not
    // taken for the end.
    EXPECT_EQ(file.ReadByte(), 0xFF);  // a byte above 127 is not taken for the end
    EXPECT_EQ(file.ReadByte(), 0);
    EXPECT_EQ(file.ReadByte(), -1);
}

TEST(StreamFile, DirectoryEndingInABackslashGetsNoSecondOne) {
    TestFolder folder;
    TestFolder::WriteBytes(folder.File("a.txt"), "abc");
    const std::string directory = JoinPath(folder.Name(), "");
    // JoinPath with an empty name gives the folder with a trailing backslash, which is the case
    // this test needs.
    ASSERT_EQ(directory.back(), '\\');
    StreamFile file(directory.c_str(), "a.txt");
    EXPECT_EQ(file.Path(), directory + "a.txt");
    EXPECT_EQ(file.ReadToEnd(), "abc");
}

TEST(StreamFile, EmptyOrNoDirectoryOpensTheBareName) {
    // Tests run in their build folder, so a bare name lands there.
    const std::string name = "stream-file-bare-name.txt";
    // Written through the same relative name the StreamFile opens.
    TestFolder::WriteBytes(name, "bare");
    for (const char* directory : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(directory ? "empty" : "null");
        StreamFile file(directory, name.c_str());
        EXPECT_EQ(file.Path(), name);
        EXPECT_EQ(file.ReadToEnd(), "bare");
    }
    // Removed by hand, since no TestFolder owns this file.
    std::filesystem::remove(name);
}

TEST(StreamFile, MissingFileThrowsCannotOpenWithThePath) {
    TestFolder folder;
    const std::string expected = JoinPath(folder.Name(), "missing.txt");
    try {
        StreamFile file(folder.Name().c_str(), "missing.txt");
        FAIL() << "opened a missing file";
    } catch (const FileException& error) {
        EXPECT_EQ(error.Code(), FileException::kCannotOpen);
        EXPECT_EQ(error.FileName(), expected);
    }
}

}  // namespace
