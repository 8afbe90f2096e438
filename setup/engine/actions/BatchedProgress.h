#pragma once
// The process page's bars, shown with fewer messages.  The archive steps
// the section bar once per 16 KB written: a message to another thread each
// time, which costs more than the writing itself.  Steps that stay within a
// bar's range are held and shown together as one move: by the first step of
// the same bar once `holdMs` have passed since the first held one, or before
// any call other than a step (there is no timer); a step that
// would pass the end of the range (the bar then starts again from the
// beginning) is passed on as a step.  What the bars show after each call
// other than a step is what the plain steps would have shown.  A step size
// the bar already has is not sent again.

#include <cstdint>
#include <functional>
#include <string>

#include "ProgressDisplay.h"

// Real bars: besides the four calls, a move by a number of units and the
// position a bar is at.
class ProgressBars : public ProgressDisplay {
public:
    // PBM_DELTAPOS.
    virtual void Advance(ProgressBar bar, std::uint32_t units) = 0;
    // PBM_GETPOS.
    virtual std::int32_t Position(ProgressBar bar) = 0;
};

class BatchedProgress : public ProgressDisplay {
public:
    // `nowMs` is a millisecond clock.  `bars` must outlive this object.
    BatchedProgress(ProgressBars& bars, std::function<std::uint64_t()> nowMs, std::uint32_t holdMs = 20);

    void SetRange(ProgressBar bar, std::uint32_t maximum) override;
    void SetStep(ProgressBar bar, std::uint32_t step) override;
    void Step(ProgressBar bar) override;
    void SetStatus(const std::string& text) override;

    // Shows the held steps now.
    void Flush();

private:
    struct Bar {
        bool rangeKnown = false;
        bool stepKnown = false;
        std::int64_t position = 0;
        std::int64_t maximum = 0;
        std::int64_t step = 0;
        std::int64_t held = 0;  // steps not shown yet
        std::uint64_t heldSince = 0;
    };
    Bar& Of(ProgressBar bar) { return bar == ProgressBar::Overall ? overall_ : section_; }
    void Flush(ProgressBar bar);

    ProgressBars& bars_;
    std::function<std::uint64_t()> nowMs_;
    std::uint32_t holdMs_;
    Bar overall_;
    Bar section_;
};
