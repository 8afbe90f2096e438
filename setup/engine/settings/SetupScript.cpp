/*
 * Implements the INI-style reader declared in SetupScript.h by scanning the raw text again on each
 * query. ForEachLine finds the section header, then hands each non-blank, CR LF-terminated line to
 * a visitor. It stops when the visitor returns false or a line starting with "[" ends the section.
 * ReadString, LineCount and ReadLine are small visitors over it, and ReadBool builds on
 * ReadString. ApplyScriptEscapes rewrites the "<br>" and "<tab>" markers in every value and line
 * handed back.
 */
#include "SetupScript.h"


#include "Exceptions.h"
#include "StreamFile.h"

namespace {

const char kLineEnd[] = "\r\n";

// An empty range is blank. Only the six ASCII white-space bytes count, so any other byte,
// including those above 127, makes the line non-blank.
bool IsBlank(const std::string& text, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        switch (text[i]) {
        case ' ': case '\t': case '\n': case '\r': case '\v': case '\f': break;
        default: return false;
        }
    }
    return true;
}

// Folds only A-Z, so other bytes must match exactly. The final check needs both strings to end
// together, so "yess" against "yes" fails even though every compared byte matched.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

// Scans left to right and consumes each whole marker before testing the next position. "<br<tab"
// holds no complete marker, so it is copied byte by byte.
std::string ApplyScriptEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 4, "<br>") == 0) {
            out += "\n\r";
            i += 4;
        } else if (text.compare(i, 5, "<tab>") == 0) {
            out += '\t';
            i += 5;
        } else {
            out += text[i++];
        }
    }
    return out;
}

SetupScript SetupScript::FromFile(const std::string& path, const std::string& reportedName) {
    // A file that opens but cannot be read (a folder, on some systems) is
    // as unusable as one that does not open.
    std::string text;
    if (ReadWholeFile(path, text) != FileException::kNoError)
        throw FileException(reportedName, FileException::kCannotOpen);
    return SetupScript(std::move(text));
}

SetupScript SetupScript::FromText(std::string text) {
    return SetupScript(std::move(text));
}

template <typename Visit>
bool SetupScript::ForEachLine(const std::string& section, Visit visit) const {
    // Exact substring search over the whole text: a "[S]" inside another section's value matches,
    // and the first occurrence wins over a later real header.
    const std::string header = "[" + section + "]";
    std::size_t at = text_.find(header);
    if (at == std::string::npos) return false;
    // The section's lines start after the line that holds the header.
    std::size_t end = text_.find(kLineEnd, at + header.size());
    // A header with no CR LF after it yields a section that exists but has no lines, so the
    // visitor is never called and the result is true.
    if (end == std::string::npos) return true;
    std::size_t begin = end + 2;
    // Only CR LF ends a line: text after the last CR LF is never a line.
    while ((end = text_.find(kLineEnd, begin)) != std::string::npos) {
        // The end > begin test keeps an empty line from reading text_[begin], which would be the
        // CR of its terminator. Only "[" in the first column ends the section, so " [T]" is an
        // ordinary line.
        if (end > begin && text_[begin] == '[') break;
        // Blank lines are dropped before the visitor runs, so ReadLine indexes and LineCount
        // totals both ignore them.
        if (!IsBlank(text_, begin, end) && !visit(begin, end)) break;
        begin = end + 2;
    }
    return true;
}

std::string SetupScript::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
    std::string value = defaultValue;
    ForEachLine(section, [&](std::size_t begin, std::size_t end) {
        std::size_t eq = text_.find('=', begin);
        // Skips a line with no "=" inside it: npos, or an "=" found on a later line. Also skips a
        // line whose text before "=" is not exactly the key. For example, key "k" against "k =v"
        // fails on length.
        if (eq >= end || eq - begin != key.size() || text_.compare(begin, key.size(), key) != 0) {
            return true;
        }
        // Returning false stops the walk, so the first of duplicate keys wins.
        value = ApplyScriptEscapes(text_.substr(eq + 1, end - eq - 1));
        return false;
    });
    return value;
}

bool SetupScript::ReadBool(const std::string& section, const std::string& key,
                           bool defaultValue) const {
    const std::string value = ReadString(section, key, "");
    if (value.empty()) return defaultValue;
    // The empty case has already returned, so value[0] exists. "10" and "1abc" are true by their
    // first character alone.
    return EqualsIgnoringCase(value, "yes") || EqualsIgnoringCase(value, "true") || value[0] == '1';
}

int SetupScript::LineCount(const std::string& section) const {
    int count = 0;
    ForEachLine(section, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

bool SetupScript::ReadLine(const std::string& section, int index, std::string& line) const {
    // Cleared first, so every false return leaves line empty.
    line.clear();
    if (index < 0) return false;
    bool found = false;
    int i = 0;
    ForEachLine(section, [&](std::size_t begin, std::size_t end) {
        // i counts only the lines ForEachLine passes, which are the non-blank ones.
        if (i++ != index) return true;
        line = ApplyScriptEscapes(text_.substr(begin, end - begin));
        found = true;
        return false;
    });
    return found;
}
