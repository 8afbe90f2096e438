#pragma once
// The worker's progress, handed to the page's thread without waiting for it.
// A message sent to a control of another thread returns only once that
// thread has handled it, and the worker makes a dozen such calls per record
// (and one per 16 KB written): under load most of a record's time went to
// waiting for the page.  Here the worker only appends its calls to a queue;
// the page's thread takes them out on its own timer and makes them, in the
// same order, on its own controls, so the bars go through the same
// positions as before, a few milliseconds later.

#include <cstdint>
#include <string>
#include <vector>

#include "ProgressDisplay.h"
#include "Thread.h"

class QueuedProgress : public ProgressDisplay {
public:
    // Any thread: queues the call.
    void SetRange(ProgressBar bar, std::uint32_t maximum) override;
    void SetStep(ProgressBar bar, std::uint32_t step) override;
    void Step(ProgressBar bar) override;
    void SetStatus(const std::string& text) override;

    // The thread that owns the controls: makes the queued calls on
    // `display`, oldest first, and empties the queue.  Calls queued
    // meanwhile wait for the next delivery.  True when there was any.
    bool Deliver(ProgressDisplay& display);

private:
    enum class Kind : std::uint8_t { Range, StepSize, Step, Status };
    struct Call {
        Kind kind;
        ProgressBar bar;
        // The range or step size; for Step how many steps in a row; for
        // Status the index of the text.
        std::uint32_t value;
    };
    void Add(Kind kind, ProgressBar bar, std::uint32_t value);

    thread::Lock lock_;
    std::vector<Call> calls_;
    std::vector<std::string> texts_;
    // Swapped with the queue on delivery, so the memory is used again.
    std::vector<Call> delivering_;
    std::vector<std::string> deliveringTexts_;
};
