/*
 * Prepares a folder for one setup.exe test run. The constructor copies the program and the test
 * archive in, and IniText builds Setup.ini and the language files in memory. WriteTexts writes
 * those files before Launch starts the program with the folder as its current directory. The
 * window helpers find the program's top-level windows by process id and class, so tests can wait
 * for its main window and wizard page. WindowsVersionOverride sets Wine's per-program Windows
 * version for setup.exe and deletes that key when destroyed.
 */
#include "SetupScenario.h"

#include <algorithm>

namespace {

const char kAppDefaultsKey[] = "Software\\Wine\\AppDefaults\\setup.exe";

void WriteText(const std::string& path, const std::string& text) {
    TestFolder::WriteBytes(path, text);
}

// These defaults describe a complete minimal setup; scenarios change them through Script() before
// the texts are written.
void BaseScript(IniText& ini) {
    ini.Set("GENERAL_INFO", "ProductName", SetupScenario::kProductName);
    ini.Set("GENERAL_INFO", "CompanyName", "Orlenta, Inc.");
    ini.Set("GENERAL_INFO", "ProductVersion", "3.0.1");
    // No uninstall registration or log left in the prefix by default; the
    // reinstall scenarios turn it on (the question needs it).
    ini.Set("SETUP_INFO", "EnableUninstaller", "No");
    ini.Set("SETUP_INFO", "SetupType", "0");
    ini.Set("SETUP_INFO", "DefaultInstallationPath", "%ProgramFiles%\\Zentrik GUI Test");
    ini.Set("SETUP_INFO", "DefaultShortcutFolderName", "Zentrik GUI Test");
    ini.Set("SETUP_INFO", "TestReinstall", "No");
    ini.Set("SETUP_INFO", "DefaultSetupLanguage", "English");
    ini.Set("SETUP_INFO", "SetupLanguages", "English,Deutsch");
    ini.Set("SYSTEM_REQUIREMENTS", "AnyWindows", "Yes");
    ini.Set("DIALOGS", "SplashWindow", "No");
    ini.Set("DIALOGS", "SetupWindow", "No");
    ini.Set("DIALOGS", "WelcomeDialog", "Yes");
    ini.Set("DIALOGS", "FinishDialog", "No");
}

void BaseLanguage(IniText& ini, const std::string& language) {
    ini.Set("WELCOME_DIALOG", "Dialog_Title", "Welcome");
    // The language name goes into the welcome text, so the English and Deutsch files show
    // different text.
    ini.Set("WELCOME_DIALOG", "Static1", "Welcome to %ProductName% (" + language + ").");
    ini.Set("WELCOME_DIALOG", "Back", "< &Back");
    ini.Set("WELCOME_DIALOG", "Next", "&Next >");
    ini.Set("WELCOME_DIALOG", "Cancel", "Cancel");
    ini.Set("PROCESS_DIALOG", "Dialog_Title", "Installing");
    ini.Set("PROCESS_DIALOG", "Cancel", "Cancel");
    ini.Set("FINISH_DIALOG", "Dialog_Title", "Setup Complete");
    ini.Set("FINISH_DIALOG", "Static1", "%ProductName% is installed.");
    ini.Set("FINISH_DIALOG", "Check1", "View the readme");
    ini.Set("FINISH_DIALOG", "Check2", "Start %ProductName%");
    ini.Set("FINISH_DIALOG", "Back", "< &Back");
    ini.Set("FINISH_DIALOG", "Finish", "&Finish");
    ini.Set("EXIT_SETUP_DIALOG", "Dialog_Title", "Exit Setup");
    ini.Set("EXIT_SETUP_DIALOG", "Static1", "Setup is not complete.");
    ini.Set("EXIT_SETUP_DIALOG", "Resume", "&Resume");
    ini.Set("EXIT_SETUP_DIALOG", "Exit", "E&xit Setup");
    ini.Set("REINSTALL_DIALOG", "Dialog_Title", "Reinstall %ProductName%");
    ini.Set("REINSTALL_DIALOG", "Static1",
            "%ProductName% is already installed. Remove the earlier installation first?");
    ini.Set("REINSTALL_DIALOG", "Yes", "&Yes");
    ini.Set("REINSTALL_DIALOG", "No", "&No");
    ini.Set("REINSTALL_DIALOG", "Cancel", "Cancel");
    ini.Set("REINSTALL_DIALOG", "Error1", "The earlier installation of %ProductName% could not be removed.");
    ini.Set("STRINGS", "1", "System requirements");
    ini.Set("STRINGS", "10", "Restart");
    ini.Set("STRINGS", "11", "Setup must restart Windows. Restart now?");
    ini.Set("STRINGS", "21", "%1 is not supported. Setup will end. (%1)");
    ini.Set("STRINGS", "22", "%1 is not supported. Setup will go on. (%1)");
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    // Returning TRUE keeps EnumWindows going over every top-level window.
    return TRUE;
}

// Collects all top-level windows first and then keeps those whose owning process is the program's
// own.
std::vector<HWND> WindowsOf(const guidriver::Program& program) {
    std::vector<HWND> all;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    std::vector<HWND> own;
    for (HWND window : all) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == program.processId()) own.push_back(window);
    }
    return own;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    // Longer class names are cut to the 64-byte buffer; if the call fails, the name stays empty.
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace

