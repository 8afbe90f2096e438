#include "ProgramRunner.h"

#include "Text.h"

ProgramRunner ProgramRunner::Parse(const std::string& record) {
    const std::vector<std::string> fields = SplitFields(record);
    ProgramRunner runner;
    runner.path = Field(fields, 0);
    runner.parameters = Field(fields, 1);
    runner.workingDirectory = Field(fields, 2);
    runner.showCommand = LeadingInt(Field(fields, 3));
    runner.unusedNumber = LeadingInt(Field(fields, 4));
    runner.noWait = LeadingInt(Field(fields, 5)) != 0;
    runner.unusedText = Field(fields, 6);
    return runner;
}
