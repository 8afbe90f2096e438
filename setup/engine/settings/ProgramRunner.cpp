#include "ProgramRunner.h"

#include <climits>

namespace {

// atoi's reading, held to the range of int instead of overflowing.
int LeadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

ProgramRunner ProgramRunner::Parse(const std::string& record) {
    std::string fields[7];
    std::size_t begin = 0;
    for (int i = 0; i < 7; ++i) {
        std::size_t comma = record.find(',', begin);
        fields[i] = record.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    ProgramRunner runner;
    runner.path = fields[0];
    runner.parameters = fields[1];
    runner.workingDirectory = fields[2];
    runner.showCommand = LeadingInt(fields[3]);
    runner.unusedNumber = LeadingInt(fields[4]);
    runner.noWait = LeadingInt(fields[5]) != 0;
    runner.unusedText = fields[6];
    return runner;
}
