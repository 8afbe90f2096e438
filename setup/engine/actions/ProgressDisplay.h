#pragma once
// The process page's three controls as the installation sees them: the
// overall and the section progress bar and the status text.  The Win32 side
// sends each call as the matching message to the real control and returns
// once the control has handled it; tests record the calls.

#include <cstdint>
#include <string>

enum class ProgressBar { Overall, Section };

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    // PBM_SETRANGE32 with minimum 0.
    virtual void SetRange(ProgressBar bar, std::uint32_t maximum) = 0;
    // PBM_SETSTEP.
    virtual void SetStep(ProgressBar bar, std::uint32_t step) = 0;
    // PBM_STEPIT.
    virtual void Step(ProgressBar bar) = 0;
    // WM_SETTEXT on the status text; "" clears it.
    virtual void SetStatus(const std::string& text) = 0;
};

// Shows nothing: for runs without a page (tools, tests that do not look).
class NoProgressDisplay : public ProgressDisplay {
public:
    void SetRange(ProgressBar, std::uint32_t) override {}
    void SetStep(ProgressBar, std::uint32_t) override {}
    void Step(ProgressBar) override {}
    void SetStatus(const std::string&) override {}
};
