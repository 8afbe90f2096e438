#include "ReadmeWaiter.h"

#include "SetupCommand.h"

ReadmeWaiter::ReadmeWaiter(HWND mainWindow, HANDLE viewer) try
    : thread::Thread(), mainWindow_(mainWindow), viewer_(viewer), stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
} catch (...) {
    if (viewer) CloseHandle(viewer);
}

ReadmeWaiter::~ReadmeWaiter() {
    if (stop_) SetEvent(stop_);
    Join();
    if (viewer_) CloseHandle(viewer_);
    if (stop_) CloseHandle(stop_);
}

void ReadmeWaiter::Run() {
    if (viewer_) {
        if (stop_) {
            const HANDLE handles[] = {viewer_, stop_};
            if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return;
        } else {
            WaitForSingleObject(viewer_, INFINITE);
        }
    }
    PostMessageA(mainWindow_, WM_COMMAND, CmdRunApplication, 0);
}
