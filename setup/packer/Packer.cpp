/*
 * Builds a setup archive from a setup script. PackSetup reads the script and walks the file
 * records of three sections in order. For each record it checks the source against the staging
 * folder and adds the file once to a ZipWriter, then writes the finished archive in one piece.
 * RunPacker wraps this in a CLI11 command line, prints the warnings and a summary, and maps
 * outcomes to the exit statuses from Packer.h. Problems with single records become warnings; only
 * an unreadable script or an unwritable archive stops the run, as a FileException.
 */
#include "Packer.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <set>

#include "Exceptions.h"
#include "Paths.h"
#include "SetupScript.h"
#include "StreamFile.h"
#include "Text.h"
#include "ZipWriter.h"

namespace setuppack {
namespace {

// Walked in this order, so entries and warnings follow section order first and record order within
// a section.
const char* const kFileSections[] = {"APPLICATION_FILES", "SHARED_FILES", "SYSTEM_FILES"};

// ASCII-only lowering for the duplicate check, so "App.EXE" and "app.exe" count as one source.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The file's last-write time as local DOS date and time; false when it
// cannot be read.
bool DosTimeOf(const std::string& hostPath, std::uint16_t* dosDate, std::uint16_t* dosTime) {
    // Takes the modification time from stat and converts it with each platform's reentrant
    // local-time call, so the entry keeps local wall-clock time.
    struct stat info {};
    if (stat(hostPath.c_str(), &info) != 0) return false;
    const std::time_t seconds = info.st_mtime;
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0) return false;
#else
    if (!localtime_r(&seconds, &local)) return false;
#endif
    ToDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  dosDate, dosTime);
    return true;
}

}  // namespace

PackResult PackSetup(const std::string& scriptPath, const std::string& stagingFolder, const std::string& outputPath) {
    // The script is opened through HostPath, but errors report scriptPath as the caller gave it.
    const SetupScript script = SetupScript::FromFile(HostPath(scriptPath), scriptPath);
    PackResult result;
    ZipWriter zip;
    std::set<std::string> packed;
    for (const char* section : kFileSections) {
        // Indexes cover non-blank lines only, so "record N" in a warning means the N-th non-blank
        // line of the section, counted from 1.
        const int count = script.LineCount(section);
        for (int i = 0; i < count; ++i) {
            std::string record;
            script.ReadLine(section, i, record);
            const std::string where = std::string(section) + " record " + std::to_string(i + 1);
            const std::vector<std::string> fields = SplitFields(record);
            // Records with fewer than three fields get a warning and no entry; for example,
            // "4,Missing.dll" has two.
            if (fields.size() < 3) {
                result.warnings.push_back(where + " has fewer than three fields; the installer skips it");
                continue;
            }
            // The second field is the source name, with "&comma;" turned back into a comma, so
            // "a&comma;b.txt" names a,b.txt.
            const std::string source = UnescapeCommas(fields[1]);
            // Only a warning: the record is still packed.
            if (source.find('%') != std::string::npos)
                result.warnings.push_back(where + ": the source \"" + source +
                                          "\" holds a percent sign, which the installer may expand as a variable");
            // insert().second is false for a name already seen, letter case aside, so a repeated
            // source is skipped without a warning.
            if (!packed.insert(Lower(source)).second) continue;
            const std::string file = HostPath(JoinPath(stagingFolder, source));
            std::string bytes;
            std::uint16_t dosDate = 0, dosTime = 0;
            // The source must be non-empty, a regular file (a folder fails here), fully readable
            // and have a readable time. Any of these failing gives the same warning.
            if (source.empty() || !std::filesystem::is_regular_file(std::filesystem::u8path(file)) ||
                ReadWholeFile(file, bytes) != FileException::kNoError || !DosTimeOf(file, &dosDate, &dosTime)) {
                result.warnings.push_back(where + ": \"" + source + "\" is not a file in " + stagingFolder +
                                          "; the installer will skip the record");
                // Dropping the name again means a later record with the same source is checked and
                // warned about again, not silently skipped as a duplicate.
                packed.erase(Lower(source));
                continue;
            }
            // The entry is named by the record's own spelling, not the lowered key or the host
            // path.
            zip.Add(source, bytes, dosDate, dosTime);
            ++result.entries;
        }
    }
    // The archive is completed in memory before the output is opened, so an unreadable script
    // never creates an output file.
    const std::string archive = zip.Finish();
    std::FILE* out = std::fopen(HostPath(outputPath).c_str(), "wb");
    if (!out) throw FileException(outputPath, FileException::kCannotOpen);
    const bool complete = std::fwrite(archive.data(), 1, archive.size(), out) == archive.size();
    // fclose runs even after a short write so the handle is released. Either failure is reported
    // as kDiskFull.
    if (std::fclose(out) != 0 || !complete) throw FileException(outputPath, FileException::kDiskFull);
    return result;
}

int RunPacker(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"setuppack: builds setup.zip from the file records of Setup.ini and a staging folder"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    std::string script, staging, output;
    bool strict = false;
    app.add_option("script", script, "The setup script, Setup.ini")->required();
    app.add_option("staging", staging, "The folder holding the files under their source names")->required();
    app.add_option("output", output, "The archive to write, usually setup.zip beside Setup.ini")->required();
    app.add_flag("--strict", strict, "Fail when any record gives a warning");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the help or the error. A help request yields 0 and maps to kExitPacked; any
        // other parse error maps to kExitUsage.
        const int status = app.exit(e, out, err);
        return status == 0 ? kExitPacked : kExitUsage;
    }
    try {
        const PackResult result = PackSetup(script, staging, output);
        for (const std::string& warning : result.warnings) err << "warning: " << warning << "\n";
        out << output << ": " << result.entries << " entries, " << result.warnings.size() << " warnings\n";
        // --strict turns any warning into kExitFailed even though the archive has already been
        // written.
        return strict && !result.warnings.empty() ? kExitFailed : kExitPacked;
    } catch (const FileException& e) {
        // File errors quote the file name as it was passed in, not the host path.
        err << "setuppack: " << e.Text() << ": \"" << e.FileName() << "\"\n";
    } catch (const std::exception& e) {
        err << "setuppack: " << e.what() << "\n";
    }
    return kExitFailed;
}

}  // namespace setuppack
