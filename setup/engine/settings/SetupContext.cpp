#include "SetupContext.h"

#include <cstdio>
#include <iterator>

#include "Exceptions.h"
#include "InstallLog.h"
#include "Paths.h"
#include "Text.h"

namespace {

const char kDefaultProgramFiles[] = "C:\\Program Files";
const char kDefaultCommonFiles[] = "C:\\Program Files\\Common Files";
// Stored unexpanded, so the shortcut folders follow the program group the
// user picks after loading.
const char kProgramGroupReference[] = "\\%OutputProgramGroup%";
const char kQuickLaunch[] = "\\Microsoft\\Internet Explorer\\Quick Launch";

// The shell-folder variables, in the order they are set.  On Windows 9x the
// common folders are the user's own.
struct FolderVariable {
    const char* name;
    int csidl;
    int csidl9x;
    const char* suffix;
};

const FolderVariable kFolderVariableTable[] = {
    {"Desktop", kCsidlDesktop, kCsidlDesktop, ""},
    {"StartUp", kCsidlStartup, kCsidlStartup, ""},
    {"StartMenu", kCsidlStartMenu, kCsidlStartMenu, ""},
    {"StartMenuPrograms", kCsidlPrograms, kCsidlPrograms, ""},
    {"AppSCFolder", kCsidlPrograms, kCsidlPrograms, kProgramGroupReference},
    {"CommonDesktop", kCsidlCommonDesktop, kCsidlDesktop, ""},
    {"CommonStartUp", kCsidlCommonStartup, kCsidlStartup, ""},
    {"CommonStartMenu", kCsidlCommonStartMenu, kCsidlStartMenu, ""},
    {"CommonStartMenuPrograms", kCsidlCommonPrograms, kCsidlPrograms, ""},
    {"CommonAppSCFolder", kCsidlCommonPrograms, kCsidlPrograms, kProgramGroupReference},
    {"QuickLaunchBar", kCsidlAppData, kCsidlAppData, kQuickLaunch},
};

struct KeyVariable {
    const char* key;
    const char* variable;
};

const KeyVariable kSystemRequirements[] = {
    {"AnyWindows", "SysReqAnyWindows"},   {"Windows95", "SysReqWindows95"},
    {"Windows98", "SysReqWindows98"},     {"WindowsME", "SysReqWindowsME"},
    {"WindowsNT4", "SysReqWindowsNT4"},   {"Windows2000", "SysReqWindows2000"},
    {"WindowsXP", "SysReqWindowsXP"},     {"AbortInstallation", "SysReqAbortInstallation"},
};

const KeyVariable kDialogSwitches[] = {
    {"SplashWindow", "DlgSplashWindow"},
    {"SetupWindow", "DlgSetupWindow"},
    {"CustomDialogImage", "DlgCustomDialogImage"},
    {"LanguageDialog", "DlgLanguageDialog"},
    {"WelcomeDialog", "DlgWelcomeDialog"},
    {"LicenseDialog", "DlgLicenseDialog"},
    {"ReadmeDialog", "DlgReadmeDialog"},
    {"UserInfoDialog", "DlgUserInfoDialog"},
    {"TargetDirectoryDialog", "DlgTargetDirectoryDialog"},
    {"ProgramGroupDialog", "DlgProgramGroupDialog"},
    {"StartDialog", "DlgStartDialog"},
    {"FinishDialog", "DlgFinishDialog"},
};

// SETUP_WINDOW keys; each is stored as "SW" + key.
const char* const kSetupWindowKeys[] = {
    "WindowTitle", "GradientFill", "ColorFrom", "ColorTo",
    "Heading", "HeadingFont", "HeadingColor", "HeadingAlignment", "Heading3D",
    "Subheading", "SubheadingFont", "SubheadingColor", "SubheadingAlignment", "Subheading3D",
    "Footer", "FooterFont", "FooterColor", "FooterAlignment", "Footer3D",
};

// The language file's dialog texts, section by section.
const KeyVariable kLanguageTexts[] = {
    {"Dialog_Title", "LanguageTitle"}, {"Static1", "LanguageText1"},
    {"Next", "LanguageNext"}, {"Cancel", "LanguageCancel"},
};
const KeyVariable kWelcomeTexts[] = {
    {"Dialog_Title", "WelcomeTitle"}, {"Static1", "WelcomeText1"}, {"Static2", "WelcomeText2"},
    {"Static3", "WelcomeText3"}, {"Static4", "WelcomeText4"}, {"Back", "WelcomeBack"},
    {"Next", "WelcomeNext"}, {"Cancel", "WelcomeCancel"},
};
const KeyVariable kLicenseTexts[] = {
    {"Dialog_Title", "LicenseTitle"}, {"Static1", "LicenseText1"}, {"Static2", "LicenseText2"},
    {"Back", "LicenseBack"}, {"Yes", "LicenseYes"}, {"No", "LicenseNo"},
};
const KeyVariable kReadmeTexts[] = {
    {"Dialog_Title", "ReadmeTitle"}, {"Static1", "ReadmeText1"}, {"Back", "ReadmeBack"},
    {"Next", "ReadmeNext"}, {"Cancel", "ReadmeCancel"},
};
const KeyVariable kUserInfoTexts[] = {
    {"Dialog_Title", "UserInfoTitle"}, {"Static1", "UserInfoText1"}, {"Static2", "UserInfoText2"},
    {"Static3", "UserInfoText3"}, {"Static4", "UserInfoText4"}, {"Back", "UserInfoBack"},
    {"Next", "UserInfoNext"}, {"Cancel", "UserInfoCancel"},
};
// There is no key for the target directory page's sixth static.
const KeyVariable kTargetDirTexts[] = {
    {"Dialog_Title", "TargetDirTitle"}, {"Static1", "TargetDirText1"},
    {"Static2", "TargetDirText2"}, {"Static3", "TargetDirText3"},
    {"Static4", "TargetDirText4"}, {"Static5", "TargetDirText5"},
    {"Static7", "TargetDirText7"}, {"Browse", "TargetDirBrowse"},
    {"Back", "TargetDirBack"}, {"Next", "TargetDirNext"}, {"Cancel", "TargetDirCancel"},
};
const KeyVariable kChooseDirTexts[] = {
    {"Dialog_Title", "ChooseDirTitle"}, {"Static1", "ChooseDirText1"},
};
const KeyVariable kProgramGroupTexts[] = {
    {"Dialog_Title", "ProgmanTitle"}, {"Static1", "ProgmanText1"}, {"Static2", "ProgmanText2"},
    {"Static3", "ProgmanText3"}, {"Back", "ProgmanBack"}, {"Next", "ProgmanNext"},
    {"Cancel", "ProgmanCancel"},
};
const KeyVariable kStartTexts[] = {
    {"Dialog_Title", "StartTitle"}, {"Static1", "StartSText1"}, {"Static2", "StartSText2"},
    {"String1", "StartEText1"}, {"String2", "StartEText2"}, {"Back", "StartBack"},
    {"Next", "StartNext"}, {"Cancel", "StartCancel"},
};
const KeyVariable kProcessTexts[] = {
    {"Dialog_Title", "ProcessTitle"}, {"Cancel", "ProcessCancel"},
    {"Problems", "ProcessProblems"}, {"ProblemsNotSaved", "ProcessProblemsNotSaved"},
};
// Check1 and Check2 are loaded apart: each only with its check box.
const KeyVariable kFinishTexts[] = {
    {"Dialog_Title", "FinishTitle"}, {"Static1", "FinishText1"}, {"Static2", "FinishText2"},
    {"Back", "FinishBack"}, {"Finish", "FinishFinish"},
};
const KeyVariable kExitTexts[] = {
    {"Dialog_Title", "ExitSetupTitle"}, {"Static1", "ExitSetupText1"},
    {"Static2", "ExitSetupText2"}, {"Static3", "ExitSetupText3"},
    {"Resume", "ExitResume"}, {"Exit", "ExitExit"},
};
const KeyVariable kReinstallTexts[] = {
    {"Dialog_Title", "ReinstallDialogTitle"}, {"Static1", "ReinstallDialogText"},
    {"Yes", "ReinstallDialogYes"}, {"No", "ReinstallDialogNo"},
    {"Cancel", "ReinstallDialogCancel"}, {"Error1", "ReinstallDialogError1"},
};

constexpr int kUninstallDialogLines = 13;

}  // namespace

