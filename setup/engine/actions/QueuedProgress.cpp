#include "QueuedProgress.h"

void QueuedProgress::Add(Kind kind, ProgressBar bar, std::uint32_t value) {
    thread::Locked locked(lock_);
    // The file's bytes step the section bar once per 16 KB: steps in a row
    // take one entry.
    if (kind == Kind::Step && !calls_.empty() && calls_.back().kind == Kind::Step && calls_.back().bar == bar &&
        calls_.back().value < UINT32_MAX) {
        ++calls_.back().value;
        return;
    }
    calls_.push_back({kind, bar, value});
}

void QueuedProgress::SetRange(ProgressBar bar, std::uint32_t maximum) { Add(Kind::Range, bar, maximum); }

void QueuedProgress::SetStep(ProgressBar bar, std::uint32_t step) { Add(Kind::StepSize, bar, step); }

void QueuedProgress::Step(ProgressBar bar) { Add(Kind::Step, bar, 1); }

void QueuedProgress::SetStatus(const std::string& text) {
    thread::Locked locked(lock_);
    calls_.push_back({Kind::Status, ProgressBar::Overall, static_cast<std::uint32_t>(texts_.size())});
    texts_.push_back(text);
}

bool QueuedProgress::Deliver(ProgressDisplay& display) {
    delivering_.clear();
    deliveringTexts_.clear();
    {
        thread::Locked locked(lock_);
        delivering_.swap(calls_);
        deliveringTexts_.swap(texts_);
    }
    for (const Call& call : delivering_) {
        switch (call.kind) {
        case Kind::Range: display.SetRange(call.bar, call.value); break;
        case Kind::StepSize: display.SetStep(call.bar, call.value); break;
        case Kind::Step:
            for (std::uint32_t i = 0; i < call.value; ++i) display.Step(call.bar);
            break;
        case Kind::Status: display.SetStatus(deliveringTexts_[call.value]); break;
        }
    }
    return !delivering_.empty();
}
