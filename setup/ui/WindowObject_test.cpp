#include "WindowObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "Exceptions.h"

namespace {

constexpr char kClass[] = "WindowObjectTest";
constexpr unsigned kThrow = 1111;

class TestWindow : public WindowObject {
public:
    explicit TestWindow(bool accept = true) : accept_(accept) {}
    bool Create() {
        return CreateWindowExA(0, kClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), this) != nullptr;
    }
    std::vector<unsigned> commands;
    bool destroyed = false;

protected:
    bool OnCreate() override { return accept_; }
    void OnDestroy() override {
        WindowObject::OnDestroy();
        destroyed = true;
        PostQuitMessage(7);
    }
    void OnCommand(unsigned command) override {
        if (command == kThrow) throw FileException("thrown.txt", FileException::kDiskFull);
        commands.push_back(command);
    }

private:
    bool accept_;
};

class WindowObjectTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowObject::WindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        RegisterWindowClass(windowClass);
    }
};

TEST_F(WindowObjectTest, CommandsArriveAsWmCommandOrAsMessagesFromWmUserUp) {
    TestWindow window;
    ASSERT_TRUE(window.Create());
    SendMessageA(window.Window(), WM_COMMAND, MAKEWPARAM(1042, 5), 0);
    SendMessageA(window.Window(), 1028, 3, 4);
    SendMessageA(window.Window(), WM_USER, 0, 0);
    SendMessageA(window.Window(), WM_USER - 1, 0, 0);  // not a command
    EXPECT_EQ(window.commands, (std::vector<unsigned>{1042, 1028, WM_USER}));
}

TEST_F(WindowObjectTest, ARefusedCreationMakesNoWindow) {
    TestWindow window(false);
    EXPECT_FALSE(window.Create());
    EXPECT_EQ(window.Window(), nullptr);
}

TEST_F(WindowObjectTest, TheLoopEndsWithTheQuitCodeAndTheObjectDestroysItsWindow) {
    HWND handle = nullptr;
    {
        TestWindow window;
        ASSERT_TRUE(window.Create());
        handle = window.Window();
        PostMessageA(handle, WM_CLOSE, 0, 0);
        EXPECT_EQ(RunMessageLoop(), 7);
        EXPECT_TRUE(window.destroyed);
        EXPECT_EQ(window.Window(), nullptr);

        ASSERT_TRUE(window.Create());
        handle = window.Window();
    }
    EXPECT_FALSE(IsWindow(handle)) << "the object's end destroys a window still there";
}

TEST_F(WindowObjectTest, AnExceptionInAHandlerEndsTheLoopAndIsThrownFromIt) {
    TestWindow window;
    ASSERT_TRUE(window.Create());
    PostMessageA(window.Window(), kThrow, 0, 0);
    PostMessageA(window.Window(), 1030, 0, 0);
    try {
        RunMessageLoop();
        FAIL() << "the loop did not throw";
    } catch (const FileException& e) {
        EXPECT_EQ(e.FileName(), "thrown.txt");
        EXPECT_EQ(e.Code(), FileException::kDiskFull);
    }
    EXPECT_NO_THROW(RethrowWindowException()) << "thrown once";
}

}  // namespace