std::optional<std::string> LanguageListEntry(const std::string& list, int index) {
    if (index < 0) return std::nullopt;
    std::size_t begin = 0;
    int entry = 0;
    for (std::size_t comma; (comma = list.find(',', begin)) != std::string::npos; begin = comma + 1) {
        if (entry++ == index) return list.substr(begin, comma - begin);
    }
    // The text after the last comma is an entry unless the list ends with
    // the comma (an empty list is one empty entry).
    if (entry == index && (begin == 0 || begin < list.size())) return list.substr(begin);
    return std::nullopt;
}

SetupContext::SetupContext(const SystemFacts& facts, std::string archivePath,
                           LoadingIndicatorFactory indicator) {
    Load(facts, indicator);
    // Last, so a setup whose files are all present reports the archive only.
    if (std::FILE* archive = std::fopen(archivePath.c_str(), "rb")) {
        std::fclose(archive);
    } else {
        throw FileException(archivePath, FileException::kNotFound);
    }
}

SetupContext::~SetupContext() {
    try {
        Close();
    } catch (...) {
        // The program is ending; there is no one left to tell.
    }
}

void SetupContext::Load(const SystemFacts& facts, const LoadingIndicatorFactory& indicator) {
    variables_.clear();
    SetVariable("ProgramFiles", facts.programFilesDir && !facts.programFilesDir->empty()
                                    ? *facts.programFilesDir
                                    : kDefaultProgramFiles);

    std::unique_ptr<LoadingIndicator> busy;
    if (indicator) busy = indicator();

    const std::string& program = facts.programFile;
    const std::size_t separator = program.find_last_of("\\/");
    if (separator == std::string::npos) {
        setupDir_.clear();
        fileFolder_.clear();
    } else {
        setupDir_ = program.substr(0, separator);
        fileFolder_ = program.substr(0, separator + 1);
    }
    windowsDir_ = facts.windowsDir;
    systemDir_ = facts.systemDir;

    SetVariable("SetupDir", setupDir_);
    SetVariable("WinDir", windowsDir_);
    SetVariable("WinSysDir", systemDir_);
    // The folders the facts hold, or all when nothing could name them later,
    // are set now; the others when first read.
    nameShellFolder_ = facts.nameShellFolder;
    for (std::optional<std::string>& folder : namedFolders_) folder.reset();
    someFolderUnnamed_ = false;
    static_assert(std::size(kFolderVariableTable) == kFolderVariables, "one entry per folder variable");
    for (std::size_t i = 0; i < kFolderVariables; ++i) {
        const FolderVariable& variable = kFolderVariableTable[i];
        const int csidl = facts.isNT ? variable.csidl : variable.csidl9x;
        unnamedFolders_[i] = UnnamedFolder{};
        if (!nameShellFolder_ || facts.shellFolders.count(csidl)) {
            SetVariable(variable.name, facts.ShellFolder(csidl) + variable.suffix);
        } else {
            unnamedFolders_[i] = UnnamedFolder{variable.name, csidl, variable.suffix};
            someFolderUnnamed_ = true;
        }
    }
    SetVariable("TempDir", facts.tempDir);

    script_ = std::make_unique<SetupScript>(SetupScript::FromFile(ScriptPath("Setup.ini"), "Setup.ini"));

    // GENERAL_INFO and SETUP_INFO down to SetupLanguages.
    const char* const generalInfo[] = {"ProductName", "CompanyName", "ProductVersion",
                                       "ProductDescription", "ProductURL"};
    for (const char* key : generalInfo) SetVariable(key, script_->ReadString("GENERAL_INFO", key, ""));
    SetVariable("Copyright", script_->ReadString("GENERAL_INFO", "CopyrightNotice", ""));

    const char* const setupInfo[] = {"EnableUninstaller", "AddRemoveProgramsDescription", "SetupType",
                                     "ForceRestart"};
    for (const char* key : setupInfo) SetVariable(key, script_->ReadString("SETUP_INFO", key, ""));
    expressSetup_ = LeadingInt(variables_["SetupType"]) == 1;

    SetVariable("CommonFiles", facts.commonFilesDir && !facts.commonFilesDir->empty()
                                   ? *facts.commonFilesDir
                                   : kDefaultCommonFiles);

    std::string installPath = script_->ReadString("SETUP_INFO", "DefaultInstallationPath", "");
    ExpandVariables(installPath);
    SetVariable("DefaultInstallationPath", installPath);
    SetVariable("AppDir", installPath);
    const std::size_t lastBackslash = installPath.rfind('\\');
    SetVariable("DefaultDirectoryName",
                lastBackslash == std::string::npos ? std::string() : installPath.substr(lastBackslash + 1));

    std::string group = script_->ReadString("SETUP_INFO", "DefaultShortcutFolderName", "");
    ExpandVariables(group);
    SetVariable("DefaultShortcutFolderName", group);
    SetVariable("OutputProgramGroup", group);

    SetVariable("TestReinstall", script_->ReadString("SETUP_INFO", "TestReinstall", ""));
    SetVariable("TestReinstallRegKey", script_->ReadString("SETUP_INFO", "TestReinstallRegKey", ""));
    SetVariable("TextLogFileFormat", script_->ReadString("SETUP_INFO", "TextLogFileFormat", "No"));
    LoadScriptKey("SETUP_INFO", "DefaultSetupLanguage");
    LoadScriptKey("SETUP_INFO", "SetupLanguages");

    std::string language = GetVariable("DefaultSetupLanguage");
    languageFileName_ = language.empty() ? "English.dat" : language + ".dat";
    language_ = std::make_unique<SetupScript>(
        SetupScript::FromFile(ScriptPath(languageFileName_), languageFileName_));

    LoadRemainingKeys();
    switches_ = ReadSwitches();
    // The texts added after the first language files were made: a language
    // file without them still says what happened.
    SetVariable("ProcessProblems", kDefaultProblemsText);
    SetVariable("ProcessProblemsNotSaved", kDefaultProblemsNotSavedText);
    LoadLanguageTexts(false);
    pages_ = PageTable(switches_, expressSetup_);
}

