#pragma once
// A running program cannot delete its own file, so uninstall.exe hands the
// removal to a copy of itself in the temporary folder: the original starts
// the copy and waits for the exit code it reports; the copy removes, reports,
// waits for the original to end and then deletes the original's file and
// the folders that held it.  The copy's own file goes at the next restart.
//
// The two share two inherited handles (see UninstallArgs): the original
// process, and a pipe for the exit code.  When the copy ends without
// reporting, the pipe breaks and the original returns kNoResult.

#include <cstdint>
#include <optional>
#include <string>

#include "Handles.h"
#include "UninstallArgs.h"
#include "UninstallResult.h"

// The original's side.
class HelperProcess {
public:
    // Copies `program` (the running uninstaller) to a new file in the
    // temporary folder and starts it as the helper, in the temporary folder
    // as its current folder, silent or not.  None when the copy cannot be
    // made or started (a copy made is deleted again).
    static std::optional<HelperProcess> Start(const std::string& program, bool silent);

    // Waits without limit for the exit code the helper reports;
    // kNoResult when it ends without one.
    int WaitForResult();

private:
    explicit HelperProcess(win::ObjectHandle resultPipe) : resultPipe_(std::move(resultPipe)) {}
    win::ObjectHandle resultPipe_;  // read end
};

// The helper's side: the original it works for.
class OriginalProcess {
public:
    // Takes over the handles named by the arguments, and keeps them from
    // any program the helper starts.
    explicit OriginalProcess(const UninstallArgs& args);
    // Breaks the pipe when no result was reported.
    ~OriginalProcess() = default;

    // Hands `code` to the original, which returns it.  Only the first call
    // counts.
    void Report(UninstallExit code);
    // Waits at most `timeoutMs` for the original to end and to let go of
    // its program file (the system may hold the file a moment after the
    // process has ended); true when both have happened.
    bool WaitForEnd(std::uint32_t timeoutMs);

private:
    std::string program_;
    win::ObjectHandle process_;
    win::ObjectHandle resultPipe_;  // write end; empty once reported
};
