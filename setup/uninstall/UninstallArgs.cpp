/*
 * Turns uninstall.exe's command line into UninstallArgs and back. CommandLineWords splits the line
 * into words. ParseUninstallArgs reads the switches from the words after the program's name.
 * HelperCommandLine writes the line that ParseUninstallArgs later reads back in the helper copy.
 */
#include "UninstallArgs.h"

#include <cctype>

namespace {

bool IsSilentSwitch(const std::string& word) {
    // Exactly two characters, so only "/s", "-s", "/S" and "-S" count; "/silent" does not.
    return word.size() == 2 && (word[0] == '/' || word[0] == '-') && (word[1] == 's' || word[1] == 'S');
}

// A handle value: decimal digits only, not 0.
bool ReadHandle(const std::string& word, std::uint64_t* value) {
    // At most 19 digits, so the loop cannot overflow: 9999999999999999999 still fits below the
    // 64-bit maximum of 18446744073709551615.
    if (word.empty() || word.size() > 19) return false;
    std::uint64_t number = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    *value = number;
    // The value is stored even for "0", but the word is refused then.
    return number != 0;
}

}  // namespace

std::vector<std::string> CommandLineWords(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : commandLine) {
        // A quote toggles quoting and is dropped, but it still marks a word, so "" alone gives an
        // empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to push it.
    if (inWord) words.push_back(word);
    return words;
}

UninstallArgs ParseUninstallArgs(std::string_view commandLine) {
    const std::vector<std::string> words = CommandLineWords(commandLine);
    UninstallArgs args;
    // Starts at 1 because words[0] is the program's name, so a program named "/s" is not silent.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (IsSilentSwitch(words[i])) {
            args.silent = true;
        } else if (words[i] == "/helper" && i + 3 < words.size()) {
            // Read into a separate object so that a half-valid switch leaves args an original's.
            UninstallArgs helper;
            if (!words[i + 1].empty() && ReadHandle(words[i + 2], &helper.originalProcess) &&
                ReadHandle(words[i + 3], &helper.resultPipe)) {
                args.original = words[i + 1];
                args.originalProcess = helper.originalProcess;
                args.resultPipe = helper.resultPipe;
                // Skips the three values so they are not read as switches; when the values are
                // refused, the loop goes on with the next word.
                i += 3;
            }
        }
    }
    return args;
}

std::string HelperCommandLine(const std::string& copy, const UninstallArgs& args) {
    // Both paths are quoted so their blanks survive CommandLineWords, and the handles go as
    // decimal digits, as ReadHandle requires.
    std::string line = "\"" + copy + "\" /helper \"" + args.original + "\" " + std::to_string(args.originalProcess) +
                       " " + std::to_string(args.resultPipe);
    if (args.silent) line += " /s";
    return line;
}
