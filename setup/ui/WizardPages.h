#pragma once
// The controllers of the wizard's pages, one class per page.  Each follows
// PageController's common behaviour and adds its own filling and commands.

#include <cstdint>

#include "PageController.h"

// Template 145: the languages of SetupLanguages, the current one selected;
// Next switches to the selected language when it is another one.
class LanguagePage : public PageController {
public:
    LanguagePage(SetupContext& context, HWND dialog) : PageController(context, dialog, kLanguageTexts) {}

protected:
    bool Fill() override;
    void OnNext() override;
};

// Template 130: Back is hidden when there is no language page to go back to.
class WelcomePage : public PageController {
public:
    WelcomePage(SetupContext& context, HWND dialog) : PageController(context, dialog, kWelcomeTexts) {}

protected:
    bool Fill() override;
};

// Template 131: the license text in a rich-edit control.  Yes goes on, No
// and Cancel (Escape) ask the exit confirmation.
class LicensePage : public PageController {
public:
    LicensePage(SetupContext& context, HWND dialog) : PageController(context, dialog, kLicenseTexts) {}
    bool OnCommand(HWND dialog, int id, int code) override;

protected:
    bool Fill() override;
};

// Template 135: the readme file's bytes as they are.
class ReadmePage : public PageController {
public:
    ReadmePage(SetupContext& context, HWND dialog) : PageController(context, dialog, kReadmeTexts) {}

protected:
    bool Fill() override;
};

// Template 143: three edit boxes that start empty; the setup keeps nothing
// typed there.
class UserInfoPage : public PageController {
public:
    UserInfoPage(SetupContext& context, HWND dialog) : PageController(context, dialog, kUserInfoTexts) {}
};

// Template 136: the installation folder (AppDir), with the required and the
// available space when the setup states a requirement.
class TargetDirectoryPage : public PageController {
public:
    TargetDirectoryPage(SetupContext& context, HWND dialog) : PageController(context, dialog, kTargetDirTexts) {}
    bool OnCommand(HWND dialog, int id, int code) override;

protected:
    bool Fill() override;
    void OnBack() override;
    void OnNext() override;

private:
    void Browse();
    // Shows the free space on the drive of `path` and enables Next only
    // when it is at least the required space.
    void UpdateSpace(const std::string& path);

    std::uint32_t requiredKb_ = 0;  // 0: the space lines are hidden
};

// Template 137: the Start-menu folder for the shortcuts (OutputProgramGroup),
// with the existing folders to pick from.
class ProgramGroupPage : public PageController {
public:
    ProgramGroupPage(SetupContext& context, HWND dialog) : PageController(context, dialog, kProgramGroupTexts) {}
    bool OnCommand(HWND dialog, int id, int code) override;

protected:
    bool Fill() override;
    void OnBack() override;
    void OnNext() override;
};

// Template 138, the start page: a summary of the folder and the program
// group before the installation starts.
class SummaryPage : public PageController {
public:
    SummaryPage(SetupContext& context, HWND dialog) : PageController(context, dialog, kStartTexts) {}

protected:
    bool Fill() override;
};

// Template 139: Finish is the only way out; it stores the check boxes'
// states as the finish page's choices.
class FinishPage : public PageController {
public:
    FinishPage(SetupContext& context, HWND dialog) : PageController(context, dialog, kFinishTexts) {}
    bool OnCommand(HWND dialog, int id, int code) override;

protected:
    bool Fill() override;
};
