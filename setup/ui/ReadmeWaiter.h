#pragma once
// Waits on a thread of its own for the readme viewer to close, then tells
// the main window to start the application (CmdRunApplication), so the
// user reads the readme before the application covers it.

#include <windows.h>

#include "Thread.h"

class ReadmeWaiter : public thread::Thread {
public:
    // Takes over `viewer` (may be null: a viewer the shell did not report,
    // which counts as already closed).  Throws thread::Thread::Error when no
    // thread can be made; the handle is then closed.
    ReadmeWaiter(HWND mainWindow, HANDLE viewer);
    // Stops waiting, waits for the thread to end and closes the handles, so
    // the thread never outlives the object it reads.  Nothing is posted
    // after a stop.
    ~ReadmeWaiter() override;

protected:
    void Run() override;

private:
    HWND mainWindow_;
    HANDLE viewer_;
    HANDLE stop_;  // set by the destructor
};
