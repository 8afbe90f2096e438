#include "UninstallProgram.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "HelperCopy.h"
#include "Paths.h"
#include "ProgramStart.h"
#include "Removal.h"
#include "SystemFactsWin32.h"
#include "Thread.h"
#include "UninstallArgs.h"
#include "UninstallLog.h"
#include "UninstallResult.h"
#include "UninstallSystem.h"
#include "UninstallTexts.h"
#include "UninstallWindows.h"
#include "Win32SystemCalls.h"
#include "WindowsVersion.h"

namespace {

// How long the copy waits for the original to end after reporting to it:
// the original only returns, so this is ample; after it the copy goes on
// and the original's file goes at the restart.
constexpr std::uint32_t kOriginalEndTimeoutMs = 30000;
constexpr const char* kReportName = "uninstall.log";

// One run's input.
struct Uninstallation {
    std::string program;  // the uninstaller the user ran
    std::string logPath;  // setup.log beside it
    UninstallLog log;
    UninstallTexts texts;
    bool silent = false;
};

std::optional<UninstallLog> LoadLog(const std::string& path) {
    try {
        return ReadUninstallLog(path);
    } catch (const FileException&) {
        return std::nullopt;
    }
}

void WriteReport(SystemCalls& system, const SystemFacts& facts, const std::string& report) {
    std::unique_ptr<OutputFile> file = system.CreateOutputFile(facts.tempDir + kReportName, nullptr);
    if (file && file->Write(report.data(), report.size())) file->Close();
}

int NoLog(SystemCalls& system, const SystemFacts& facts, const std::string& logPath, bool silent) {
    if (silent) {
        WriteReport(system, facts, SilentReport("", UninstallExit::kNoLog, nullptr, logPath));
    } else {
        ShowNoLogMessage(logPath);
    }
    return static_cast<int>(UninstallExit::kNoLog);
}

// The work done while the progress window shows (silent: on the main
// thread): the program to run first, the removal, the hand-over of the exit
// code, the rest.  Never throws; tells the window when it has ended.
class RemovalWork : public thread::Runnable, public RemovalObserver {
public:
    RemovalWork(const Uninstallation& job, Removal& removal, SystemCalls& system,
                std::function<void(UninstallExit)> handOver, HWND window)
        : job_(job), removal_(removal), system_(system), handOver_(std::move(handOver)), window_(window) {}

    void Run() override {
        bool com = false;
        try {
            Status(UninstallText::kPreparing);
            if (const std::optional<std::string> command = job_.log.BeforeUninstall()) {
                // Documents open through the shell, which needs COM; nothing
                // else here does, and starting it costs a silent removal a
                // connection to the display.
                com = system_.InitializeCom();
                RunProgram(ProgramRunner::Parse(*command), system_);
            }
            removal_.Run(this);
            handOver_(ExitFor(removal_));
            removal_.Finish();
        } catch (...) {
            // Whatever went, went; the end message shows what is known, and an
            // original still waiting learns that no result came.
            failed_ = true;
        }
        if (com) system_.UninitializeCom();
        Post(ProgressWindow::kDoneMessage);
    }

    void OnStage(RemovalStage stage) override {
        switch (stage) {
        case RemovalStage::kRegistry: Status(UninstallText::kRegistry); break;
        case RemovalStage::kFiles: Status(UninstallText::kFiles); break;
        case RemovalStage::kFolders: Status(UninstallText::kFolders); break;
        }
    }
    void OnItem(const RemovedItem& /*item*/) override { Post(ProgressWindow::kStepMessage); }

    // Whether the work stopped on a failure before its end.
    bool Failed() const { return failed_; }

private:
    void Status(UninstallText text) { Post(ProgressWindow::kStatusMessage, static_cast<WPARAM>(text)); }
    void Post(UINT message, WPARAM wParam = 0) {
        if (window_) PostMessageA(window_, message, wParam, 0);
    }

