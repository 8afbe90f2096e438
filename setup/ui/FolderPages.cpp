// The target directory and the program group pages: where the product goes
// and where its shortcuts go.  Both write their variable only when left
// through Next or Back, and Back restores the setup's default.
#include "PageRules.h"
#include "PageSystem.h"
#include "Paths.h"
#include "SetupCommand.h"
#include "SetupContext.h"
#include "WizardPages.h"

// ---- Target directory ---------------------------------------------------------------

bool TargetDirectoryPage::Fill() {
    const std::string folder = Variable("AppDir");
    SetItemText(IDC_EDIT, folder);
    requiredKb_ = Context().GetIntVariable("RequiredDiskSpace", 10);
    if (requiredKb_ != 0) {
        SetItemText(IDC_REQUIRED_LABEL, Variable(kRequiredSpaceLabel));
        SetItemText(IDC_AVAILABLE_LABEL, Variable(kAvailableSpaceLabel));
        SetItemText(IDC_REQUIRED_SPACE, KilobyteText(requiredKb_));
        UpdateSpace(folder);
    } else {
        for (int id : {IDC_REQUIRED_LABEL, IDC_REQUIRED_SPACE, IDC_AVAILABLE_LABEL, IDC_AVAILABLE_SPACE}) {
            ShowItem(id, false);
        }
    }
    return true;
}

bool TargetDirectoryPage::OnCommand(HWND dialog, int id, int code) {
    if (id == IDC_BROWSE) {
        Browse();
        return true;
    }
    return PageController::OnCommand(dialog, id, code);
}

void TargetDirectoryPage::OnNext() {
    // Enter reaches the default button even while it is disabled for want
    // of space.
    if (!IsWindowEnabled(Item(IDC_NEXT))) return;
    const std::string folder = ItemText(IDC_EDIT);
    if (folder.empty()) return;
    Context().SetAppDir(folder);
    End(CmdNext);
}

void TargetDirectoryPage::OnBack() {
    Context().SetAppDir(Variable("DefaultInstallationPath"));
    End(CmdBack);
}

void TargetDirectoryPage::Browse() {
    const std::optional<std::string> chosen =
        BrowseForFolder(Dialog(), Variable(kChooseDirTitle), Variable(kChooseDirPrompt));
    if (!chosen) return;
    const std::string folder = JoinPath(*chosen, Variable("DefaultDirectoryName"));
    SetItemText(IDC_EDIT, folder);
    if (requiredKb_ != 0) UpdateSpace(folder);
}

void TargetDirectoryPage::UpdateSpace(const std::string& path) {
    const std::uint32_t freeKb = FreeDiskSpaceKb(path);
    EnableWindow(Item(IDC_NEXT), freeKb >= requiredKb_);
    SetItemText(IDC_AVAILABLE_SPACE, KilobyteText(freeKb));
}

// ---- Program group ------------------------------------------------------------------

bool ProgramGroupPage::Fill() {
    SetItemText(IDC_EDIT, Variable("OutputProgramGroup"));
    HWND list = Item(IDC_LIST);
    for (const std::string& group : ProgramGroupsIn(ProgramsFolder())) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.c_str()));
    }
    const std::string preselected = Variable("DefaultShortcutFolderName");
    SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(preselected.c_str()));
    return true;
}

bool ProgramGroupPage::OnCommand(HWND dialog, int id, int code) {
    if (id == IDC_LIST) {
        if (code != LBN_SELCHANGE) return false;
        if (const std::optional<std::string> group = SelectedListText(IDC_LIST)) SetItemText(IDC_EDIT, *group);
        return true;
    }
    return PageController::OnCommand(dialog, id, code);
}

void ProgramGroupPage::OnNext() {
    const std::string group = ItemText(IDC_EDIT);
    if (group.empty()) return;
    Context().SetOutputProgramGroup(group);
    End(CmdNext);
}

void ProgramGroupPage::OnBack() {
    Context().SetOutputProgramGroup(Variable("DefaultShortcutFolderName"));
    End(CmdBack);
}
