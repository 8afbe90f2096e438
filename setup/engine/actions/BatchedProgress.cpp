#include "BatchedProgress.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// A count as the bars take it: a signed 32-bit number.
std::int64_t BarNumber(std::uint32_t value) { return std::min<std::int64_t>(value, INT_MAX); }

}  // namespace

BatchedProgress::BatchedProgress(ProgressBars& bars, std::function<std::uint64_t()> nowMs, std::uint32_t holdMs)
    : bars_(bars), nowMs_(std::move(nowMs)), holdMs_(holdMs) {}

void BatchedProgress::SetRange(ProgressBar bar, std::uint32_t maximum) {
    Flush();
    bars_.SetRange(bar, maximum);
    Bar& state = Of(bar);
    state.maximum = BarNumber(maximum);
    // A position within the new range stays; what becomes of one beyond it
    // is the bar's to decide.
    if (!state.rangeKnown || state.position > state.maximum) state.position = bars_.Position(bar);
    state.rangeKnown = true;
}

void BatchedProgress::SetStep(ProgressBar bar, std::uint32_t step) {
    Bar& state = Of(bar);
    if (state.stepKnown && state.step == BarNumber(step)) return;  // as it is
    Flush();
    bars_.SetStep(bar, step);
    state.step = BarNumber(step);
    state.stepKnown = true;
}

void BatchedProgress::Step(ProgressBar bar) {
    Bar& state = Of(bar);
    if (state.rangeKnown && state.stepKnown && state.position + (state.held + 1) * state.step <= state.maximum) {
        if (state.held++ == 0) state.heldSince = nowMs_();
        if (nowMs_() - state.heldSince >= holdMs_) Flush(bar);
        return;
    }
    Flush(bar);
    bars_.Step(bar);
    if (state.rangeKnown) state.position = bars_.Position(bar);
}

void BatchedProgress::SetStatus(const std::string& text) {
    Flush();
    bars_.SetStatus(text);
}

void BatchedProgress::Flush() {
    Flush(ProgressBar::Overall);
    Flush(ProgressBar::Section);
}

void BatchedProgress::Flush(ProgressBar bar) {
    Bar& state = Of(bar);
    if (state.held == 0) return;
    const std::int64_t units = state.held * state.step;
    state.held = 0;
    bars_.Advance(bar, static_cast<std::uint32_t>(units));
    state.position += units;
}