void SetupContext::LoadRemainingKeys() {
    LoadScriptKey("SETUP_INFO", "RequiredDiskSpace");
    for (const KeyVariable& k : kSystemRequirements) LoadScriptKey("SYSTEM_REQUIREMENTS", k.key, k.variable);

    if (std::optional<std::string> before = ReadCommand("RunBeforeInstall", "BeforeInstall")) {
        ExpandVariables(*before);
        if (!before->empty()) beforeInstall_ = ProgramRunner::Parse(*before);
    }
    afterInstall_ = ReadCommand("RunAfterInstall", "AfterInstall");
    beforeUninstall_ = ReadCommand("RunBeforeUninstall", "BeforeUninstall");

    for (const KeyVariable& k : kDialogSwitches) LoadScriptKey("DIALOGS", k.key, k.variable);
    if (GetBoolVariable("DlgSplashWindow")) {
        LoadScriptKey("SPLASH_WINDOW", "Bitmap_Pathname", "SplWBitmap_Pathname");
        LoadScriptKey("SPLASH_WINDOW", "Bitmap_Duration", "SplWBitmap_Duration");
    }
    if (GetBoolVariable("DlgCustomDialogImage")) {
        LoadScriptKey("DIALOGS", "CustomDialogBitmap_Pathname", "CustomDlgBitmap_Pathname");
    }
    if (GetBoolVariable("DlgSetupWindow")) {
        for (const char* key : kSetupWindowKeys) LoadScriptKey("SETUP_WINDOW", key, std::string("SW") + key);
    }
    if (GetBoolVariable("DlgLicenseDialog")) LoadScriptKey("LICENSE_DIALOG", "License_Pathname");
    if (GetBoolVariable("DlgReadmeDialog")) LoadScriptKey("README_DIALOG", "Readme_Pathname");
    if (GetBoolVariable("DlgFinishDialog")) {
        finish_.viewReadmeCheckBox = script_->ReadBool("FINISH_DIALOG", "Show_ViewReadme_CheckBox", false);
        if (finish_.viewReadmeCheckBox) {
            finish_.viewReadmeChecked = script_->ReadBool("FINISH_DIALOG", "Show_ViewReadme_Checked", false);
            LoadScriptKey("FINISH_DIALOG", "Readme_Pathname", "FinalReadmePathname");
        }
        finish_.runApplicationCheckBox =
            script_->ReadBool("FINISH_DIALOG", "Show_RunApplication_CheckBox", false);
        if (finish_.runApplicationCheckBox) {
            finish_.runApplicationChecked =
                script_->ReadBool("FINISH_DIALOG", "Show_RunApplication_Checked", false);
            LoadScriptKey("FINISH_DIALOG", "Application_Pathname");
        }
    }
}

