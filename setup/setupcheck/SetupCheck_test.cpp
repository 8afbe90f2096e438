/*
 * Tests the setup checker end to end by running RunSetupCheck in memory with the facts of a
 * default XP installation, mostly with --json, and reading variables, flags, pages, records,
 * warnings or the failure box from the parsed report. Tests that need broken input copy the
 * fixture into their own folder under setupcheck_cases and overwrite single files with exact
 * bytes, so the shared fixture stays as built. TextFileWarnings and AnsiToUtf8 are also called
 * directly on strings.
 */
#include "SetupCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace setupcheck {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The fixture folder made at build time (Setup.ini, English.dat, setup.zip
// with Zentrik.exe, Help/Directions.txt and "a,b.txt").
const char* const kGood = "testdata/good";

// What one run of the tool gave back: its exit status and everything it wrote to the report stream
// and to the error stream.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool with the facts of a default XP installation on every build,
// so the expected paths are the same natively and under Wine.
ToolRun Check(std::vector<std::string> args) {
    // RunSetupCheck treats argv[0] as the program name, so a name is put in front and the test's
    // arguments are read as a real command line would be.
    args.insert(args.begin(), "setupcheck");
    std::vector<const char*> argv;
    // The pointers point into args, which is not changed after this loop and outlives the call
    // below, so they stay valid for the whole run.
    for (const std::string& a : args) argv.push_back(a.c_str());
    // The program file is left empty because RunSetupCheck replaces it with the setup folder's
    // setup.exe.
    HostSystem xp{WindowsXpFacts(""), "XP for the tests"};
    std::ostringstream out, err;
    int status = RunSetupCheck(static_cast<int>(argv.size()), argv.data(), out, err, &xp);
    return {status, out.str(), err.str()};
}

// The status is checked with EXPECT, not ASSERT, so a wrong status is reported but the output is
// still parsed and the test can go on. json::parse throws on text that is not JSON, which fails
// the test.
json CheckJson(std::vector<std::string> args, int expectedStatus = kExitChecked) {
    args.insert(args.begin(), "--json");
    ToolRun run = Check(args);
    EXPECT_EQ(run.status, expectedStatus) << run.out << run.err;
    return json::parse(run.out);
}

// The value SetupDir and SourceDir are expected to hold: the folder made absolute, as UTF-8, with
// any trailing slash or backslash stripped, so "testdata/good/" ends in "testdata/good".
std::string Absolute(const std::string& folder) {
    std::string path = fs::absolute(fs::u8path(folder)).u8string();
    while (path.back() == '/' || path.back() == '\\') path.pop_back();
    return path;
}

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb", the line end the installer reads. Text
// that already holds CR LF would get a second CR.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A setup folder of a test's own: the fixture's files, then `files` written
// over them (text as given, so a test chooses its line ends).
std::string MakeFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files,
                       bool withArchive = true) {
    // The folder is relative to the working directory and is removed first, so files left by an
    // earlier run cannot leak into this case.
    const fs::path folder = fs::path("setupcheck_cases") / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* file : {"Setup.ini", "English.dat", "setup.zip"}) {
        // Leaving setup.zip out makes the case where the installer stops because the archive is
        // missing.
        if (std::string(file) == "setup.zip" && !withArchive) continue;
        fs::copy_file(fs::path(kGood) / file, folder / file);
    }
    for (const auto& [file, text] : files) {
        // Binary mode with truncation writes the bytes exactly as given, with no line-end
        // translation, so an LF-only script stays LF-only on Windows too.
        std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // generic_string gives forward slashes, and the result is passed on the tool's command line as
    // the folder.
    return folder.generic_string();
}

