#include "SetupCheck.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "Exceptions.h"
#include "PageTable.h"
#include "SetupContext.h"
#include "Text.h"
#include "StreamFile.h"
#include "ZipDirectory.h"

#ifdef _WIN32
#include "SystemFactsWin32.h"
#include "WindowsVersion.h"
#endif

namespace setupcheck {

namespace {

// Keys keep the order they are written in.
using json = nlohmann::ordered_json;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// The action sections in the order the installation processes them, and
// which of them name archive entries (field 2).
const struct {
    const char* name;
    bool files;
} kActionSections[] = {
    {"APPLICATION_FOLDERS", false}, {"APPLICATION_FILES", true}, {"SHARED_FOLDERS", false},
    {"SHARED_FILES", true},         {"SYSTEM_FOLDERS", false},   {"SYSTEM_FILES", true},
    {"REGISTRY_ENTRIES", false},    {"FILE_TYPES", false},       {"SHORTCUTS", false},
    {"INI_FILES", false},
};

const char* const kPageNames[kWizardPageCount] = {
    "Language", "Welcome", "License", "Readme", "User information", "Target directory",
    "Program group", "Start", "Process", "Finish", "Final actions"};

bool IsActionSection(const std::string& name) {
    for (const auto& section : kActionSections)
        if (name == section.name) return true;
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::optional<std::string> FileBytes(const std::string& path) {
    std::string bytes;
    if (ReadWholeFile(path, bytes) != FileException::kNoError) return std::nullopt;
    return bytes;
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), ignored);
}

// The message box the installer's entry would show for what loading threw.
struct Failure {
    std::string caption;
    std::string text;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Everything the tool found, ready for either output form.
struct Report {
    std::string folder;
    std::string system;
    std::string archivePath;
    std::optional<Failure> failure;
    json variables = json::object();
    json expanded = json::object();
    json flags = json::object();
    json pages = json::object();
    json records = json::object();
    std::vector<std::string> warnings;
};

json Text(const std::string& ansi) { return AnsiToUtf8(ansi); }

json OptionalText(const std::optional<std::string>& ansi) { return ansi ? Text(*ansi) : json(nullptr); }

void Load(SetupContext& context, const std::string& folder, const std::string& archivePath, Report& report) {
    for (const auto& [name, value] : context.Variables()) {
        std::string expanded = value;
        context.ExpandVariables(expanded);
        report.variables[AnsiToUtf8(name)] = Text(value);
        report.expanded[AnsiToUtf8(name)] = Text(expanded);
    }

    const FinishFlags& finish = context.Finish();
    json beforeInstall = nullptr;
    if (const std::optional<ProgramRunner>& program = context.BeforeInstallProgram()) {
        beforeInstall = {{"path", Text(program->path)},
                         {"parameters", Text(program->parameters)},
                         {"workingDirectory", Text(program->workingDirectory)},
                         {"showCommand", program->showCommand},
                         {"noWait", program->noWait}};
    }
    report.flags = {{"ExpressSetup", context.ExpressSetup()},
                    {"Show_ViewReadme_CheckBox", finish.viewReadmeCheckBox},
                    {"Show_ViewReadme_Checked", finish.viewReadmeChecked},
                    {"Show_RunApplication_CheckBox", finish.runApplicationCheckBox},
                    {"Show_RunApplication_Checked", finish.runApplicationChecked},
                    {"BeforeInstall", beforeInstall},
                    {"AfterInstall", OptionalText(context.AfterInstallCommand())},
                    {"BeforeUninstall", OptionalText(context.BeforeUninstallCommand())}};

    json enabled = json::array();
    for (int page = 0; page < kWizardPageCount; ++page) enabled.push_back(context.Pages().Enabled(static_cast<WizardPage>(page)));
    report.pages = {{"enabled", enabled}, {"first", static_cast<int>(context.Pages().First())}};

    // The records as the installation sees them: expanded over the whole
    // line, with the choices the wizard would start from.
    for (const auto& section : kActionSections) {
        json lines = json::array();
        for (int n = 0, count = context.RecordCount(section.name); n < count; ++n) {
            std::string record;
            if (!context.ReadRecord(section.name, n, record)) break;
            context.ExpandVariables(record);
            lines.push_back(Text(record));
        }
        report.records[section.name] = lines;
    }

    // The language file the settings were loaded with.
    const std::string languagePath = folder + kSeparator + context.LanguageFileName();
    if (std::optional<std::string> bytes = FileBytes(languagePath)) {
        for (std::string& w : TextFileWarnings(context.LanguageFileName(), *bytes)) report.warnings.push_back(w);
    }

    // Every language the language page offers must have its file: choosing
    // one without stops the setup with a message.
    if (context.Variables().count("SetupLanguages")) {
        std::string list = context.Variables().at("SetupLanguages");
        context.ExpandVariables(list);
        for (int i = 0; i < 1000; ++i) {
            std::optional<std::string> language = LanguageListEntry(list, i);
            if (!language) break;
            const std::string file = *language + ".dat";
            const std::string path = folder + kSeparator + file;
            if (!FileExists(path))
                report.warnings.push_back("the language file " + Quoted(file) +
                                          ", offered by SetupLanguages, is missing (checked " + path + ")");
        }
    }

    // Every file record's source must be an entry of the archive; the
    // installer skips a missing one without a word.
    FileZipSource source;
    std::string error;
    std::optional<ZipDirectory> archive;
    if (!source.Open(archivePath)) {
        error = "it cannot be opened";
    } else {
        archive = ZipDirectory::Read(source, &error);
    }
    if (!archive) {
        report.warnings.push_back("setup.zip (" + archivePath + ") cannot be read as a zip archive: " + error +
                                  "; the installer would install none of its files");
        return;
    }
    for (const auto& section : kActionSections) {
        if (!section.files) continue;
        for (int n = 0, count = context.RecordCount(section.name); n < count; ++n) {
            std::string record;
            if (!context.ReadRecord(section.name, n, record)) break;
            context.ExpandVariables(record);
            std::vector<std::string> fields = SplitFields(record);
            if (fields.size() < 3) {
                report.warnings.push_back(std::string(section.name) + " record " + std::to_string(n + 1) +
                                          " has fewer than three fields; the installer skips it");
                continue;
            }
            const std::string entry = UnescapeCommas(fields[1]);
            if (!archive->Find(entry))
                report.warnings.push_back(std::string(section.name) + " record " + std::to_string(n + 1) + ": " +
                                          Quoted(entry) + " is not in setup.zip (checked " + archivePath +
                                          "); the installer skips the file without a message");
        }
    }
}

// A value on one line: line breaks and tabs (from "<br>" and "<tab>") shown
// as \n, \r and \t.
std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

void PrintText(std::ostream& out, const Report& report) {
    out << "Setup folder: " << report.folder << "\n";
    out << "System: " << report.system << "\n";
    out << "Archive checked: " << report.archivePath
        << " (the installer opens \"setup.zip\" in its current directory)\n";
    if (report.failure) {
        out << "\nThe installer would stop with this message box:\n";
        out << "  [" << report.failure->caption << "] " << AnsiToUtf8(report.failure->text) << "\n";
    } else {
        out << "\nVariables (as stored, then expanded where it differs):\n";
        for (const auto& [name, value] : report.variables.items()) {
            out << "  " << name << " = " << Visible(value.get<std::string>()) << "\n";
            const std::string expanded = report.expanded[name].get<std::string>();
            if (expanded != value.get<std::string>())
                out << "  " << std::string(name.size(), ' ') << " -> " << Visible(expanded) << "\n";
        }
        out << "\nSettings:\n";
        for (const auto& [name, value] : report.flags.items()) {
            out << "  " << name << ": ";
            if (value.is_boolean()) out << (value.get<bool>() ? "yes" : "no");
            else if (value.is_null()) out << "(none)";
            else if (value.is_string()) out << Visible(value.get<std::string>());
            else out << value.dump();
            out << "\n";
        }
        out << "\nPages:\n";
        const json& enabled = report.pages["enabled"];
        for (int page = 0; page < kWizardPageCount; ++page)
            out << "  " << page << " " << kPageNames[page] << ": " << (enabled[page].get<bool>() ? "shown" : "-") << "\n";
        const int first = report.pages["first"].get<int>();
        out << "  first page: " << first << " " << kPageNames[first] << "\n";
        out << "\nRecords (expanded):\n";
        for (const auto& [section, lines] : report.records.items()) {
            out << "  [" << section << "]" << (lines.empty() ? " (none)" : "") << "\n";
            for (const json& line : lines) out << "    " << Visible(line.get<std::string>()) << "\n";
        }
    }
    out << "\nWarnings:" << (report.warnings.empty() ? " none" : "") << "\n";
    for (const std::string& w : report.warnings) out << "  - " << Visible(AnsiToUtf8(w)) << "\n";
}

void PrintJson(std::ostream& out, const Report& report) {
    json doc = {{"folder", AnsiToUtf8(report.folder)},
                {"system", report.system},
                {"archive", AnsiToUtf8(report.archivePath)}};
    if (report.failure) {
        doc["failure"] = {{"caption", report.failure->caption}, {"text", AnsiToUtf8(report.failure->text)}};
    } else {
        doc["variables"] = report.variables;
        doc["expanded"] = report.expanded;
        doc["flags"] = report.flags;
        doc["pages"] = report.pages;
        doc["records"] = report.records;
    }
    json warnings = json::array();
    for (const std::string& w : report.warnings) warnings.push_back(AnsiToUtf8(w));
    doc["warnings"] = warnings;
    out << doc.dump(2) << "\n";
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string AnsiToUtf8(std::string_view text) {
    static const unsigned kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0xA0) AppendUtf8(out, kHigh[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

SystemFacts WindowsXpFacts(const std::string& programFile) {
    const std::string user = "C:\\Documents and Settings\\User";
    const std::string all = "C:\\Documents and Settings\\All Users";
    SystemFacts facts;
    facts.programFile = programFile;
    facts.programFilesDir = "C:\\Program Files";
    facts.commonFilesDir = "C:\\Program Files\\Common Files";
    facts.windowsDir = "C:\\WINDOWS";
    facts.systemDir = "C:\\WINDOWS\\system32";
    facts.shellFolders = {
        {kCsidlDesktop, user + "\\Desktop"},
        {kCsidlPrograms, user + "\\Start Menu\\Programs"},
        {kCsidlStartup, user + "\\Start Menu\\Programs\\Startup"},
        {kCsidlStartMenu, user + "\\Start Menu"},
        {kCsidlCommonStartMenu, all + "\\Start Menu"},
        {kCsidlCommonPrograms, all + "\\Start Menu\\Programs"},
        {kCsidlCommonStartup, all + "\\Start Menu\\Programs\\Startup"},
        {kCsidlCommonDesktop, all + "\\Desktop"},
        {kCsidlAppData, user + "\\Application Data"},
    };
    facts.tempDir = "C:\\DOCUME~1\\User\\LOCALS~1\\Temp\\";
    facts.isNT = true;
    return facts;
}

HostSystem RunningSystem(const std::string& programFile) {
#ifdef _WIN32
    WindowsVersion version = WindowsVersion::Read();
    HostSystem system{ReadSystemFacts(version), ""};
    system.facts.programFile = programFile;
    system.description = "this system (Windows " + std::to_string(version.major) + "." +
                         std::to_string(version.minor) + (version.IsNT() ? ", NT" : ", 95/98/ME") +
                         (version.Name() ? std::string(", ") + version.Name() : std::string()) + ")";
    return system;
#else
    return {WindowsXpFacts(programFile),
            "a default Windows XP installation (not running on Windows: the system folders are XP's defaults)"};
#endif
}

std::vector<std::string> TextFileWarnings(const std::string& name, std::string_view bytes) {
    std::vector<std::string> warnings;
    std::size_t lfAlone = 0, lines = 0, firstLfAlone = 0;
    std::string section;
    bool inSection = false;
    std::size_t lineNumber = 0;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t lf = bytes.find('\n', begin);
        const bool last = lf == std::string_view::npos;
        std::string_view line = bytes.substr(begin, last ? std::string_view::npos : lf - begin);
        ++lineNumber;
        const bool crlf = !last && !line.empty() && line.back() == '\r';
        if (crlf) line.remove_suffix(1);
        if (!last) {
            ++lines;
            if (!crlf && lfAlone++ == 0) firstLfAlone = lineNumber;
        }
        const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
        const std::string where = name + " line " + std::to_string(lineNumber);
        if (last && !blank) {
            warnings.push_back(where + ": the last line has no CR LF; the installer never reads it");
        }
        if (!line.empty() && line[0] == '[') {
            inSection = true;
            std::size_t close = line.find(']');
            section = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (!blank) {
            std::size_t equals = line.find('=');
            if (!inSection && equals != std::string_view::npos) {
                warnings.push_back(where + ": the key line " + Quoted(std::string(line)) +
                                   " is outside any section; the installer never reads it");
            } else if (inSection && equals != std::string_view::npos && !IsActionSection(section)) {
                std::string key(line.substr(0, equals));
                if (!key.empty() && (IsBlank(key.back()) || IsBlank(key.front()))) {
                    std::size_t from = key.find_first_not_of(" \t");
                    std::string trimmed = from == std::string::npos ? "" : key.substr(from, key.find_last_not_of(" \t") - from + 1);
                    warnings.push_back(where + " [" + section + "]: the key " + Quoted(key) +
                                       " has a blank before \"=\" or at its start; the installer looks for " +
                                       Quoted(trimmed) + " and does not find it");
                }
            }
        }
        if (last) break;
        begin = lf + 1;
    }
    if (lfAlone > 0)
        warnings.insert(warnings.begin(), name + ": " + std::to_string(lfAlone) + " of " + std::to_string(lines) +
                                              " lines end with LF alone (the first is line " +
                                              std::to_string(firstLfAlone) +
                                              "); the installer finds lines by CR LF, so it reads those as "
                                              "one line and misses their keys");
    return warnings;
}

int RunSetupCheck(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  const HostSystem* givenSystem) {
    CLI::App app{"setupcheck: shows what the installer reads from a setup folder, and what would break it"};
    app.set_help_flag("-h,--help", "Print this help and exit");
    std::string folder;
    std::optional<std::string> sourceDir;
    bool imitation = false, silent = false, asJson = false;
    app.add_option("folder", folder, "The setup folder: Setup.ini, the language files, setup.zip")->required();
    app.add_option("-d,-D", sourceDir, "Source directory, as the installer's -d sets SourceDir; setup.zip is looked for there");
    app.add_flag("-i,-I", imitation, "Imitation run, as the installer's -i (sets Imitation to Y)");
    app.add_flag("-s,-S", silent, "Accepted and ignored, as by the installer");
    app.add_flag("--json", asJson, "Print one JSON object");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e, out, err);
        return status == 0 ? kExitChecked : kExitUsage;
    }
    (void)silent;

    // The folder as an absolute path, without a trailing separator.
    std::error_code ignored;
    std::string absolute = std::filesystem::absolute(std::filesystem::u8path(folder), ignored).u8string();
    if (absolute.empty()) absolute = folder;
    while (absolute.size() > 1 && (absolute.back() == '/' || absolute.back() == '\\') &&
           !(absolute.size() == 3 && absolute[1] == ':'))
        absolute.pop_back();
    const std::string programFile = absolute + kSeparator + "setup.exe";

    Report report;
    report.folder = absolute;
    report.archivePath = (sourceDir ? *sourceDir : absolute) + kSeparator + "setup.zip";

    HostSystem system;
    try {
        system = givenSystem ? *givenSystem : RunningSystem(programFile);
    } catch (const WinException& e) {
        out << "[Exception] " << e.Message() << ", Error " << e.Code() << "\n";
        return kExitFailed;
    }
    system.facts.programFile = programFile;
    report.system = system.description;

    // Setup.ini's own faults, also when loading fails because of them.
    if (std::optional<std::string> bytes = FileBytes(absolute + kSeparator + "Setup.ini"))
        report.warnings = TextFileWarnings("Setup.ini", *bytes);

    try {
        SetupContext context(system.facts, report.archivePath);
        // A check must leave an installed product's log alone: the context's
        // end would otherwise encode the setup.log it finds in AppDir.
        struct KeepLogAlone {
            SetupContext& context;
            ~KeepLogAlone() { context.SetVariable("TextLogFileFormat", "Y"); }
        } keepLogAlone{context};
        // As the installer's entry does after loading.
        context.SetVariable("SourceDir", context.SetupDir());
        if (sourceDir) context.SetVariable("SourceDir", *sourceDir);
        if (imitation) context.SetVariable("Imitation", "Y");
        Load(context, absolute, report.archivePath, report);
    } catch (const FileException& e) {
        // The installer opens its archive by bare name: its message says so.
        const std::string name = e.FileName() == report.archivePath ? "setup.zip" : e.FileName();
        report.failure = Failure{"Error", std::string(e.Text()) + ": \"" + name + "\""};
    } catch (const WinException& e) {
        report.failure = Failure{"Exception", std::string(e.Message()) + ", Error " + std::to_string(e.Code())};
    } catch (...) {
        report.failure = Failure{"Exception", "Unknown"};
    }

    if (asJson)
        PrintJson(out, report);
    else
        PrintText(out, report);
    return report.failure ? kExitFailed : kExitChecked;
}

}  // namespace setupcheck
