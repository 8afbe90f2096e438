#include "IniFileAction.h"

#include "SystemCalls.h"
#include "Text.h"

IniFileAction::IniFileAction(SystemCalls& system) : system_(system) {}

void IniFileAction::Apply(const std::string& record) {
    const std::vector<std::string> fields = SplitFields(record);
    const std::string file = Field(fields, 0);
    if (file.empty()) return;
    system_.WriteProfileString(file, Field(fields, 1), Field(fields, 2), Field(fields, 3));
}
