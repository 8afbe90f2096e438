#pragma once
// The uninstaller's thirteen texts.  The installer copies them from the
// UNINSTALL_DIALOG section of the chosen language file into the COMMON
// lines of setup.log, as "key=value" lines; "%ProductName%" in them stands
// for the product name of the "Application_Name=" line.

#include <array>
#include <iterator>
#include <cstddef>
#include <string>

struct UninstallLog;

enum class UninstallText {
    kTitle,       // caption of every uninstaller window
    kConfirm,     // the question before anything is removed
    kYes,         // its buttons
    kNo,
    kWait,        // the progress window's text
    kPreparing,   // status while the program to run first runs
    kRegistry,    // status while registry keys go
    kFiles,       // ... files
    kFolders,     // ... folders
    kDone,        // end message when everything went
    kIncomplete,  // end message before the list of what stayed
    kRestart,     // added when files go at the next restart
    kClose,       // the end window's button
};

struct UninstallTextEntry {
    UninstallText id;
    const char* key;      // as the language file names it
    const char* english;  // the built-in text for a key the log lacks
};

// In the order of UninstallText, which is the order of the language files.
inline constexpr UninstallTextEntry kUninstallTexts[] = {
    {UninstallText::kTitle, "Title", "%ProductName% Uninstall"},
    {UninstallText::kConfirm, "Confirm",
     "Do you want to remove %ProductName% and all of its components from your computer?"},
    {UninstallText::kYes, "Yes", "&Yes"},
    {UninstallText::kNo, "No", "&No"},
    {UninstallText::kWait, "Wait", "Please wait while %ProductName% is removed from your computer."},
    {UninstallText::kPreparing, "Preparing", "Preparing the removal..."},
    {UninstallText::kRegistry, "Registry", "Removing registry entries..."},
    {UninstallText::kFiles, "Files", "Removing files..."},
    {UninstallText::kFolders, "Folders", "Removing folders..."},
    {UninstallText::kDone, "Done", "%ProductName% was removed from your computer."},
    {UninstallText::kIncomplete, "Incomplete",
     "%ProductName% was removed, but the following items could not be removed. You may delete them yourself:"},
    {UninstallText::kRestart, "Restart", "Some files were in use; they will be removed when Windows restarts."},
    {UninstallText::kClose, "Close", "Close"},
};
inline constexpr std::size_t kUninstallTextCount = std::size(kUninstallTexts);

class UninstallTexts {
public:
    // The texts of the log's COMMON lines.  A key that is missing, or whose
    // value is empty (a caption or a button without text helps nobody),
    // gets the built-in English text.  The product name is the log's
    // Application_Name, or `fallbackName` when that is missing or empty.
    static UninstallTexts FromLog(const UninstallLog& log, const std::string& fallbackName);
    // Every text built in, for `productName`.
    static UninstallTexts English(const std::string& productName);

    // The text, "%ProductName%" replaced by the product name.
    const std::string& operator[](UninstallText id) const { return texts_[static_cast<std::size_t>(id)]; }
    const std::string& ProductName() const { return productName_; }

private:
    std::string productName_;
    std::array<std::string, kUninstallTextCount> texts_;
};
