#pragma once
// COM on setup's window thread, started by the first thing there that needs
// it: a picture, the folder browser, a program or document opened through
// the shell.  Most setups show their first page without any of these, and
// starting COM loads the object libraries and makes a window of its own,
// a good part of a start.  The worker thread starts COM for itself.

namespace windowcom {

// Starts COM on the calling thread the first time; true once COM is
// started.  Called only on the window thread.
bool Need();

// Setup's run on the window thread: ends COM as the run ends, if something
// started it.
class Run {
public:
    Run() = default;
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
};

}  // namespace windowcom