std::optional<std::string> SetupContext::ReadCommand(const std::string& enableKey, const std::string& key) {
    if (!script_->ReadBool("RUNAPPS", enableKey, false)) return std::nullopt;
    std::string command = script_->ReadString("RUNAPPS", key, "");
    if (command.empty()) return std::nullopt;
    return command;
}

PageSwitches SetupContext::ReadSwitches() {
    PageSwitches s;
    s.language = GetBoolVariable("DlgLanguageDialog");
    s.welcome = GetBoolVariable("DlgWelcomeDialog");
    s.license = GetBoolVariable("DlgLicenseDialog");
    s.readme = GetBoolVariable("DlgReadmeDialog");
    s.userInfo = GetBoolVariable("DlgUserInfoDialog");
    s.targetDirectory = GetBoolVariable("DlgTargetDirectoryDialog");
    s.programGroup = GetBoolVariable("DlgProgramGroupDialog");
    s.start = GetBoolVariable("DlgStartDialog");
    s.finish = GetBoolVariable("DlgFinishDialog");
    return s;
}

void SetupContext::LoadLanguageTexts(bool afterSwitch) {
    auto load = [this](const char* section, const auto& table) {
        for (const KeyVariable& k : table) LoadLanguageKey(section, k.key, k.variable);
    };
    const PageSwitches& s = switches_;
    // The language page and the reinstall question are over by the time the
    // language can be switched.
    if (!afterSwitch) {
        load("REINSTALL_DIALOG", kReinstallTexts);
        if (s.language) load("LANGUAGE_DIALOG", kLanguageTexts);
    }
    if (s.welcome) load("WELCOME_DIALOG", kWelcomeTexts);
    if (s.license) load("LICENSE_DIALOG", kLicenseTexts);
    if (s.readme) load("README_DIALOG", kReadmeTexts);
    if (s.userInfo) load("USER_INFO_DIALOG", kUserInfoTexts);
    if (s.targetDirectory) {
        load("TARGET_DIRECTORY_DIALOG", kTargetDirTexts);
        load("CHOOSE_DIRECTORY_DIALOG", kChooseDirTexts);
    }
    if (s.programGroup) load("PROGRAM_GROUP_DIALOG", kProgramGroupTexts);
    if (s.start) load("START_DIALOG", kStartTexts);
    load("PROCESS_DIALOG", kProcessTexts);
    if (s.finish) {
        load("FINISH_DIALOG", kFinishTexts);
        if (afterSwitch || finish_.viewReadmeCheckBox) LoadLanguageKey("FINISH_DIALOG", "Check1", "FinishCheck1");
        if (afterSwitch || finish_.runApplicationCheckBox) LoadLanguageKey("FINISH_DIALOG", "Check2", "FinishCheck2");
    }
    const bool anyPage = s.language || s.welcome || s.license || s.readme || s.userInfo ||
                         s.targetDirectory || s.programGroup || s.start || s.finish;
    if (afterSwitch || anyPage) load("EXIT_SETUP_DIALOG", kExitTexts);
}

