#include "LogSanity.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderKey, ResolvesAPathAsTheSystemDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Zentrik", "c:\\program files\\zentrik"},
        {"C:\\WINDOWS\\System32\\..\\", "c:\\windows"},
        {"c:/windows//system32/./", "c:\\windows\\system32"},
        {"C:\\Windows. \\", "c:\\windows"},
        {"C:\\..\\..\\Windows", "c:\\windows"},
        {"C:\\", "c:"},
        {"\\\\Server\\Share\\", "\\\\server\\share"},
        {"\\\\Server\\Share\\..\\..\\x", "\\\\server\\share\\x"},
    };
    for (const auto& [path, key] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FolderKey(path), key);
    }
}

TEST(LogSanity, OnlyAbsolutePathsAndNoSystemFolderAreTrusted) {
    ProtectedFolders protectedFolders;
    for (const char* folder : {"C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\Program Files",
                               "C:\\Program Files\\Common Files", ""})
        protectedFolders.Add(folder);
    const struct {
        const char* line;
        bool file;    // trusted as a file line
        bool folder;  // trusted as a folder line
    } cases[] = {
        {"C:\\Program Files\\Zentrik", true, true},
        {"c:\\program files\\zentrik\\data", true, true},
        {"\\\\server\\share\\Zentrik", true, true},
        {"C:\\WINDOWS\\Temp\\Zentrik", true, true},
        {"C:\\Program Files", true, false},
        {"c:\\PROGRAM FILES\\\\", true, false},
        {"C:\\Program Files\\Common Files\\", true, false},
        {"C:\\Windows", true, false},
        {"C:\\Windows\\SYSTEM32", true, false},
        {"C:\\Windows\\System32\\..", true, false},
        {"C:\\Program Files\\Zentrik\\..", true, false},
        {"C:\\Windows.", true, false},
        {"C:\\", true, false},
        {"D:\\", true, false},
        {"d:\\\\", true, false},
        {"\\\\server\\share", true, false},
        {"\\\\server\\share\\", true, false},
        {"C:", false, false},
        {"C:Zentrik", false, false},
        {"Zentrik", false, false},
        {"\\Zentrik", false, false},
        {"..\\Zentrik", false, false},
        {"C:/Program Files/Zentrik", false, false},
        {"\\\\?\\C:\\Zentrik", false, false},
        {"\\\\.\\C:\\Zentrik", false, false},
        {"\\\\server", false, false},
        {"\\\\server\\", false, false},
        {"\rC:\\Zentrik", false, false},
        {"1:\\Zentrik", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(IsSaneFileLine(c.line), c.file);
        EXPECT_EQ(IsSaneFolderLine(c.line, protectedFolders), c.folder);
    }
}

TEST(LogSanity, DriveRootsAreProtectedWithoutBeingAdded) {
    const ProtectedFolders none;
    EXPECT_FALSE(IsSaneFolderLine("E:\\", none));
    EXPECT_FALSE(IsSaneFolderLine("\\\\server\\share", none));
    EXPECT_TRUE(IsSaneFolderLine("C:\\Windows", none));
}

}  // namespace
