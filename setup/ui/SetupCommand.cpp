#include "SetupCommand.h"

namespace {

struct PageCommand {
    WizardPage page;
    SetupCommand command;
};

constexpr PageCommand kPageCommands[] = {
    {WizardPage::Language, CmdShowLanguage},
    {WizardPage::Welcome, CmdShowWelcome},
    {WizardPage::License, CmdShowLicense},
    {WizardPage::Readme, CmdShowReadme},
    {WizardPage::UserInfo, CmdShowUserInfo},
    {WizardPage::TargetDirectory, CmdShowTargetDirectory},
    {WizardPage::ProgramGroup, CmdShowProgramGroup},
    {WizardPage::Start, CmdShowStart},
    {WizardPage::Process, CmdShowProcess},
    {WizardPage::Finish, CmdShowFinish},
    {WizardPage::FinalActions, CmdFinalActions},
};

}  // namespace

SetupCommand ShowPageCommand(WizardPage page) {
    for (const PageCommand& entry : kPageCommands) {
        if (entry.page == page) return entry.command;
    }
    return CmdEnd;
}

std::optional<WizardPage> PageOfCommand(unsigned command) {
    for (const PageCommand& entry : kPageCommands) {
        if (entry.command == command) return entry.page;
    }
    return std::nullopt;
}