std::string SetupContext::ScriptPath(const std::string& name) const {
    return fileFolder_ + name;
}

// ---- Variables ------------------------------------------------------------

std::string SetupContext::GetVariable(const std::string& name, bool expand) {
    NameFolderVariable(name);
    std::string value = variables_[name];
    if (expand) ExpandVariables(value);
    return value;
}

void SetupContext::SetVariable(const std::string& name, const std::string& value) {
    if (someFolderUnnamed_) {
        for (UnnamedFolder& folder : unnamedFolders_) {
            if (folder.name && name == folder.name) folder.name = nullptr;
        }
    }
    variables_[name] = value;
}

void SetupContext::NameFolderVariable(const std::string& name) const {
    if (!someFolderUnnamed_) return;
    for (UnnamedFolder& folder : unnamedFolders_) {
        if (!folder.name || name != folder.name) continue;
        variables_[name] = NamedShellFolder(folder.csidl) + folder.suffix;
        folder.name = nullptr;
    }
}

const std::string& SetupContext::NamedShellFolder(int csidl) const {
    static const std::string kNone;
    for (std::size_t i = 0; i < kShellFolders; ++i) {
        if (kSettingsShellFolders[i] != csidl) continue;
        // Asked once per folder; a folder the system cannot name reads as "".
        if (!namedFolders_[i]) namedFolders_[i] = nameShellFolder_(csidl).value_or(std::string());
        return *namedFolders_[i];
    }
    return kNone;
}

void SetupContext::NameShellFolders() const {
    if (!someFolderUnnamed_) return;
    for (const UnnamedFolder& folder : unnamedFolders_) {
        if (folder.name) NameFolderVariable(folder.name);
    }
    someFolderUnnamed_ = false;
}

const SetupContext::VariableMap& SetupContext::Variables() const {
    NameShellFolders();
    return variables_;
}