    const Uninstallation& job_;
    Removal& removal_;
    SystemCalls& system_;
    std::function<void(UninstallExit)> handOver_;
    HWND window_;
    bool failed_ = false;
};

// Removes the installation of `job`.  `original` is the original process
// when this is its helper copy (null when the original removes by itself).
// Returns the final exit code.
int RunRemoval(const SystemFacts& facts, const WindowsVersion& version, const Uninstallation& job,
               OriginalProcess* original) {
    Win32SystemCalls system;
    RemovalSettings settings;
    settings.protectedFolders = ProtectedFoldersOf(system, facts);
    settings.version = version;
    settings.windowsFolder = facts.windowsDir;
    settings.logPath = job.logPath;
    // The uninstaller the user ran and its log go last, once everything else
    // has gone: until then the removal can be run again.
    settings.deferredFiles = {job.program, job.logPath};
    settings.listFolder = ListFolder;
    Removal removal(job.log, system, std::move(settings));

    // A silent run's report tells what the script was told: written when the
    // original hands its code on, or else once at the end.
    bool reported = false;
    auto report = [&](UninstallExit code) {
        if (job.silent && code != UninstallExit::kRemoved)
            WriteReport(system, facts, SilentReport(job.texts.ProductName(), code, &removal));
        reported = true;
    };
    auto handOver = [&](UninstallExit code) {
        if (original) {
            report(code);
            original->Report(code);
            original->WaitForEnd(kOriginalEndTimeoutMs);
        }
    };
    bool failed = false;
    if (job.silent) {
        RemovalWork work(job, removal, system, handOver, nullptr);
        work.Run();
        failed = work.Failed();
    } else {
        {
            ProgressWindow window(job.texts, static_cast<int>(job.log.ItemCount()));
            const bool shown = window.Create();
            RemovalWork work(job, removal, system, handOver, shown ? window.Window() : nullptr);
            if (shown) {
                thread::Thread worker(&work);
                worker.Start();
                try {
                    window.RunUntilDone();
                } catch (...) {
                    worker.Join();  // the work lives on this stack
                    throw;
                }
                worker.Join();
            } else {
                work.Run();
            }
            failed = work.Failed();
        }
        // A removal that stopped short is never shown as done: the log stays
        // until the end, so it is at least left to run the uninstaller again.
        std::vector<std::string> stayed = removal.Stayed();
        if (failed && stayed.empty()) stayed.push_back(job.logPath);
        ShowEndMessage(job.texts, stayed, !removal.AtRestart().empty());
    }
    const UninstallExit code = failed ? UninstallExit::kNoResult : ExitFor(removal);
    if (!reported) report(code);
    return static_cast<int>(code);
}

// Reads the log beside `program`; false (after telling the user or writing
// the report) when it cannot be read.
bool Prepare(const std::string& program, bool silent, Uninstallation* job) {
    job->program = program;
    job->logPath = JoinPath(ModuleDirectoryOf(program), "setup.log");
    job->silent = silent;
    std::optional<UninstallLog> log = LoadLog(job->logPath);
    if (!log) return false;
    job->log = std::move(*log);
    job->texts = UninstallTexts::FromLog(job->log, SplitPath(ModuleDirectoryOf(program)).file);
    return true;
}

int RunOriginal(const UninstallArgs& args, const SystemFacts& facts, const WindowsVersion& version) {
    Uninstallation job;
    if (!Prepare(facts.programFile, args.silent, &job)) {
        Win32SystemCalls system;
        return NoLog(system, facts, job.logPath, args.silent);
    }
    if (!args.silent && !AskConfirmation(job.texts)) return static_cast<int>(UninstallExit::kCancelled);
    if (std::optional<HelperProcess> helper = HelperProcess::Start(job.program, job.silent))
        return helper->WaitForResult();
    return RunRemoval(facts, version, job, nullptr);
}

int RunHelper(const UninstallArgs& args, const SystemFacts& facts, const WindowsVersion& version) {
    OriginalProcess original(args);
    Uninstallation job;
    int code;
    if (Prepare(args.original, args.silent, &job)) {
        code = RunRemoval(facts, version, job, &original);
    } else {
        Win32SystemCalls system;
        code = NoLog(system, facts, job.logPath, args.silent);
        original.Report(static_cast<UninstallExit>(code));
    }
    // This copy cannot delete its own file either: it goes at the restart.
    Win32SystemCalls system;
    ScheduleDeletionAtRestart(system, version, facts.windowsDir, facts.programFile, false);
    return code;
}

}  // namespace

int RunUninstaller(const char* commandLine) {
    UninstallArgs args = ParseUninstallArgs(commandLine ? commandLine : "");
    const WindowsVersion version = WindowsVersion::Read();
    // The removal protects the system's folders by name, not the shell's.
    SystemFacts facts = ReadSystemFacts(version, ShellFolders::kSkip);
    // The log names the uninstaller by its long name; started by a short
    // one (or through the drive's share), it must still know its own file
    // among the log's.
    Win32SystemCalls names;
    facts.programFile = names.ResolvedPath(facts.programFile);
    if (args.IsHelper()) args.original = names.ResolvedPath(args.original);
    // No folder of the installation may stay this process's current folder
    // (started from the reinstall question it is the installation folder),
    // or that folder could not be removed while the process runs.
    SetCurrentDirectoryA(facts.tempDir.c_str());
    return args.IsHelper() ? RunHelper(args, facts, version) : RunOriginal(args, facts, version);
}
