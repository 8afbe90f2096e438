#include "Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFolder.h"

#ifdef _WIN32
#include "Exceptions.h"
#endif

namespace {

// The cases cover a drive root, a trailing backslash, no backslash, empty input, a share and
// slashes, which are not separators.
TEST(SplitPath, SplitsAtTheLastBackslash) {
    const struct {
        const char* path;
        const char* directory;
        const char* file;
    } cases[] = {
        {"C:\\Tools\\Zentrik.exe", "C:\\Tools", "Zentrik.exe"},
        {"C:\\a\\b\\c.txt", "C:\\a\\b", "c.txt"},
        {"C:\\setup.exe", "C:", "setup.exe"},
        {"C:\\Tools\\", "C:\\Tools", ""},
        {"setup.exe", "", "setup.exe"},
        {"", "", ""},
        {"\\\\server\\share\\f", "\\\\server\\share", "f"},
        {"a/b/c", "", "a/b/c"},  // a slash is not a separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SplitPathResult split = SplitPath(c.path);
        EXPECT_EQ(split.directory, c.directory);
        EXPECT_EQ(split.file, c.file);
    }
}

// A backslash is added only when the directory is not empty and lacks one, so "C:\\" gets none and
// "" yields the name alone.
TEST(JoinPath, AddsOneBackslashWhereNeeded) {
    const struct {
        const char* directory;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\Tools", "readme.txt", "C:\\Tools\\readme.txt"},
        {"C:\\Tools\\", "readme.txt", "C:\\Tools\\readme.txt"},
        {"C:\\", "readme.txt", "C:\\readme.txt"},
        {"", "readme.txt", "readme.txt"},
        {"C:\\Tools", "", "C:\\Tools\\"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " + " + c.name);
        EXPECT_EQ(JoinPath(c.directory, c.name), c.path);
    }
}

// "C:\\setup.exe" gives "C:", with no backslash, so a folder from here must be joined again with
// JoinPath.
TEST(ModuleDirectoryOf, RemovesEverythingFromTheLastBackslash) {
    const struct {
        const char* programFile;
        const char* directory;
    } cases[] = {
        {"C:\\Program Files\\Maker\\setup.exe", "C:\\Program Files\\Maker"},
        {"C:\\setup.exe", "C:"},  // a drive's root keeps no backslash
        {"\\\\server\\share\\setup.exe", "\\\\server\\share"},
        {"setup.exe", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFile);
        EXPECT_EQ(ModuleDirectoryOf(c.programFile), c.directory);
    }
}

// Writes a real file and checks the host finds it through HostPath, using a path joined with a
// backslash as the installer would.
TEST(HostPath, NamesTheSameFileOnThisHost) {
    TestFolder folder;
    TestFolder::WriteBytes(folder.File("a.txt"), "x");
    const std::string path = JoinPath(folder.Name(), "a.txt");
    EXPECT_TRUE(std::filesystem::exists(HostPath(path)));
#ifdef _WIN32
    EXPECT_EQ(HostPath("C:\\a\\b.txt"), "C:\\a\\b.txt");
#else
    EXPECT_EQ(HostPath("/tmp/a\\b.txt"), "/tmp/a/b.txt");
#endif
}

#ifdef _WIN32
// The folder must be non-empty, must not end with a backslash, and must hold this test program.
TEST(ModuleDirectory, IsTheFolderOfThisProgram) {
    const std::string directory = ModuleDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '\\');
    EXPECT_TRUE(std::filesystem::exists(JoinPath(directory, "setup_support_test.exe")));
}
#endif

}  // namespace
