#pragma once
// For tests: the runs record_args (or a copy of it under another name)
// wrote to its log.  Header only.

#include <fstream>
#include <string>
#include <vector>

struct RecordedRun {
    std::string commandLine;       // as the program received it
    std::string currentDirectory;  // its current folder
};

// The runs recorded in `logPath` (the program's path with ".log"
// appended), oldest first; none when the file does not exist.
inline std::vector<RecordedRun> ReadRecordedRuns(const std::string& logPath) {
    std::vector<RecordedRun> runs;
    std::ifstream in(logPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        runs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return runs;
}
