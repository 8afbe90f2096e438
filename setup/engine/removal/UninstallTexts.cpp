#include "UninstallTexts.h"

#include "Text.h"
#include "UninstallLog.h"

namespace {

constexpr const char* kProductNameVariable = "%ProductName%";

}  // namespace

UninstallTexts UninstallTexts::FromLog(const UninstallLog& log, const std::string& fallbackName) {
    const std::string name = log.ProductName();
    UninstallTexts texts = English(name.empty() ? fallbackName : name);
    for (const UninstallTextEntry& entry : kUninstallTexts) {
        const std::optional<std::string> value = log.CommonValue(entry.key);
        if (value && !value->empty()) {
            texts.texts_[static_cast<std::size_t>(entry.id)] =
                ReplaceAll(*value, kProductNameVariable, texts.productName_);
        }
    }
    return texts;
}

UninstallTexts UninstallTexts::English(const std::string& productName) {
    UninstallTexts texts;
    texts.productName_ = productName;
    for (const UninstallTextEntry& entry : kUninstallTexts)
        texts.texts_[static_cast<std::size_t>(entry.id)] = ReplaceAll(entry.english, kProductNameVariable, productName);
    return texts;
}
