#pragma once
// setup.exe's command line:
//   -i        imitation run: the wizard runs, nothing is installed or opened
//   -s        accepted and ignored
//   -d DIR    the source directory (SourceDir) is DIR instead of the
//             program's own folder
// Switches are compared without regard to case; anything else is ignored.

#include <optional>
#include <string>
#include <vector>

class SetupContext;

struct CommandLineOptions {
    bool imitation = false;
    // The argument after the last "-d" that has one, verbatim.
    std::optional<std::string> sourceDir;
};

// Reads the arguments after the program name.  "-d" takes the next
// argument whatever it is ("-d -i" sets the source directory to "-i"); a
// "-d" in last position does nothing.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments);

// Sets SourceDir to `programFolder` (the folder setup.exe lies in), then
// applies the options: Imitation "Y" for -i, SourceDir from -d.
void ApplyCommandLine(SetupContext& context, const std::string& programFolder, const CommandLineOptions& options);
