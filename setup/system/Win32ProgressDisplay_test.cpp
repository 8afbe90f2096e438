// The progress display against real progress bars and a static text in a
// window of the test, driven from another thread as the installation
// worker drives the process page.
#include "Win32ProgressDisplay.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>

#include "GuiDriver.h"

namespace {

struct BarState {
    int low = -1, high = -1, position = -1;
};

BarState ReadBar(HWND bar) {
    PBRANGE range{};
    SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    BarState state;
    state.low = range.iLow;
    state.high = range.iHigh;
    state.position = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
    return state;
}

// A window with the process page's three controls, owned by the test's
// thread.
class ProgressWindow {
public:
    ProgressWindow() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        window_ = CreateWindowExA(0, "STATIC", "Progress", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        overall_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, window_, nullptr,
                                   nullptr, nullptr);
        section_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 40, 300, 20, window_, nullptr,
                                   nullptr, nullptr);
        status_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 70, 300, 20, window_, nullptr, nullptr,
                                  nullptr);
    }
    ~ProgressWindow() { DestroyWindow(window_); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    bool Created() const { return window_ && overall_ && section_ && status_; }
    HWND overall_ = nullptr, section_ = nullptr, status_ = nullptr;

    // Runs `work` on a thread of its own while this thread handles the
    // messages it sends; false when it did not end within the deadline.
    bool RunFromAnotherThread(const std::function<void()>& work) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        const bool ended = guidriver::WaitUntil([&] {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            return done.load();
        });
        if (!ended) {
            // Keep pumping until the worker can finish, so the thread can be joined.
            while (!done) {
                MSG message;
                while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
                Sleep(10);
            }
        }
        worker.join();
        return ended;
    }

private:
    HWND window_ = nullptr;
};

TEST(Win32ProgressDisplay, EachCallHasReachedItsControlWhenItReturns) {
    if (!guidriver::HaveDisplay()) GTEST_SKIP() << "no X display for Wine (DISPLAY is not set); run under xvfb-run";
    ProgressWindow window;
    ASSERT_TRUE(window.Created());
    Win32ProgressDisplay display(window.overall_, window.section_, window.status_);

    // Read right after each call, on the worker's side: a call that only
    // posted its message would show the old state.
    BarState overall, section, afterSteps, advanced, sectionReranged;
    int reported = -1;
    std::string status, cleared;
    ASSERT_TRUE(window.RunFromAnotherThread([&] {
        display.SetRange(ProgressBar::Overall, 12);
        display.SetStep(ProgressBar::Overall, 1);
        display.SetStatus("Create registry keys");
        status = guidriver::Text(window.status_);
        display.Step(ProgressBar::Overall);
        display.Step(ProgressBar::Overall);
        overall = ReadBar(window.overall_);

        display.SetRange(ProgressBar::Section, 40000);
        display.SetStep(ProgressBar::Section, 16384);
        display.Step(ProgressBar::Section);
        section = ReadBar(window.section_);
        display.Step(ProgressBar::Section);
        afterSteps = ReadBar(window.section_);

        display.Advance(ProgressBar::Section, 1000);
        advanced = ReadBar(window.section_);
        reported = display.Position(ProgressBar::Section);

        display.SetRange(ProgressBar::Section, 5);
        sectionReranged = ReadBar(window.section_);
        display.SetStatus("");
        cleared = guidriver::Text(window.status_);
    }));
    EXPECT_EQ(status, "Create registry keys");
    EXPECT_EQ(cleared, "");
    EXPECT_EQ(overall.low, 0);
    EXPECT_EQ(overall.high, 12);
    EXPECT_EQ(overall.position, 2);
    EXPECT_EQ(section.high, 40000);
    EXPECT_EQ(section.position, 16384);
    EXPECT_EQ(afterSteps.position, 32768);
    EXPECT_EQ(advanced.position, 33768);
    EXPECT_EQ(reported, 33768);
    EXPECT_EQ(sectionReranged.high, 5);
    EXPECT_EQ(ReadBar(window.overall_).position, 2) << "the other bar is left alone";
}

TEST(Win32ProgressDisplay, CountsBeyondTheBarsRangeAreHeldAtItsEnd) {
    if (!guidriver::HaveDisplay()) GTEST_SKIP() << "no X display for Wine (DISPLAY is not set); run under xvfb-run";
    ProgressWindow window;
    ASSERT_TRUE(window.Created());
    Win32ProgressDisplay display(window.overall_, window.section_, window.status_);
    display.SetRange(ProgressBar::Section, 0xFFFFFFFFu);
    display.SetStep(ProgressBar::Section, 0x80000000u);
    display.Step(ProgressBar::Section);
    const BarState state = ReadBar(window.section_);
    EXPECT_EQ(state.low, 0);
    EXPECT_EQ(state.high, INT_MAX);
    EXPECT_EQ(state.position, INT_MAX);
}

}  // namespace
