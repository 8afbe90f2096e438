#pragma once
// setuppack: builds a setup's archive, setup.zip, from the file records of
// its Setup.ini and a staging folder that holds the files under the names
// the records give as their source.

#include <iosfwd>
#include <string>
#include <vector>

namespace setuppack {

// Exit statuses.
inline constexpr int kExitPacked = 0;   // written (with warnings, unless --strict)
inline constexpr int kExitFailed = 1;   // not written, or warnings with --strict
inline constexpr int kExitUsage = 64;   // bad command line

struct PackResult {
    int entries = 0;                    // entries written
    std::vector<std::string> warnings;  // one sentence each, in record order
};

// Packs every source named by the records of APPLICATION_FILES, SHARED_FILES
// and SYSTEM_FILES of the script at `scriptPath`, in record order, once per
// name (names compared as the installer does, letter case aside).  An entry
// is named exactly as the record's second field says ("&comma;" read as a
// comma), holds the file of that name in `stagingFolder` (a backslash in the
// name is a folder separator there), deflated, with the file's last-write
// time as local DOS date and time.  Records the installer would skip, or
// whose source is not in the staging folder, give a warning and no entry.
// The same script and files give the same bytes.  Throws FileException when
// the script cannot be read or the archive cannot be written.
PackResult PackSetup(const std::string& scriptPath, const std::string& stagingFolder, const std::string& outputPath);

// The command line: setuppack [--strict] SCRIPT STAGING OUTPUT.  Warnings go
// to `err`, a summary line to `out`.
int RunPacker(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace setuppack