// Matches on a substring, so a case only needs the telling part of a warning and not its whole
// text.
bool HasWarning(const json& doc, const std::string& part) {
    for (const json& w : doc["warnings"])
        if (w.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

// The Programs folder of the default XP user, the prefix of the shortcut folder and shortcut paths
// expected below.
const std::string kPrograms = "C:\\Documents and Settings\\User\\Start Menu\\Programs";

TEST(SetupCheck, VariablesOfTheFixtureAsStoredAndExpanded) {
    json doc = CheckJson({kGood});
    const json& v = doc["variables"];
    const json& x = doc["expanded"];
    EXPECT_EQ(v["ProgramFiles"], "C:\\Program Files");
    EXPECT_EQ(v["CommonFiles"], "C:\\Program Files\\Common Files");
    EXPECT_EQ(v["DefaultInstallationPath"], "C:\\Program Files\\Zentrik");  // expanded when read
    EXPECT_EQ(v["AppDir"], "C:\\Program Files\\Zentrik");
    EXPECT_EQ(v["DefaultDirectoryName"], "Zentrik");
    EXPECT_EQ(v["OutputProgramGroup"], "Zentrik");
    EXPECT_EQ(v["AppSCFolder"], kPrograms + "\\%OutputProgramGroup%");
    EXPECT_EQ(x["AppSCFolder"], kPrograms + "\\Zentrik");
    EXPECT_EQ(v["WinDir"], "C:\\WINDOWS");
    EXPECT_EQ(v["TempDir"], "C:\\DOCUME~1\\User\\LOCALS~1\\Temp\\");
    // With no option naming a source folder, SetupDir and SourceDir are both the absolute form of
    // the folder given.
    EXPECT_EQ(v["SetupDir"], Absolute(kGood));
    EXPECT_EQ(v["SourceDir"], Absolute(kGood));
    EXPECT_FALSE(v.contains("Imitation"));
    // "ProductVersion =" is another key: the version the installer sees is empty.
    EXPECT_EQ(v["ProductVersion"], "");
    EXPECT_EQ(v["AddRemoveProgramsDescription"], "%ProductName% %ProductVersion%");
    // With ProductVersion empty, "%ProductName% %ProductVersion%" expands to the name followed by
    // one trailing blank.
    EXPECT_EQ(x["AddRemoveProgramsDescription"], "Zentrik ");
    // The stored value holds a real LF then CR; the text report shows them escaped as \n\r.
    EXPECT_EQ(v["Copyright"], "Copyright 2003\n\rAll rights reserved");
    EXPECT_EQ(v["DlgLicenseDialog"], "true");
    EXPECT_EQ(v["TextLogFileFormat"], "No");
    // Stray is the key line before the first section, which the installer never reads, so it is
    // not among the variables.
    EXPECT_FALSE(v.contains("Stray"));
    EXPECT_NE(doc["system"].get<std::string>().find("XP"), std::string::npos);
    // The archive path is the folder joined with whichever separator the absolute path uses: a
    // backslash when it holds one, otherwise a slash.
    EXPECT_EQ(doc["archive"], Absolute(kGood) + (Absolute(kGood).find('\\') != std::string::npos ? "\\" : "/") +
                                  "setup.zip");
}

TEST(SetupCheck, FlagsAndPagesOfTheFixture) {
    json doc = CheckJson({kGood});
    const json& f = doc["flags"];
    EXPECT_EQ(f["ExpressSetup"], false);
    EXPECT_EQ(f["Show_ViewReadme_CheckBox"], false);
    EXPECT_EQ(f["Show_ViewReadme_Checked"], false);
    EXPECT_EQ(f["Show_RunApplication_CheckBox"], true);
    EXPECT_EQ(f["Show_RunApplication_Checked"], true);
    // No command is set to run before installing, so the JSON holds null here; the text report
    // shows "(none)".
    EXPECT_TRUE(f["BeforeInstall"].is_null());
    // RunAfterInstall=true counts (a key read directly); the command stays unexpanded.
    EXPECT_EQ(f["AfterInstall"], "%AppDir%\\Zentrik.exe,,%AppDir%,1,0,1,");
    EXPECT_EQ(f["BeforeUninstall"], "%AppDir%\\Cleanup.exe,/q,,0,0,0,");
    // LicenseDialog=true is false for a switch read through a variable.
    EXPECT_EQ(doc["pages"]["enabled"],
              json::parse("[false, true, false, false, false, true, true, true, true, true, true]"));
    EXPECT_EQ(doc["pages"]["first"], 1);
}

TEST(SetupCheck, RecordsInProcessingOrderExpanded) {
    json doc = CheckJson({kGood});
    const json& r = doc["records"];
    std::vector<std::string> order;
    // The plain json type sorts members by key, so the report is parsed a second time as
    // ordered_json, which keeps member order, to check the order the record sections are processed
    // in.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(Check({"--json", kGood}).out);
    for (const auto& item : ordered["records"].items()) order.push_back(item.key());
    EXPECT_EQ(order, (std::vector<std::string>{"APPLICATION_FOLDERS", "APPLICATION_FILES", "SHARED_FOLDERS",
                                               "SHARED_FILES", "SYSTEM_FOLDERS", "SYSTEM_FILES", "REGISTRY_ENTRIES",
                                               "FILE_TYPES", "SHORTCUTS", "INI_FILES"}));
    EXPECT_EQ(r["APPLICATION_FOLDERS"],
              json::parse(R"(["C:\\Program Files\\Zentrik", "C:\\Program Files\\Zentrik\\Help"])"));
    // Four application file records; the third names a file missing from the archive, which the
    // warnings test below expects.
    ASSERT_EQ(r["APPLICATION_FILES"].size(), 4u);
    EXPECT_EQ(r["APPLICATION_FILES"][0], "1,Zentrik.exe,C:\\Program Files\\Zentrik\\Zentrik.exe,0,0");
    // A section with no records still appears, as an empty array.
    EXPECT_EQ(r["SHARED_FILES"], json::array());
    EXPECT_EQ(r["SHORTCUTS"][0], "s," + kPrograms + "\\Zentrik\\Zentrik,C:\\Program Files\\Zentrik\\Zentrik.exe,,,,1,"
                                 "C:\\Program Files\\Zentrik");
    EXPECT_EQ(r["REGISTRY_ENTRIES"][1], "value,HKLM,SOFTWARE\\Orlenta\\Zentrik,qndAppDir,S,C:\\Program Files\\Zentrik");
    EXPECT_EQ(r["INI_FILES"][0], "C:\\WINDOWS\\zentrik.ini,Paths,Home,C:\\Program Files\\Zentrik");
}

TEST(SetupCheck, WarnsAboutWhatSilentlyBreaksTheFixture) {
    json doc = CheckJson({kGood});
    // Each case pairs part of a warning with whether it must appear; the count check after the
    // loop then rules out any warning not listed.
    const struct {
        const char* part;
        bool expected;
    } cases[] = {
        {"Setup.ini line 1: the key line \"Stray=outside\" is outside any section", true},
        {"Setup.ini line 5 [GENERAL_INFO]: the key \"ProductVersion \"", true},
        {"the language file \"Deutsch.dat\", offered by SetupLanguages, is missing", true},
        {"APPLICATION_FILES record 3: \"Missing.dll\" is not in setup.zip", true},
        {"\"HELP/directions.txt\" is not", false},  // found with letters in another case
        {"\"a,b.txt\" is not", false},              // &comma; stands for a comma
        {"English.dat\", offered", false},
        {"LF alone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(HasWarning(doc, c.part), c.expected) << doc["warnings"].dump(1);
    }
    // Exactly the four expected warnings; anything more would mean a false alarm.
    EXPECT_EQ(doc["warnings"].size(), 4u) << doc["warnings"].dump(1);
}

TEST(SetupCheck, CommandLineAsTheInstallerTakesIt) {
    const std::string other = MakeFolder("source", {});
    // -D names another source folder and -i sets the variable Imitation to "Y"; the setup folder
    // itself is still the fixture.
    json doc = CheckJson({"-D", other, "-i", "-s", kGood});
    EXPECT_EQ(doc["variables"]["SourceDir"], other);
    EXPECT_EQ(doc["variables"]["Imitation"], "Y");
    // rfind with position 0 is a starts-with test: setup.zip is looked for in the source folder
    // given with -D.
    EXPECT_EQ(doc["archive"].get<std::string>().rfind(other, 0), 0u);
}

// Each failure is checked in both forms: the JSON holds a failure and no variables, and the text
// report shows the caption in brackets before the message.
TEST(SetupCheck, FailuresShowTheInstallersMessageBox) {
    const std::string noArchive = MakeFolder("no-archive", {}, false);
    // The default language names a language file that is not in the folder, so loading stops at
    // Klingon.dat.
    const std::string noLanguage = MakeFolder(
        "no-language", {{"Setup.ini", Crlf("[SETUP_INFO]\nDefaultSetupLanguage=Klingon\n")}});
    const std::string noScript = MakeFolder("no-script", {});
    // The script is deleted after the copy, so the folder has everything but Setup.ini.
    fs::remove(fs::path(noScript) / "Setup.ini");
    const struct {
        std::vector<std::string> args;
        const char* text;
    } cases[] = {
        {{noArchive}, "File not found: \"setup.zip\""},
        {{"-d", "nowhere", kGood}, "File not found: \"setup.zip\""},
        {{noLanguage}, "Can not open file: \"Klingon.dat\""},
        {{noScript}, "Can not open file: \"Setup.ini\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        json doc = CheckJson(c.args, kExitFailed);
        EXPECT_EQ(doc["failure"]["caption"], "Error");
        EXPECT_EQ(doc["failure"]["text"], c.text);
        EXPECT_FALSE(doc.contains("variables"));
        ToolRun text = Check(c.args);
        EXPECT_EQ(text.status, kExitFailed);
        EXPECT_NE(text.out.find(std::string("[Error] ") + c.text), std::string::npos) << text.out;
    }
}

// The installer finds lines by CR LF: a script saved with LF alone loads
// without complaint and with nothing in it.
TEST(SetupCheck, LfOnlyScriptLoadsEmptyAndIsWarnedAbout) {
    // Binary mode keeps the CRs so the loop below can remove every one of them.
    std::ifstream in(std::string(kGood) + "/Setup.ini", std::ios::binary);
    std::string script((std::istreambuf_iterator<char>(in)), {});
    std::string lfOnly;
    for (char c : script)
        if (c != '\r') lfOnly += c;
    json doc = CheckJson({MakeFolder("lf-only", {{"Setup.ini", lfOnly}})});
    EXPECT_EQ(doc["variables"]["ProductName"], "");
    EXPECT_EQ(doc["pages"]["first"], 8);  // no page switch seen: the process page
    EXPECT_TRUE(HasWarning(doc, "Setup.ini: 67 of 67 lines end with LF alone (the first is line 1)"))
        << doc["warnings"].dump(1);
}

TEST(SetupCheck, ArchiveProblemsAreWarnings) {
    // An archive that is not a zip only adds a warning: the run still ends with kExitChecked,
    // CheckJson's default expected status.
    json doc = CheckJson({MakeFolder("bad-archive", {{"setup.zip", "this is not an archive"}})});
    EXPECT_TRUE(HasWarning(doc, "cannot be read as a zip archive: not a zip archive")) << doc["warnings"].dump(1);
    // A blank after the comma is part of the language's name.
    doc = CheckJson({MakeFolder("blank-language",
                                {{"Setup.ini", Crlf("[SETUP_INFO]\nSetupLanguages=English, Deutsch\n")}})});
    EXPECT_TRUE(HasWarning(doc, "the language file \" Deutsch.dat\"")) << doc["warnings"].dump(1);
    EXPECT_FALSE(HasWarning(doc, "\"English.dat\""));
}

TEST(SetupCheck, TextFileWarnings) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"clean", Crlf("[A]\nKey=1\n\n[APPLICATION_FILES]\n1,a.txt,C:\\a.txt\n"), {}},
        {"LF alone", "[A]\r\nKey=1\nOther=2\r\n",
         {"f: 1 of 3 lines end with LF alone (the first is line 2); the installer finds lines by CR LF, so it "
          "reads those as one line and misses their keys"}},
        {"last line unterminated", "[A]\r\nKey=1\r\nLast=2",
         {"f line 3: the last line has no CR LF; the installer never reads it"}},
        {"blank at the start of a key", Crlf("[A]\n Key=1\n"),
         {"f line 2 [A]: the key \" Key\" has a blank before \"=\" or at its start; the installer looks for "
          "\"Key\" and does not find it"}},
        {"tab before =", Crlf("[A]\nKey\t=1\n"),
         {"f line 2 [A]: the key \"Key\t\" has a blank before \"=\" or at its start; the installer looks for "
          "\"Key\" and does not find it"}},
        {"records may hold anything", Crlf("[INI_FILES]\nC:\\a.ini,S,K ,v = w\n"), {}},
        {"key before any section", Crlf("Key=1\n[A]\n"),
         {"f line 1: the key line \"Key=1\" is outside any section; the installer never reads it"}},
        {"text before any section without =", Crlf("just words\n[A]\n"), {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextFileWarnings("f", c.text), c.warnings);
    }
}

TEST(SetupCheck, TextReportHasEverySection) {
    ToolRun run = Check({kGood});
    EXPECT_EQ(run.status, kExitChecked);
    for (const char* part : {"Setup folder: ", "System: XP for the tests", "Archive checked: ", "Variables",
                             "  AppSCFolder = ", " -> C:\\Documents and Settings\\User\\Start Menu\\Programs\\Zentrik",
                             "  Copyright = Copyright 2003\\n\\rAll rights reserved\n", "  ExpressSetup: no", "  AfterInstall: %AppDir%\\Zentrik.exe", "  BeforeInstall: (none)",
                             "  1 Welcome: shown", "  2 License: -", "  first page: 1 Welcome", "  [SHARED_FILES] (none)",
                             "Warnings:\n  - Setup.ini line 1"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

// No arguments is a usage error whose message mentions the folder; --help ends with kExitChecked
// and lists the -d option.
TEST(SetupCheck, UsageErrors) {
    ToolRun run = Check({});
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find("folder"), std::string::npos) << run.err;
    run = Check({"--help"});
    EXPECT_EQ(run.status, kExitChecked);
    EXPECT_NE(run.out.find("-d"), std::string::npos);
}

// Bytes above 0x7F become multi-byte UTF-8 sequences, while the ASCII letters and blanks pass
// through unchanged.
TEST(SetupCheck, WindowsAnsiTextBecomesUtf8) {
    EXPECT_EQ(AnsiToUtf8("Gr\xFC\xDF" "e \x80 \x96"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x93");
}

}  // namespace
}  // namespace setupcheck
