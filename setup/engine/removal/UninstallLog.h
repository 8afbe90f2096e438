#pragma once
// What the uninstaller reads from setup.log: the COMMON lines (the product
// name and the uninstaller's texts), the program to run first (RUNAPPS) and
// the items of the six sections it removes.
//
// The log is read by the setup script's rules: lines end with CR LF, blank
// lines (empty or white space only) are skipped, and a last line without
// its CR LF is not seen (a log cut short there may end in half a path,
// which must not name another file).  A section header is a whole line
// "[NAME]", so that a folder whose name holds a section name cannot start
// a section.  In COMMON a line beginning with CR continues the line before
// it: the installer writes a "<br>" of a text as LF CR, which the log's
// CR LF line ends split there, and the text is put together again with a
// CR LF line break.

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sections the removal walks, in the order it walks them.
enum class RemovalSection { kRegEntry, kSharedFiles, kStdFiles, kAppFiles, kAppFolders, kAppDir };
inline constexpr RemovalSection kRemovalOrder[] = {
    RemovalSection::kRegEntry, RemovalSection::kSharedFiles, RemovalSection::kStdFiles,
    RemovalSection::kAppFiles, RemovalSection::kAppFolders,  RemovalSection::kAppDir,
};
inline constexpr std::size_t kRemovalSectionCount = std::size(kRemovalOrder);

// The header name: "REGENTRY", "SHAREDFILES", ...
const char* SectionName(RemovalSection section);

struct UninstallLog {
    std::vector<std::string> common;   // COMMON lines, continuations joined
    std::vector<std::string> runApps;  // RUNAPPS lines
    // The items of each removal section, in file order (most recent first).
    std::array<std::vector<std::string>, kRemovalSectionCount> items;

    const std::vector<std::string>& Items(RemovalSection section) const {
        return items[static_cast<std::size_t>(section)];
    }
    // The number of items in the six removal sections.
    std::size_t ItemCount() const;

    // The value of the first COMMON line whose key (the text before its
    // first "=") is exactly `key`; none when there is no such line.
    std::optional<std::string> CommonValue(std::string_view key) const;
    // "Application_Name=": the product name; "" when the line is missing.
    std::string ProductName() const;
    // "BeforeUninstall=" in RUNAPPS: the command record of the program to
    // run before the removal; none when there is none or it is empty.
    std::optional<std::string> BeforeUninstall() const;
};

// The log in `bytes`, plain or encoded (the first byte tells, as the
// installer writes it).  None when the bytes are no log: empty, or no
// section header at the start of the text.
std::optional<UninstallLog> ParseUninstallLog(std::string_view bytes);

// ParseUninstallLog of the file at `path` (an installer path).  Throws
// FileException as ReadLogBytes does when the file cannot be read.
std::optional<UninstallLog> ReadUninstallLog(const std::string& path);

// The log's bytes with one line taken out of one section: the first line
// of that section equal to `line`, with its CR LF.  Encoded bytes stay
// encoded.  Bytes without that line come back unchanged.
std::string WithoutLogLine(std::string_view bytes, RemovalSection section, std::string_view line);
