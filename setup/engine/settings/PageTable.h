#pragma once
// The wizard's pages in their fixed order, which of them this setup shows,
// and where the wizard stands.  Filled once when the settings load; only the
// current page moves afterwards.

#include <array>
#include <optional>

enum class WizardPage {
    Language = 0,
    Welcome = 1,
    License = 2,
    Readme = 3,
    UserInfo = 4,
    TargetDirectory = 5,
    ProgramGroup = 6,
    Start = 7,
    Process = 8,
    Finish = 9,
    FinalActions = 10,
};

inline constexpr int kWizardPageCount = 11;

// The switches of the DIALOGS section that decide which pages exist.
struct PageSwitches {
    bool language = false;
    bool welcome = false;
    bool license = false;
    bool readme = false;
    bool userInfo = false;
    bool targetDirectory = false;
    bool programGroup = false;
    bool start = false;
    bool finish = false;
};

class PageTable {
public:
    // All pages disabled except Process and FinalActions, which every setup
    // has; first and current page Process.
    PageTable();

    // In normal setup each page from Language to Start, and Finish, follows
    // its switch.  Express setup shows no wizard pages whatever the switches
    // say: only Process and FinalActions.  The first page is the first
    // enabled one among Language to Start, else Process (always Process in
    // express setup); the current page becomes the first page.
    PageTable(const PageSwitches& switches, bool expressSetup);

    bool Enabled(WizardPage page) const { return enabled_[static_cast<int>(page)]; }
    WizardPage First() const { return first_; }
    WizardPage Current() const { return current_; }
    // Each page's handler sets itself current just before its dialog runs.
    void SetCurrent(WizardPage page) { current_ = page; }

    // The first enabled page after the current one, up to FinalActions;
    // none when no later page is enabled.
    std::optional<WizardPage> Next() const;
    // The last enabled page before the current one, down to Language; none
    // when no earlier page is enabled (Back then ends the setup).
    std::optional<WizardPage> Previous() const;

private:
    std::array<bool, kWizardPageCount> enabled_{};
    WizardPage first_ = WizardPage::Process;
    WizardPage current_ = WizardPage::Process;
};
