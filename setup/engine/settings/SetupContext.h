#pragma once
// The installer's one settings object: the setup script, the current
// language file, the variable store, the wizard's page table and, once an
// installation run has begun, its installation log.  Built by the entry
// before any window exists; everything else reads its settings through it.
// It takes no lock: the UI thread leaves it alone while the worker runs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "PageTable.h"
#include "ProgramRunner.h"
#include "SetupScript.h"
#include "SystemFacts.h"

class InstallLog;

// The end of a process page whose run could not install everything, when
// the language file has no text of its own (PROCESS_DIALOG, Problems and
// ProblemsNotSaved; %1 stands for error.log's path).  The problems follow.
inline constexpr const char* kDefaultProblemsText =
    "Setup could not install everything. The problems are listed in %1:";
inline constexpr const char* kDefaultProblemsNotSavedText =
    "Setup could not install everything, and the list of the problems could not be saved in %1:";

// The busy indicator the UI shows while the settings load (a wait cursor).
// The factory is called once, after ProgramFiles is set; the object it returns
// lives to the end of loading, also when loading throws, and its destructor
// restores what was shown before.
class LoadingIndicator {
public:
    virtual ~LoadingIndicator() = default;
};
using LoadingIndicatorFactory = std::function<std::unique_ptr<LoadingIndicator>()>;

// The finish page's check boxes, read from FINISH_DIALOG when the finish
// page is enabled.  All false by default.
struct FinishFlags {
    bool viewReadmeCheckBox = false;      // Show_ViewReadme_CheckBox
    bool viewReadmeChecked = false;       // Show_ViewReadme_Checked
    bool runApplicationCheckBox = false;  // Show_RunApplication_CheckBox
    bool runApplicationChecked = false;   // Show_RunApplication_Checked
};

class SetupContext {
public:
    using VariableMap = std::map<std::string, std::string>;

    // Upper bounds of one expansion.  A value that refers to itself, directly
    // or through others, would otherwise be expanded forever: expansion stops
    // after this many replacements, or before a replacement that would make
    // the text longer than its starting length plus kMaxExpansionGrowth
    // bytes, and leaves the rest of the text as it stands.
    static constexpr int kMaxReplacements = 4096;
    static constexpr std::size_t kMaxExpansionGrowth = 64 * 1024;

    // Loads everything, in this order (later keys are expanded with the
    // variables set before them):
    //  1. ProgramFiles (facts.programFilesDir, else "C:\Program Files");
    //  2. the loading indicator, when a factory is given;
    //  3. the folder variables SetupDir ... TempDir from the facts;
    //  4. Setup.ini from the program's folder;
    //  5. the script keys down to SetupLanguages, with CommonFiles set
    //     between ForceRestart and DefaultInstallationPath;
    //  6. the language file: DefaultSetupLanguage (expanded) + ".dat", or
    //     "English.dat" when that is empty, from the program's folder;
    //  7. the remaining keys, the dialog texts of the language file, the page
    //     table;
    //  8. last, that `archivePath` exists (by default "setup.zip" relative
    //     to the current directory).
    // Throws FileException(2) naming "Setup.ini" or the language file (the
    // bare name, without folder) when it cannot be opened, and
    // FileException(1) naming `archivePath` when that does not exist.
    //
    // The program's folder: SetupDir holds the text of facts.programFile
    // before its last backslash or slash, exactly as written (a program at
    // the root of a drive gives "C:").  Files are opened as that folder, the
    // separator found, and the name, so that native tools and tests can load
    // a setup from host paths while Windows paths work unchanged (Windows
    // takes either separator).  A program file without any separator reads
    // its files by bare name from the current directory.
    explicit SetupContext(const SystemFacts& facts, std::string archivePath = "setup.zip",
                          LoadingIndicatorFactory indicator = {});
    // Does what Close does, when it has not run; never throws.
    ~SetupContext();

    SetupContext(const SetupContext&) = delete;
    SetupContext& operator=(const SetupContext&) = delete;

    // ---- Variables ---------------------------------------------------------

    // The variable's value, with its references expanded when `expand`.  A
    // name that does not exist is created with the empty value, so later
    // references to it expand to nothing.
    std::string GetVariable(const std::string& name, bool expand = true);
    void SetVariable(const std::string& name, const std::string& value);
    // The variables' boolean reading: true when the expanded value starts
    // with "Y", "y" or "1".  Only the first character counts, so "true" is
    // false (unlike SetupScript::ReadBool) and "Yes" or "1" true.
    bool GetBoolVariable(const std::string& name);
    // The expanded value read as an unsigned 32-bit number in `base` (2 to
    // 36, or 0 for C notation): leading white space and a sign allowed,
    // reading stops at the first invalid character; 0 when there are no
    // digits; saturates at 4294967295; a minus sign negates modulo 2^32.
    std::uint32_t GetIntVariable(const std::string& name, int base = 10);

