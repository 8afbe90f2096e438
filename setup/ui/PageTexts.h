#pragma once
// Which variable gives which text of each page: the dialog's caption and
// the controls a page always fills.  Texts a page fills only in some cases
// (the target directory page's space labels, the finish page's check boxes)
// are its own business.  The language file fills the variables (languages
// and dialog strings); an unset variable gives an empty text.  Plain data,
// so a native test checks every name against the language files.

#include <cstddef>
#include <iterator>

#include "resource.h"

struct ControlText {
    int id;
    const char* variable;
};

struct TextTable {
    const char* title;  // variable of the dialog's caption
    const ControlText* controls;
    std::size_t count;
    const ControlText* begin() const { return controls; }
    const ControlText* end() const { return controls + count; }
};

// Cancel and the license page's Yes and No are the system's button ids.
inline constexpr int kCancelId = 2;
inline constexpr int kYesId = 6;
inline constexpr int kNoId = 7;

inline constexpr ControlText kExitSetupControls[] = {
    {IDC_STATIC1, "ExitSetupText1"}, {IDC_STATIC2, "ExitSetupText2"}, {IDC_STATIC3, "ExitSetupText3"},
    {IDC_BACK, "ExitResume"},        {IDC_EXIT, "ExitExit"},
};
inline constexpr ControlText kLanguageControls[] = {
    {IDC_STATIC1, "LanguageText1"}, {IDC_NEXT, "LanguageNext"}, {kCancelId, "LanguageCancel"},
};
inline constexpr ControlText kWelcomeControls[] = {
    {IDC_STATIC1, "WelcomeText1"}, {IDC_STATIC2, "WelcomeText2"}, {IDC_STATIC3, "WelcomeText3"},
    {IDC_STATIC4, "WelcomeText4"}, {IDC_BACK, "WelcomeBack"},     {IDC_NEXT, "WelcomeNext"},
    {kCancelId, "WelcomeCancel"},
};
inline constexpr ControlText kLicenseControls[] = {
    {IDC_STATIC1, "LicenseText1"}, {IDC_STATIC2, "LicenseText2"}, {IDC_BACK, "LicenseBack"},
    {kYesId, "LicenseYes"},        {kNoId, "LicenseNo"},
};
inline constexpr ControlText kReadmeControls[] = {
    {IDC_STATIC1, "ReadmeText1"}, {IDC_BACK, "ReadmeBack"}, {IDC_NEXT, "ReadmeNext"}, {kCancelId, "ReadmeCancel"},
};
inline constexpr ControlText kUserInfoControls[] = {
    {IDC_STATIC1, "UserInfoText1"}, {IDC_STATIC2, "UserInfoText2"}, {IDC_STATIC3, "UserInfoText3"},
    {IDC_STATIC4, "UserInfoText4"}, {IDC_BACK, "UserInfoBack"},     {IDC_NEXT, "UserInfoNext"},
    {kCancelId, "UserInfoCancel"},
};
inline constexpr ControlText kTargetDirControls[] = {
    {IDC_STATIC1, "TargetDirText1"}, {IDC_STATIC2, "TargetDirText2"}, {IDC_STATIC3, "TargetDirText3"},
    {IDC_STATIC4, "TargetDirText4"}, {IDC_BROWSE, "TargetDirBrowse"}, {IDC_BACK, "TargetDirBack"},
    {IDC_NEXT, "TargetDirNext"},     {kCancelId, "TargetDirCancel"},
};
inline constexpr ControlText kProgramGroupControls[] = {
    {IDC_STATIC1, "ProgmanText1"}, {IDC_STATIC2, "ProgmanText2"}, {IDC_STATIC3, "ProgmanText3"},
    {IDC_BACK, "ProgmanBack"},     {IDC_NEXT, "ProgmanNext"},     {kCancelId, "ProgmanCancel"},
};
inline constexpr ControlText kStartControls[] = {
    {IDC_STATIC1, "StartSText1"}, {IDC_STATIC2, "StartSText2"}, {IDC_BACK, "StartBack"},
    {IDC_NEXT, "StartNext"},      {kCancelId, "StartCancel"},
};
inline constexpr ControlText kProcessControls[] = {
    {kCancelId, "ProcessCancel"},
};
inline constexpr ControlText kFinishControls[] = {
    {IDC_STATIC1, "FinishText1"}, {IDC_STATIC2, "FinishText2"}, {IDC_BACK, "FinishBack"},
    {IDC_FINISH, "FinishFinish"},
};

inline constexpr TextTable kExitSetupTexts{"ExitSetupTitle", kExitSetupControls, std::size(kExitSetupControls)};
inline constexpr TextTable kLanguageTexts{"LanguageTitle", kLanguageControls, std::size(kLanguageControls)};
inline constexpr TextTable kWelcomeTexts{"WelcomeTitle", kWelcomeControls, std::size(kWelcomeControls)};
inline constexpr TextTable kLicenseTexts{"LicenseTitle", kLicenseControls, std::size(kLicenseControls)};
inline constexpr TextTable kReadmeTexts{"ReadmeTitle", kReadmeControls, std::size(kReadmeControls)};
inline constexpr TextTable kUserInfoTexts{"UserInfoTitle", kUserInfoControls, std::size(kUserInfoControls)};
inline constexpr TextTable kTargetDirTexts{"TargetDirTitle", kTargetDirControls, std::size(kTargetDirControls)};
inline constexpr TextTable kProgramGroupTexts{"ProgmanTitle", kProgramGroupControls,
                                              std::size(kProgramGroupControls)};
inline constexpr TextTable kStartTexts{"StartTitle", kStartControls, std::size(kStartControls)};
inline constexpr TextTable kProcessTexts{"ProcessTitle", kProcessControls, std::size(kProcessControls)};
inline constexpr TextTable kFinishTexts{"FinishTitle", kFinishControls, std::size(kFinishControls)};

// The target directory page's space labels and the folder browser's texts,
// which the page sets only when they are used.
inline constexpr char kRequiredSpaceLabel[] = "TargetDirText5";
inline constexpr char kAvailableSpaceLabel[] = "TargetDirText7";
inline constexpr char kChooseDirTitle[] = "ChooseDirTitle";
inline constexpr char kChooseDirPrompt[] = "ChooseDirText1";
// The finish page's check box captions.
inline constexpr char kViewReadmeCaption[] = "FinishCheck1";
inline constexpr char kRunApplicationCaption[] = "FinishCheck2";
