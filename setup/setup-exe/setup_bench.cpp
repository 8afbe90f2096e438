// setup_bench [RUNS [TRIVIAL SETUP ZENTRIK]]: how long setup.exe takes from
// its start to its first page, and Zentrik.exe to its first window, against
// a trivial Win32 program's start to its first window, all under the same
// warm Wine and in turns.  Without the three paths it times this build's
// programs; the benchmark passes stripped copies, the programs as users get
// them (Wine maps the whole file at the start, debugging sections too).
// Prints the medians, their ratios and the median of each turn's ratio;
// judges nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "SetupScenario.h"

using namespace guidriver;
using Clock = std::chrono::steady_clock;

namespace {

// The first shown window of a process, for EnumWindows.
struct ShownWindow {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK AnyShownWindow(HWND window, LPARAM found) {
    auto* state = reinterpret_cast<ShownWindow*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == state->process && IsWindowVisible(window)) {
        state->window = window;
        return FALSE;
    }
    return TRUE;
}

// A shown window of the program's process; nullptr while it has none.  The
// one probe for all three programs: a costlier one, polled every
// millisecond, would take the processor and Wine's server from the program
// it times.
HWND ShownWindowOf(const Program& program) {
    ShownWindow state{program.processId()};
    EnumWindows(AnyShownWindow, reinterpret_cast<LPARAM>(&state));
    return state.window;
}

// Milliseconds from just before `start` until `shown` holds, polled every
// millisecond; negative when it did not within 30 seconds.
double TimeToWindow(const std::function<bool()>& start, const std::function<bool()>& shown) {
    const Clock::time_point begin = Clock::now();
    if (!start()) return -1;
    while (!shown()) {
        if (Clock::now() - begin > std::chrono::seconds(30)) return -1;
        Sleep(1);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// A program's start to the first window of its process that is shown.
double WindowRun(const char* path) {
    Program program;
    return TimeToWindow([&] { return program.Start(WindowsPath(path)); },
                        [&] { return ShownWindowOf(program) != nullptr; });
}

// The programs timed, as Windows paths.
std::string trivialExe, setupExe, zentrikExe;

double TrivialRun() { return WindowRun(trivialExe.c_str()); }
double ZentrikRun() { return WindowRun(zentrikExe.c_str()); }

// setup.exe's start to its first page: to its first shown window, which
// must be that page (-1 when it is not).  Its folder is made and its texts
// written before the clock starts, as the trivial program's file is there
// before its start.
double SetupRun() {
    SetupScenario scenario(setupExe);
    scenario.WriteTexts();
    HWND first = nullptr;
    const double ms = TimeToWindow([&] { return scenario.Launch(); },
                                   [&] { return (first = ShownWindowOf(scenario.Program())) != nullptr; });
    if (ms >= 0 && WaitForPage(scenario.Program(), 5000) != first) {
        std::fprintf(stderr, "setup_bench: setup.exe showed another window before its first page\n");
        return -1;
    }
    return ms;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (argc != 2 && argc != 5 && argc != 1) {
        std::fprintf(stderr, "usage: setup_bench [RUNS [TRIVIAL SETUP ZENTRIK]]\n");
        return 2;
    }
    trivialExe = WindowsPath(argc == 5 ? argv[2] : TRIVIAL_WINDOW_EXE);
    setupExe = WindowsPath(argc == 5 ? argv[3] : SETUP_EXE);
    zentrikExe = WindowsPath(argc == 5 ? argv[4] : ZENTRIK_EXE);
    if (!HaveDisplay()) {
        std::fprintf(stderr, "setup_bench: no X display for Wine (DISPLAY is not set)\n");
        return 1;
    }
    // Warm up Wine's server, its libraries and the file cache.
    TrivialRun();
    SetupRun();
    ZentrikRun();
    std::vector<double> trivial, setup, zentrik;
    for (int i = 0; i < runs; ++i) {
        trivial.push_back(TrivialRun());
        setup.push_back(SetupRun());
        zentrik.push_back(ZentrikRun());
        if (std::getenv("SETUP_BENCH_VERBOSE"))
            std::printf("  run %d: %.1f ms, %.1f ms, %.1f ms\n", i + 1, trivial.back(), setup.back(), zentrik.back());
    }
    const struct {
        const char* name;
        const std::vector<double>& times;
    } all[] = {{"the trivial program", trivial}, {"setup.exe", setup}, {"Zentrik.exe", zentrik}};
    for (const auto& one : all) {
        if (std::count(one.times.begin(), one.times.end(), -1.0)) {
            std::fprintf(stderr, "setup_bench: %s did not show its window\n", one.name);
            return 1;
        }
    }
    // On a shared machine a run now and then waits for the processor; the
    // fastest run shows what the program itself costs.
    const double t = Median(trivial), s = Median(setup), z = Median(zentrik);
    const double tMin = *std::min_element(trivial.begin(), trivial.end());
    const double sMin = *std::min_element(setup.begin(), setup.end());
    const double zMin = *std::min_element(zentrik.begin(), zentrik.end());
    // Each turn starts the three programs one after the other, so a turn's
    // own ratio is free of the machine's drift between turns.
    auto turnRatio = [&](const std::vector<double>& program) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < program.size(); ++i) ratios.push_back(program[i] / trivial[i]);
        return Median(ratios);
    };
    std::printf("start to first window under warm Wine, %d runs each:   median    fastest  median of the turns' ratios\n",
                runs);
    std::printf("  trivial Win32 program                          %7.1f ms %7.1f ms\n", t, tMin);
    std::printf("  setup.exe (first page)                         %7.1f ms %7.1f ms\n", s, sMin);
    std::printf("    ratio (goal <= 1.2 x)                        %7.2f x  %7.2f x  %7.2f x\n", s / t, sMin / tMin,
                turnRatio(setup));
    std::printf("  Zentrik.exe (first window)                     %7.1f ms %7.1f ms\n", z, zMin);
    std::printf("    ratio (goal <= 1.2 x)                        %7.2f x  %7.2f x  %7.2f x\n", z / t, zMin / tMin,
                turnRatio(zentrik));
    return 0;
}
