#pragma once
// How the installer starts other programs at its edges: the earlier
// installation's uninstaller (from the reinstall question) and the
// installed application (from the finish page).  Plain text rules; the
// Win32 calls that carry them out live with their windows.

#include <optional>
#include <string>

// A command line and the folder to start it in ("" for the installer's own
// current directory).
struct ProcessLaunch {
    std::string commandLine;
    std::string workingDirectory;
};

// The uninstaller's start from the UninstallString value.  A value in
// double quotes ("C:\App\uninstall.exe", possibly followed by arguments)
// is the command line as it stands, and the quoted path's folder is the
// working directory.  A value without quotes is used as it stands too,
// with the folder before its last backslash.  None for an empty value.
std::optional<ProcessLaunch> UninstallLaunch(const std::string& uninstallString);

// How the application chosen on the finish page starts.
struct ApplicationLaunch {
    // The path contains ".exe" (lower case, anywhere): start it as a process
    // with the path as the whole command line.  Otherwise open it with its
    // associated program.
    bool asProcess;
    std::string directory;  // everything before the last backslash, or ""
};

ApplicationLaunch PlanApplicationLaunch(const std::string& path);