bool SetupContext::GetBoolVariable(const std::string& name) {
    const std::string value = GetVariable(name);
    return !value.empty() && (value[0] == 'Y' || value[0] == 'y' || value[0] == '1');
}

std::uint32_t SetupContext::GetIntVariable(const std::string& name, int base) {
    return ReadUnsigned32(GetVariable(name), base);
}

void SetupContext::ExpandVariables(std::string& text) const {
    const std::size_t maxLength = text.size() + kMaxExpansionGrowth;
    int replacements = 0;
    std::size_t position = 0;
    for (;;) {
        const std::size_t open = text.find('%', position);
        if (open == std::string::npos) return;
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) return;
        const std::string name = text.substr(open + 1, close - open - 1);
        NameFolderVariable(name);
        const auto it = variables_.find(name);
        if (it == variables_.end()) {
            position = open + 1;
            continue;
        }
        // A value that refers to itself would be replaced forever.
        const std::size_t newLength = text.size() - (close + 1 - open) + it->second.size();
        if (replacements == kMaxReplacements || newLength > maxLength) return;
        text.replace(open, close + 1 - open, it->second);
        ++replacements;
    }
}

bool SetupContext::LoadScriptKey(const std::string& section, const std::string& key,
                                 const std::string& variable) {
    if (!script_) return false;
    const std::string value = script_->ReadString(section, key, "");
    if (value.empty()) return false;
    SetVariable(variable.empty() ? key : variable, value);
    return true;
}

bool SetupContext::LoadLanguageKey(const std::string& section, const std::string& key,
                                   const std::string& variable) {
    if (!language_) return false;
    const std::string value = language_->ReadString(section, key, "");
    if (value.empty()) return false;
    SetVariable(variable.empty() ? key : variable, value);
    return true;
}

// ---- Script and commands ----------------------------------------------------

int SetupContext::RecordCount(const std::string& section) const {
    return script_ ? script_->LineCount(section) : 0;
}

bool SetupContext::ReadRecord(const std::string& section, int n, std::string& record) const {
    record.clear();
    return script_ ? script_->ReadLine(section, n, record) : false;
}

std::optional<std::string> SetupContext::ExpandAfterInstallCommand() {
    if (afterInstall_) ExpandVariables(*afterInstall_);
    return afterInstall_;
}

// ---- Languages ----------------------------------------------------------------

std::string SetupContext::LanguageString(int number) const {
    return language_ ? language_->ReadString("STRINGS", std::to_string(number), "") : std::string();
}

std::optional<std::string> SetupContext::SetupLanguage(int index) {
    return LanguageListEntry(GetVariable("SetupLanguages"), index);
}

void SetupContext::SwitchLanguage(const std::string& name) {
    const std::string fileName = name + ".dat";
    // Opened before the current file is dropped, so a failed switch leaves
    // the current language in place.
    auto next = std::make_unique<SetupScript>(SetupScript::FromFile(ScriptPath(fileName), fileName));
    language_ = std::move(next);
    languageFileName_ = fileName;
    SetVariable("DefaultSetupLanguage", name);
    LoadLanguageTexts(true);
}

// ---- Installation log -----------------------------------------------------------

InstallLog& SetupContext::CreateInstallLog(const std::string& folder, const std::string& fileName,
                                           bool disabled) {
    log_ = std::make_unique<InstallLog>(folder, fileName, disabled);
    log_->AddCommon("Application_Name=" + GetVariable("ProductName"));
    for (int i = 0; i < kUninstallDialogLines; ++i) {
        std::string line;
        if (language_) language_->ReadLine("UNINSTALL_DIALOG", i, line);
        log_->AddCommon(line);
    }
    if (beforeUninstall_) {
        ExpandVariables(*beforeUninstall_);
        log_->Add(LogItem::ProgramToRun, "BeforeUninstall=" + *beforeUninstall_);
    }
    return *log_;
}

void SetupContext::Close() {
    if (closed_) return;
    closed_ = true;
    // The run wrote its own log, encoded as asked.  A run without a log
    // leaves an older plain log of that folder to this step: the encoding
    // must find the file where a log of this run would be (an empty AppDir
    // names a bare "setup.log", not "\\setup.log").
    if (log_ && !log_->Disabled()) return;
    if (GetBoolVariable("TextLogFileFormat")) return;
    EncodeLogFile(JoinPath(GetVariable("AppDir"), "setup.log"));
}
