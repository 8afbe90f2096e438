#pragma once
// The installation's error log: the problems of single records (registry
// and shortcut records), written as error.log into the installation folder
// when the run ends, and then listed in setup.log so that it is removed too.

#include <string>
#include <vector>

class InstallLog;

class ErrorLog {
public:
    // The file is `appDir` + "\error.log" (the installation folder when the
    // run starts).  `log` (may be null) lists the file once it is written.
    ErrorLog(const std::string& appDir, InstallLog* log);
    // Writes the file when Write has not run; a failure is lost.
    ~ErrorLog();

    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // A message: a fixed text directly followed by its argument.  Duplicates
    // are kept, in order.
    void Add(const std::string& message);

    // Nothing when there are no messages.  Otherwise creates (or replaces)
    // the file, one message per line ending in CR LF, empties the list, sets
    // the log's group to Application and lists the file among its files.
    // Returns false, listing nothing, when the file cannot be written
    // completely; the run goes on as if it had been.
    bool Write();

    const std::vector<std::string>& Messages() const { return messages_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    InstallLog* log_;
    std::vector<std::string> messages_;
    bool written_ = false;
};
