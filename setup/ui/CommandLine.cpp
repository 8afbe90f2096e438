/*
 * Turns setup.exe's argument list into CommandLineOptions and writes them into the setup's
 * variables as SourceDir and Imitation.
 */
#include "CommandLine.h"

#include <cctype>

#include "SetupContext.h"

namespace {

// Only two-character arguments match. The first character must equal the name's exactly, so "/i"
// fails, and the second is lowercased before comparison, so "-I" matches "-i". The name's second
// character must therefore be lowercase.
bool SameSwitch(const std::string& argument, const char* name) {
    if (argument.size() != 2) return false;
    return argument[0] == name[0] &&
           std::tolower(static_cast<unsigned char>(argument[1])) == static_cast<unsigned char>(name[1]);
}

}  // namespace

CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (SameSwitch(argument, "-i")) {
            options.imitation = true;
        } else if (SameSwitch(argument, "-d")) {
            // The increment consumes the folder argument so it is not read as a switch. A "-d" in
            // last position pushes i past the end, which ends the loop.
            if (++i < arguments.size()) options.sourceDir = arguments[i];
        }
        // "-s" and anything else: nothing to do.
    }
    return options;
}

void ApplyCommandLine(SetupContext& context, const std::string& programFolder, const CommandLineOptions& options) {
    // The program folder is set first so that a -d folder, applied after it, wins.
    context.SetVariable("SourceDir", programFolder);
    if (options.imitation) context.SetVariable("Imitation", "Y");
    if (options.sourceDir) context.SetVariable("SourceDir", *options.sourceDir);
}
