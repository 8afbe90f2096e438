#pragma once
// setupcheck: loads a setup folder's Setup.ini and language file exactly as
// the installer does and shows what the installer would use (variables,
// switches, pages, action records), and warns about what silently breaks a
// setup (line ends, keys with blanks, keys outside sections, missing
// language files, file records whose archive entry is missing).

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "SystemFacts.h"

namespace setupcheck {

// Exit statuses.
inline constexpr int kExitChecked = 0;  // loaded (warnings or not), --help
inline constexpr int kExitFailed = 1;   // the installer would stop with a message box
inline constexpr int kExitUsage = 64;   // bad command line

// The system the settings are loaded for, and a sentence saying which.
struct HostSystem {
    SystemFacts facts;
    std::string description;
};

// The facts of a default Windows XP installation (English, user "User")
// with the given program file: what the native build loads settings with.
SystemFacts WindowsXpFacts(const std::string& programFile);

// The running system's facts with the given program file: on Windows read
// from the system, elsewhere WindowsXpFacts.  Throws WinException when the
// Windows version cannot be read.
HostSystem RunningSystem(const std::string& programFile);

// What a setup text file does wrong in ways the installer does not report.
// `name` is the file's name as the warnings show it.  Checks: line ends
// other than CR LF, a last line without CR LF, a key with a blank at either
// end, and a key line before the first section.  Lines of the action
// sections are records, not keys, and are not checked for blanks.
std::vector<std::string> TextFileWarnings(const std::string& name, std::string_view bytes);

// Runs the tool on `argc`/`argv` (argv[0] the program name) for `system`'s
// facts, whose programFile is replaced by the setup folder's setup.exe;
// writes the report to `out` and usage errors to `err`; returns the exit
// status.  A null `system` means RunningSystem.
int RunSetupCheck(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  const HostSystem* system = nullptr);

// Windows-1252 text (the installer's) as UTF-8.
std::string AnsiToUtf8(std::string_view text);

}  // namespace setupcheck