    // Replaces references %Name% in `text`, in place.  From the search
    // position (at first 0): find a "%", then the next "%"; the name is the
    // text between them (possibly empty).  When a variable of exactly that
    // name exists, the whole reference is replaced by its value and the
    // search continues at the same position, so the inserted value is
    // scanned again; otherwise the search continues just past the first "%",
    // so the second can open the next reference.  References to names that
    // do not exist stay as they are.  Bounded by kMaxReplacements and
    // kMaxExpansionGrowth.
    void ExpandVariables(std::string& text) const;

    // ReadString(section, key, "") on Setup.ini (LoadScriptKey) or on the
    // current language file (LoadLanguageKey); a non-empty result is stored
    // in `variable`, or in the variable named `key` when `variable` is empty.
    // An empty or missing key leaves the variable as it was.  Returns whether
    // a value was stored.
    bool LoadScriptKey(const std::string& section, const std::string& key,
                       const std::string& variable = "");
    bool LoadLanguageKey(const std::string& section, const std::string& key,
                         const std::string& variable = "");

    // The whole store, read-only (for tools that list the settings).  Names
    // the shell folders still unnamed first.
    const VariableMap& Variables() const;

    // The shell-folder variables (Desktop ... QuickLaunchBar) are named when
    // a read first needs one, through facts.nameShellFolder (folders the
    // facts already hold are set at load).  A variable set before then keeps
    // its set value, and the folder is never asked for.  NameShellFolders
    // names those still unnamed: the installation run calls it before its
    // worker starts, so that the worker's reads change nothing in the store.
    void NameShellFolders() const;

    // ---- Setup script -------------------------------------------------------

    const SetupScript& Script() const { return *script_; }
    // Action records: the number of records of an action section of
    // Setup.ini, and record n (from 0), unexpanded.  0 and false when the
    // section or the record is missing.
    int RecordCount(const std::string& section) const;
    bool ReadRecord(const std::string& section, int n, std::string& record) const;

    // ---- Settings read at load ----------------------------------------------

    // SetupType read as a decimal number is 1: no wizard pages.
    bool ExpressSetup() const { return expressSetup_; }
    const FinishFlags& Finish() const { return finish_; }
    // The before-install program: BeforeInstall, expanded at load, when
    // RunBeforeInstall is true and the command is not empty.  The entry runs
    // it.
    const std::optional<ProgramRunner>& BeforeInstallProgram() const { return beforeInstall_; }
    // The after-install command (AfterInstall when RunAfterInstall is true
    // and it is not empty), unexpanded until the run expands it.
    const std::optional<std::string>& AfterInstallCommand() const { return afterInstall_; }
    // Expands the held after-install command in place and returns it; none
    // when there is none.
    std::optional<std::string> ExpandAfterInstallCommand();
    // The before-uninstall command (BeforeUninstall when RunBeforeUninstall
    // is true and it is not empty); expanded in place when the log is
    // created.
    const std::optional<std::string>& BeforeUninstallCommand() const { return beforeUninstall_; }

    const std::string& WindowsDir() const { return windowsDir_; }
    const std::string& SystemDir() const { return systemDir_; }
    // The folder Setup.ini and the language files are read from (SetupDir).
    const std::string& SetupDir() const { return setupDir_; }

    // The wizard's choices.
    void SetAppDir(const std::string& folder) { SetVariable("AppDir", folder); }
    void SetOutputProgramGroup(const std::string& group) { SetVariable("OutputProgramGroup", group); }
    // The finish page's check boxes as they stood when Finish was pressed:
    // what the final actions do.  False until the finish page sets them, so
    // a setup without a finish page opens nothing.
    bool ViewReadmeChosen() const { return viewReadmeChosen_; }
    bool RunApplicationChosen() const { return runApplicationChosen_; }
    void SetViewReadmeChosen(bool chosen) { viewReadmeChosen_ = chosen; }
    void SetRunApplicationChosen(bool chosen) { runApplicationChosen_ = chosen; }

    // ---- Wizard pages ---------------------------------------------------------

    PageTable& Pages() { return pages_; }
    const PageTable& Pages() const { return pages_; }

    // ---- Languages ------------------------------------------------------------

