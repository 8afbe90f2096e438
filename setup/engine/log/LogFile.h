#pragma once
// Reading an installation log back: the uninstaller's input, and the tests'
// way to see what the installer wrote.

#include <string>
#include <string_view>
#include <vector>

struct LogSection {
    std::string name;                // header text without the brackets: "APPFILES"
    std::vector<std::string> lines;  // in file order, empty lines included
};

// Every byte replaced by its complement (255 minus the byte): the log's
// encoding, which is its own inverse.
std::string ComplementBytes(std::string_view bytes);

// True when `bytes` are an encoded log: a plain log starts with "[", so any
// other first byte means encoded.  An empty text is not encoded.
bool IsEncodedLog(std::string_view bytes);

// The plain text of a log: encoded bytes complemented, plain ones as given.
std::string DecodeLog(std::string_view bytes);

// The sections of a log's bytes (plain or encoded), in file order.  Lines end
// with CR LF; a CR or LF not part of such a pair stays in its line (a line
// written with LF CR inside reads back as two lines, the second starting with
// CR).  A line that starts with "[" and ends with "]" is a header; lines
// before the first header belong to no section and are dropped; a last line
// without CR LF is kept.  Empty lines are kept, since COMMON lines count by
// position; a reader that follows the script rules skips them.
std::vector<LogSection> ParseLog(std::string_view bytes);

// The text up to and with its last CR LF.  A last line without one was cut
// short (a write that stopped half-way) and may name half a path: readers
// that act on the items leave it out.
std::string_view CompleteLines(std::string_view text);

// True when the line holds nothing but white space.
bool IsBlankLine(std::string_view line);

// The first section named `name`, or null.
const LogSection* FindSection(const std::vector<LogSection>& sections, std::string_view name);

// The whole file at `path` (an installer path, see HostPath), as bytes.
// Throws FileException(path, 2) when it cannot be opened and
// FileException(path, 3) when reading fails.
std::string ReadLogBytes(const std::string& path);

// ParseLog of the file at `path`; throws as ReadLogBytes.
std::vector<LogSection> ReadLogFile(const std::string& path);
