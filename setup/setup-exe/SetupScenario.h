#pragma once
// For the tests, screenshots and benchmark of setup.exe under Wine: a setup
// folder of the scenario's own (a copy of setup.exe, Setup.ini, the two
// language files, setup.zip) and the running program, started with that
// folder as its current directory, as a user starting it from the folder.
//
// The setup script and the language file start from a small complete
// setup (one welcome page, no background, no splash, any Windows); each
// scenario changes the keys it is about.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "GuiDriver.h"
#include "TestFolder.h"

// An INI-style text file kept as sections of keys in their order.
class IniText {
public:
    // Sets `key` in `section`, adding either where missing.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Removes `key` from `section`; nothing when it is not there.
    void Remove(const std::string& section, const std::string& key);
    // Adds a line that is a record, not a key (the action sections).
    void AddRecord(const std::string& section, const std::string& record);
    // The file's text, CR LF line ends.
    std::string Text() const;

private:
    struct Line {
        std::string key;
        std::string value;
        bool record;  // written as the key alone
    };
    using Keys = std::vector<Line>;
    Keys& Section(const std::string& name);
    std::vector<std::pair<std::string, Keys>> sections_;
};

class SetupScenario {
public:
    static constexpr char kProductName[] = "Zentrik GUI Test";

    // Makes the folder with setup.exe (this build's, or the program at the
    // Windows path `setupExe`) and setup.zip; the texts are written by Start.
    SetupScenario();
    explicit SetupScenario(const std::string& setupExe);
    ~SetupScenario();
    SetupScenario(const SetupScenario&) = delete;
    SetupScenario& operator=(const SetupScenario&) = delete;

    IniText& Script() { return script_; }
    IniText& English() { return english_; }
    // Leaves a file out of the folder ("Setup.ini", "English.dat", "setup.zip").
    void Omit(const std::string& name) { omitted_.push_back(name); }
    // The folder, as Windows names it (no trailing backslash).
    std::string Folder() const { return folder_.Name(); }
    std::string File(const std::string& name) const { return folder_.File(name).string(); }

    // Writes the texts and starts setup.exe with `arguments`.  False when
    // the program did not start.
    bool Start(const std::string& arguments = "") {
        WriteTexts();
        return Launch(arguments);
    }
    // The two halves of Start, for a benchmark that times the program's
    // start alone: the texts (Setup.ini and the language files, less what
    // Omit left out), then setup.exe itself.
    void WriteTexts();
    bool Launch(const std::string& arguments = "");
    guidriver::Program& Program() { return program_; }
    // The exit code once the program has ended within `timeoutMs`;
    // STILL_ACTIVE when it still runs.
    DWORD ExitCode(int timeoutMs = guidriver::kDefaultTimeoutMs) { return program_.Wait(timeoutMs); }

private:
    TestFolder folder_;
    IniText script_;
    IniText english_;
    std::vector<std::string> omitted_;
    guidriver::Program program_;
};

// The main window of the running setup.exe ("DIVediz"), shown or not;
// nullptr when there is none.
HWND SetupMainWindowOf(const guidriver::Program& program);

// The wizard's current page, once one shows: the program's visible dialog
// that is owned by its main window.  nullptr when none showed in time.
HWND WaitForPage(const guidriver::Program& program, int timeoutMs = guidriver::kDefaultTimeoutMs);

// setup.exe reports the Windows version `version` ("win98", "winxp", ...),
// as Wine's per-program settings make it, for the life of the object.
class WindowsVersionOverride {
public:
    explicit WindowsVersionOverride(const char* version);
    ~WindowsVersionOverride();
    WindowsVersionOverride(const WindowsVersionOverride&) = delete;
    WindowsVersionOverride& operator=(const WindowsVersionOverride&) = delete;
};
