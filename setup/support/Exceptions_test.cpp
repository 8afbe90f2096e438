/*
 * Checks the text of every FileException code and the fallback for others, that a FileException
 * keeps its own copy of the name, and that WinException keeps the message pointer and takes the
 * code given or, on Windows, the thread's last error.
 */
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Codes 7, 9 and -1 check the fallback, and each case also checks that Text agrees with CodeText.
TEST(FileException, EveryCodeHasItsText) {
    const struct {
        std::int32_t code;
        const char* text;
    } cases[] = {
        {0, "No error occurred"},
        {1, "File not found"},
        {2, "Can not open file"},
        {3, "There was an error in read operation"},
        {4, "There was an error trying to set the file pointer"},
        {5, "The disk is full"},
        {6, "The end of file was reached"},
        {7, "Unknown error"},
        {9, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(FileException::CodeText(c.code), c.text);
        EXPECT_STREQ(FileException("x", c.code).Text(), c.text);
    }
}

// Changing the caller's string after construction shows the exception holds its own copy of the
// name.
TEST(FileException, KeepsItsOwnCopyOfTheName) {
    std::string name = "C:\\Tools\\setup.log";
    const FileException error(name, FileException::kDiskFull);
    name.assign("overwritten");
    EXPECT_EQ(error.FileName(), "C:\\Tools\\setup.log");
    EXPECT_EQ(error.Code(), 5);
}

TEST(WinException, PointsAtTheConstantText) {
    static const char kText[] = "Couldn't initialize COM";
    const WinException error(kText, 87);
    // The same pointer comes back, not a copy of the text.
    EXPECT_EQ(error.Message(), kText);
    EXPECT_EQ(error.Code(), 87u);
}

#ifdef _WIN32
// The error is set just before construction, so the one-argument constructor must pick up exactly
// that value.
TEST(WinException, TakesTheThreadsLastError) {
    SetLastError(ERROR_ACCESS_DENIED);
    const WinException error("RegisterClassEx");
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_STREQ(error.Message(), "RegisterClassEx");
}
#endif

}  // namespace
