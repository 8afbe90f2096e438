#pragma once
// uninstall.exe's command line.
//
// A user or a script runs it with no arguments (the question first) or with
// /s (silent: no window, no question; -s and /S do the same).  Anything else
// is ignored, so a registration that adds arguments still removes.
//
// The program cannot delete its own file while it runs, so it hands the
// work to a copy of itself in the temporary folder, started as
//   "<copy>" /helper "<original program>" <process> <pipe> [/s]
// where <process> and <pipe> are the decimal values of two handles the copy
// inherits: the original process, whose end the copy waits for before it
// deletes the original's file, and the pipe the copy writes the exit code
// into, for the original to return.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UninstallArgs {
    bool silent = false;
    // The helper copy's part; `original` is empty for the original itself.
    std::string original;          // the uninstaller this copy works for
    std::uint64_t originalProcess = 0;  // inherited handle of its process
    std::uint64_t resultPipe = 0;       // inherited write end of the result pipe

    bool IsHelper() const { return !original.empty(); }
};

// The words of a command line: split at blanks and tabs outside double
// quotes, the quotes themselves dropped.  (No backslash escapes: the paths
// passed here never end in a backslash.)
std::vector<std::string> CommandLineWords(std::string_view commandLine);

// The arguments of a whole command line as the system gives it, the
// program's own name first.  A /helper switch without its three values
// leaves the arguments those of an original.
UninstallArgs ParseUninstallArgs(std::string_view commandLine);

// The command line that starts `copy` as the helper of `args`.
std::string HelperCommandLine(const std::string& copy, const UninstallArgs& args);
