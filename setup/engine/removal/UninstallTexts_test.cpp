#include "UninstallTexts.h"

#include <gtest/gtest.h>

#include "SetupScript.h"
#include "Text.h"
#include "UninstallLog.h"

namespace {

// The COMMON lines the installer writes for a language file: the product
// name, then lines 0 to 12 of UNINSTALL_DIALOG as the script reader gives
// them ("" for a missing line).
UninstallLog LogFor(const SetupScript& language, const std::string& productName) {
    UninstallLog log;
    log.common.push_back("Application_Name=" + productName);
    for (int i = 0; i < 13; ++i) {
        std::string line;
        language.ReadLine("UNINSTALL_DIALOG", i, line);
        log.common.push_back(line);
    }
    return log;
}

TEST(UninstallTexts, TheShippedLanguageFilesDefineEveryKeyInOrder) {
    for (const char* file : {"English.dat", "Deutsch.dat"}) {
        SCOPED_TRACE(file);
        const SetupScript language = SetupScript::FromFile(std::string("testdata/") + file, file);
        ASSERT_EQ(language.LineCount("UNINSTALL_DIALOG"), 13);
        const UninstallTexts texts = UninstallTexts::FromLog(LogFor(language, "Zentrik"), "fallback");
        for (std::size_t i = 0; i < kUninstallTextCount; ++i) {
            const UninstallTextEntry& entry = kUninstallTexts[i];
            SCOPED_TRACE(entry.key);
            std::string line;
            language.ReadLine("UNINSTALL_DIALOG", static_cast<int>(i), line);
            EXPECT_EQ(line.substr(0, line.find('=')), entry.key) << "the keys stand in the order of UninstallText";
            const std::string value = line.substr(line.find('=') + 1);
            ASSERT_FALSE(value.empty());
            EXPECT_EQ(texts[entry.id], ReplaceAll(value, "%ProductName%", "Zentrik")) << "read from the file";
        }
    }
    const SetupScript german = SetupScript::FromFile("testdata/Deutsch.dat", "Deutsch.dat");
    const UninstallTexts texts = UninstallTexts::FromLog(LogFor(german, "Zentrik"), "fallback");
    EXPECT_EQ(texts[UninstallText::kTitle], "Zentrik deinstallieren");
    EXPECT_EQ(texts[UninstallText::kYes], "&Ja");
    EXPECT_EQ(texts[UninstallText::kClose], "Schlie\xDF" "en");
}

TEST(UninstallTexts, AMissingOrEmptyKeyGetsTheBuiltInText) {
    UninstallLog log;
    log.common = {"Application_Name=Zentrik", "Title=Remove %ProductName% (%ProductName%)", "Yes=", "",
                  "Done=All of %productname% is gone", "Unknown=x"};
    const UninstallTexts texts = UninstallTexts::FromLog(log, "Folder");
    EXPECT_EQ(texts.ProductName(), "Zentrik");
    EXPECT_EQ(texts[UninstallText::kTitle], "Remove Zentrik (Zentrik)");
    EXPECT_EQ(texts[UninstallText::kYes], "&Yes") << "empty";
    EXPECT_EQ(texts[UninstallText::kNo], "&No") << "missing";
    EXPECT_EQ(texts[UninstallText::kDone], "All of %productname% is gone") << "the variable's case counts";
    EXPECT_EQ(texts[UninstallText::kConfirm],
              "Do you want to remove Zentrik and all of its components from your computer?");
}

TEST(UninstallTexts, WithoutAProductNameTheFallbackStandsIn) {
    for (const char* line : {"Other=1", "Application_Name="}) {
        SCOPED_TRACE(line);
        UninstallLog log;
        log.common = {line};
        const UninstallTexts texts = UninstallTexts::FromLog(log, "Zentrik");
        EXPECT_EQ(texts.ProductName(), "Zentrik");
        EXPECT_EQ(texts[UninstallText::kTitle], "Zentrik Uninstall");
    }
}

TEST(UninstallTexts, ANameHoldingTheVariableIsNotExpandedAgain) {
    EXPECT_EQ(UninstallTexts::English("%ProductName%")[UninstallText::kTitle], "%ProductName% Uninstall");
}

}  // namespace
