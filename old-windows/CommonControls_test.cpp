#include "CommonControls.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace {

// This program imports no common controls: the library comes only with the
// call, and the classes it registers can then be used.
TEST(CommonControls, LoadedByTheFirstCallOnlyAndThenUsable) {
    EXPECT_EQ(GetModuleHandleA("comctl32.dll"), nullptr) << "the test program must not import the library";
    ASSERT_TRUE(LoadCommonControls(true, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES));
    EXPECT_NE(GetModuleHandleA("comctl32.dll"), nullptr);
    for (const char* name : {PROGRESS_CLASSA, TOOLTIPS_CLASSA}) {
        SCOPED_TRACE(name);
        HWND window = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window, nullptr);
        if (window) DestroyWindow(window);
    }
    EXPECT_TRUE(LoadCommonControls(false, 0)) << "a later call finds the library loaded";
}

}  // namespace
