#include "PageTable.h"

PageTable::PageTable() {
    enabled_[static_cast<int>(WizardPage::Process)] = true;
    enabled_[static_cast<int>(WizardPage::FinalActions)] = true;
}

PageTable::PageTable(const PageSwitches& switches, bool expressSetup) : PageTable() {
    if (!expressSetup) {
        const bool wizard[] = {switches.language, switches.welcome,         switches.license,
                               switches.readme,   switches.userInfo,        switches.targetDirectory,
                               switches.programGroup, switches.start};
        for (int page = 0; page <= static_cast<int>(WizardPage::Start); ++page) enabled_[page] = wizard[page];
        enabled_[static_cast<int>(WizardPage::Finish)] = switches.finish;
        for (int page = 0; page <= static_cast<int>(WizardPage::Start); ++page) {
            if (enabled_[page]) {
                first_ = static_cast<WizardPage>(page);
                break;
            }
        }
    }
    current_ = first_;
}

std::optional<WizardPage> PageTable::Next() const {
    for (int page = static_cast<int>(current_) + 1; page < kWizardPageCount; ++page) {
        if (enabled_[page]) return static_cast<WizardPage>(page);
    }
    return std::nullopt;
}

std::optional<WizardPage> PageTable::Previous() const {
    for (int page = static_cast<int>(current_) - 1; page >= 0; --page) {
        if (enabled_[page]) return static_cast<WizardPage>(page);
    }
    return std::nullopt;
}
