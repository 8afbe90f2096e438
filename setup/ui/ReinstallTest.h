#pragma once
// The reinstall test: before the main window exists, look for an earlier
// installation of the product and ask whether to remove it first, install
// over it, or stop.

class SetupContext;

// True when the installation is to go on, false when setup.exe is to end
// (the earlier uninstaller was started, or the user cancelled).
//
// Nothing is asked when TestReinstall is false, or the key TestReinstallRegKey
// under HKEY_LOCAL_MACHINE does not open or has no value qndAppDir.  Then
// the reinstall dialog (template 159, texts ReinstallDialog...):
//  - Yes starts the UninstallString of the product's uninstall entry in its
//    own folder and returns false; when there is no such entry or it does
//    not start, a warning (ReinstallDialogError1, caption "Setup") and true;
//  - No takes the key's AppDir as DefaultInstallationPath and AppDir and its
//    AppShortcutFolder as DefaultShortcutFolderName and OutputProgramGroup,
//    each only when present, and returns true;
//  - Cancel (also Escape and the close box) returns false.
bool RunReinstallTest(SetupContext& context);
