#pragma once
// The reader of the installer's INI-style text files: Setup.ini and the
// language files.  The whole file is held as one byte string and every query
// walks its section again from the header; the files are small and read once.
//
// The format, as the stored setup files are written:
// - Lines end with CR LF, found by searching for those two bytes.  A file
//   whose lines end with LF alone therefore has no lines after a header.
// - A section starts at the first occurrence of "[" + name + "]" anywhere in
//   the text (exact, case-sensitive).  Its lines are those after the line that
//   holds the header, up to the first line whose first character is "[".
// - Blank lines (empty or only white space) are skipped and not counted.  A
//   last line without CR LF is never seen: it counts as blank.
// - A key line contains "=": the key is everything before the first "="
//   (untrimmed, so "Name =" has the key "Name "), the value everything after.
// - Escapes in every line and value read: "<br>" becomes LF then CR (in that
//   order), "<tab>" becomes TAB.
// There is no comment syntax.

#include <string>

class SetupScript {
public:
    // Reads the whole file at `path` as raw bytes.  Throws
    // FileException(reportedName, 2) when it cannot be opened; reportedName
    // is the name the user should see ("Setup.ini", not the full path).
    static SetupScript FromFile(const std::string& path, const std::string& reportedName);
    // A script over the given text, as if it had been read from a file.
    static SetupScript FromText(std::string text);

    // The value of the first key line in `section` whose key equals `key`,
    // escapes applied; `defaultValue` when the section or the key is missing.
    // A key present with an empty value gives "", not the default.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // The direct boolean reading: an empty or missing value gives
    // `defaultValue`; "yes" or "true" in any letter case, or a value whose
    // first character is "1", gives true; anything else false.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Number of non-blank lines of `section`; 0 when it is missing.
    int LineCount(const std::string& section) const;

    // The non-blank line number `index` (from 0) of `section`, escapes
    // applied.  False and "" when there is no such line.
    bool ReadLine(const std::string& section, int index, std::string& line) const;

    const std::string& Text() const { return text_; }

private:
    explicit SetupScript(std::string text) : text_(std::move(text)) {}

    // Calls visit(begin, end) with the byte range of each non-blank line of
    // the section (CR LF excluded), in order, until it returns false.
    // Returns false when the section is missing.
    template <typename Visit>
    bool ForEachLine(const std::string& section, Visit visit) const;

    std::string text_;
};

// Replaces every "<br>" by LF CR and every "<tab>" by TAB.
std::string ApplyScriptEscapes(const std::string& text);