    const SetupScript& Language() const { return *language_; }
    // The bare name of the current language file ("English.dat").
    const std::string& LanguageFileName() const { return languageFileName_; }
    // Message `number` of the current language file's STRINGS section,
    // unexpanded; "" when it is missing.
    std::string LanguageString(int number) const;
    // Entry `index` of the expanded SetupLanguages list; none when there is
    // no such entry (see LanguageListEntry below).
    std::optional<std::string> SetupLanguage(int index);
    // Opens `name` + ".dat" (verbatim, unexpanded) from the program's folder,
    // makes it the current language and sets DefaultSetupLanguage to `name`,
    // then reloads the texts of the enabled pages (not the language page's
    // and not the reinstall question's).  Texts the new file lacks keep
    // their earlier values.  Throws FileException(name + ".dat", 2) when the
    // file cannot be opened; the current language then stays as it was.
    void SwitchLanguage(const std::string& name);

    // ---- The program's end ------------------------------------------------------

    // The exit code setup.exe ends with when nothing else decides it: 0 by
    // default; the process page and the start of an express setup set it.
    enum ExitCode : int {
        kExitDone = 0,
        kExitWithProblems = 1,  // installed, but not everything (error.log lists what not)
        kExitFailed = -1,       // a failure said in a message box; nothing is installed
    };
    void SetExitCode(int code) { exitCode_ = code; }
    int ExitCode() const { return exitCode_; }

    // ---- Installation log ------------------------------------------------------

    // Creates the log of an installation run for `folder` and `fileName`,
    // in place of any earlier one (which its run has written).  Then adds to
    // COMMON "Application_Name=" + ProductName and the thirteen lines 0 to
    // 12 of the language file's UNINSTALL_DIALOG ("" for missing lines),
    // and, when there is a before-uninstall command, expands it in place and
    // adds "BeforeUninstall=" + command as a program to run.  The run writes
    // the log (WriteInstallLog).
    InstallLog& CreateInstallLog(const std::string& folder, const std::string& fileName, bool disabled);
    // The current log; nullptr before CreateInstallLog.
    InstallLog* Log() { return log_.get(); }

    // The end of the program.  Unless TextLogFileFormat is true, and unless
    // a run of this program made and wrote an enabled log, encodes a plain
    // setup.log that an earlier installation left in the folder AppDir
    // (folder, a backslash unless it ends with one, "setup.log").  Never
    // throws.  Runs once; later calls do nothing.
    void Close();

private:
    void Load(const SystemFacts& facts, const LoadingIndicatorFactory& indicator);
    void LoadSetupInfo();
    void LoadRemainingKeys();
    void LoadLanguageTexts(bool afterSwitch);
    std::string ScriptPath(const std::string& name) const;
    std::optional<std::string> ReadCommand(const std::string& enableKey, const std::string& key);
    PageSwitches ReadSwitches();

    // A shell-folder variable whose folder is named when a read first needs
    // it: the variable's name (nullptr once named or set), the folder's CSIDL
    // number and what follows the folder in the value.
    struct UnnamedFolder {
        const char* name;
        int csidl;
        const char* suffix;
    };
    static constexpr std::size_t kFolderVariables = 11;  // Desktop ... QuickLaunchBar
    static constexpr std::size_t kShellFolders = sizeof kSettingsShellFolders / sizeof kSettingsShellFolders[0];
    void NameFolderVariable(const std::string& name) const;
    const std::string& NamedShellFolder(int csidl) const;

    // Mutable: a read may name a shell folder (only ever on the thread that
    // has the context).
    mutable VariableMap variables_;
    mutable UnnamedFolder unnamedFolders_[kFolderVariables] = {};
    mutable bool someFolderUnnamed_ = false;
    mutable std::optional<std::string> namedFolders_[kShellFolders];  // by place in kSettingsShellFolders
    std::function<std::optional<std::string>(int)> nameShellFolder_;
    std::unique_ptr<SetupScript> script_;
    std::unique_ptr<SetupScript> language_;
    std::string languageFileName_;
    std::string setupDir_;
    std::string fileFolder_;  // folder and separator for opening files; "" for bare names
    std::string windowsDir_;
    std::string systemDir_;
    bool expressSetup_ = false;
    FinishFlags finish_;
    bool viewReadmeChosen_ = false;
    bool runApplicationChosen_ = false;
    std::optional<ProgramRunner> beforeInstall_;
    std::optional<std::string> afterInstall_;
    std::optional<std::string> beforeUninstall_;
    PageSwitches switches_;  // the DIALOGS switches, read once at load
    PageTable pages_;
    std::unique_ptr<InstallLog> log_;
    bool closed_ = false;
    int exitCode_ = kExitDone;
};

// Entry `index` (from 0) of a comma-separated list: the index-th piece ended
// by a comma, or the text after the last comma as entry number (number of
// commas) unless the list ends with a comma.  Blanks belong to the entries.
// An empty list has one empty entry.
std::optional<std::string> LanguageListEntry(const std::string& list, int index);
