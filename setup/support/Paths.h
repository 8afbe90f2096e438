#pragma once
// Path utilities of the installer.  Installer paths are Windows paths: the
// separator is a backslash and a drive or share starts them.

#include <string>
#include <string_view>

// A path split at its last backslash.
struct SplitPathResult {
    std::string directory;  // text before the last backslash; "" when there is none
    std::string file;       // text after it; the whole path when there is none
};
SplitPathResult SplitPath(std::string_view path);

// directory, a backslash when the directory is not empty and does not end
// with one, then name.  ("", "a.txt") gives "a.txt"; ("C:\\", "a") gives "C:\\a".
std::string JoinPath(std::string_view directory, std::string_view name);

// The folder of a program file: everything from the last backslash removed,
// so "C:\\setup.exe" gives "C:" and "C:\\Tools\\setup.exe" gives "C:\\Tools".
// A name without a backslash has no folder and gives "".
std::string ModuleDirectoryOf(std::string_view programFile);

// The folder of the running program (see ModuleDirectoryOf), in one
// process-wide buffer of 260 characters that each call overwrites.  Throws
// WinException when the system cannot name the program or the name does not
// fit the buffer (a cut name would give a wrong folder).  Windows only.
#ifdef _WIN32
const char* ModuleDirectory();
#endif

// The name under which the host's C library opens an installer path.  On
// Windows the path itself; elsewhere (the native tools and tests) each
// backslash becomes a slash, so "/tmp/x\\setup.log" is the file setup.log in
// /tmp/x, as the same text names it on Windows.
std::string HostPath(std::string_view path);
