#include "ErrorLog.h"

#include <cstdio>

#include "InstallLog.h"
#include "Paths.h"

ErrorLog::ErrorLog(const std::string& appDir, InstallLog* log) : path_(appDir + "\\error.log"), log_(log) {}

ErrorLog::~ErrorLog() {
    if (!written_) Write();
}

void ErrorLog::Add(const std::string& message) { messages_.push_back(message); }

bool ErrorLog::Write() {
    written_ = true;
    if (messages_.empty()) return true;
    std::string text;
    // Written as a text-mode stream writes: every LF (also one inside a
    // message, from a "<br>" of the record) becomes CR LF.
    for (const std::string& message : messages_) {
        for (char c : message + "\n") {
            if (c == '\n') text += '\r';
            text += c;
        }
    }
    messages_.clear();
    std::FILE* file = std::fopen(HostPath(path_).c_str(), "wb");
    if (!file) return false;
    const bool complete = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !complete) return false;
    if (log_) {
        log_->SetGroup(InstallGroup::Application);
        log_->Add(LogItem::File, path_);
    }
    return true;
}