// Only the first non-record line with this key is replaced, and a record with the same text never
// matches. A new key goes to the end of its section, and Section creates the section if needed.
void IniText::Set(const std::string& section, const std::string& key, const std::string& value) {
    Keys& keys = Section(section);
    for (Line& line : keys) {
        if (!line.record && line.key == key) {
            line.value = value;
            return;
        }
    }
    keys.push_back({key, value, false});
}

void IniText::AddRecord(const std::string& section, const std::string& record) {
    Section(section).push_back({record, "", true});
}

// Every matching key line is removed. A section that did not exist is created empty, so its header
// still appears in Text.
void IniText::Remove(const std::string& section, const std::string& key) {
    Keys& keys = Section(section);
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const Line& l) { return !l.record && l.key == key; }),
               keys.end());
}

// A linear search; sections are added in the order first used, and Text writes them in that order.
IniText::Keys& IniText::Section(const std::string& name) {
    for (auto& section : sections_) {
        if (section.first == name) return section.second;
    }
    sections_.push_back({name, {}});
    return sections_.back().second;
}

// For example, Set("A", "k", "v") followed by AddRecord("A", "r") gives "[A]\r\nk=v\r\nr\r\n\r\n",
// so each section ends with an empty line.
std::string IniText::Text() const {
    std::string text;
    for (const auto& section : sections_) {
        text += "[" + section.first + "]\r\n";
        for (const Line& line : section.second) text += line.record ? line.key + "\r\n" : line.key + "=" + line.value + "\r\n";
        text += "\r\n";
    }
    return text;
}

SetupScenario::SetupScenario() : SetupScenario(guidriver::WindowsPath(SETUP_EXE)) {}

SetupScenario::SetupScenario(const std::string& setupExe) {
    // FALSE tells CopyFileA to overwrite a file already at the destination.
    CopyFileA(setupExe.c_str(), File("setup.exe").c_str(), FALSE);
    CopyFileA(guidriver::WindowsPath(SETUP_TEST_ARCHIVE).c_str(), File("setup.zip").c_str(), FALSE);
    BaseScript(script_);
    BaseLanguage(english_, "English");
}

SetupScenario::~SetupScenario() {
    program_.Terminate();
    // The folder goes with TestFolder; a program it started may still hold
    // it for a moment, which only leaves a stray folder in TEMP.
}

// Deutsch.dat is rebuilt and written on every call, with only its welcome title changed. Because
// the constructor already copied setup.zip in, leaving it out means deleting it here.
void SetupScenario::WriteTexts() {
    auto omitted = [this](const char* name) {
        return std::find(omitted_.begin(), omitted_.end(), name) != omitted_.end();
    };
    if (!omitted("Setup.ini")) WriteText(File("Setup.ini"), script_.Text());
    if (!omitted("English.dat")) WriteText(File("English.dat"), english_.Text());
    IniText deutsch;
    BaseLanguage(deutsch, "Deutsch");
    deutsch.Set("WELCOME_DIALOG", "Dialog_Title", "Willkommen");
    WriteText(File("Deutsch.dat"), deutsch.Text());
    if (omitted("setup.zip")) DeleteFileA(File("setup.zip").c_str());
}

bool SetupScenario::Launch(const std::string& arguments) {
    // setup.zip is opened by bare name in the current directory.
    return program_.Start(File("setup.exe"), arguments, Folder());
}

HWND SetupMainWindowOf(const guidriver::Program& program) {
    for (HWND window : WindowsOf(program)) {
        // Takes the first of the program's windows with this class, whether shown or not.
        if (ClassOf(window) == "DIVediz") return window;
    }
    return nullptr;
}

// The wait also stops once the program has ended, leaving page as nullptr. A page is a visible
// standard dialog ("#32770") owned by the main window, which must already exist.
HWND WaitForPage(const guidriver::Program& program, int timeoutMs) {
    HWND page = nullptr;
    guidriver::WaitUntil(
        [&] {
            HWND main = SetupMainWindowOf(program);
            for (HWND window : WindowsOf(program)) {
                if (main && ClassOf(window) == "#32770" && IsWindowVisible(window) &&
                    GetWindow(window, GW_OWNER) == main) {
                    page = window;
                    return true;
                }
            }
            return !program.Running();
        },
        timeoutMs);
    return page;
}

WindowsVersionOverride::WindowsVersionOverride(const char* version) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kAppDefaultsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        // The length passed includes the terminating null, as REG_SZ data expects. If the key
        // cannot be created, nothing is written.
        RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       static_cast<DWORD>(strlen(version) + 1));
        RegCloseKey(key);
    }
}

// Deleting the whole key removes the Version value written by the constructor.
WindowsVersionOverride::~WindowsVersionOverride() { RegDeleteKeyA(HKEY_CURRENT_USER, kAppDefaultsKey); }
