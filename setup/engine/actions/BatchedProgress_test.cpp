#include "BatchedProgress.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Two bars that behave as the common controls' do: a step past the end
// starts again from the beginning, a move stops at the ends, a new range
// keeps a position within it and holds one beyond it at its end.  Counts
// the messages it was sent.
class ModelBars : public ProgressBars {
public:
    struct State {
        long long position = 0, maximum = 100, step = 10;
        bool operator==(const State& o) const {
            return position == o.position && maximum == o.maximum && step == o.step;
        }
    };
    void SetRange(ProgressBar bar, std::uint32_t maximum) override {
        State& s = Of(bar);
        s.maximum = std::min<long long>(maximum, INT_MAX);
        s.position = std::min(s.position, s.maximum);
        ++messages;
    }
    void SetStep(ProgressBar bar, std::uint32_t step) override {
        Of(bar).step = std::min<long long>(step, INT_MAX);
        ++messages;
    }
    void Step(ProgressBar bar) override {
        State& s = Of(bar);
        s.position += s.step;
        if (s.position > s.maximum) s.position = s.maximum > 0 ? (s.position % s.maximum) : 0;
        ++messages;
        ++steps;
    }
    void SetStatus(const std::string& text) override {
        status = text;
        ++messages;
    }
    void Advance(ProgressBar bar, std::uint32_t units) override {
        State& s = Of(bar);
        s.position = std::min<long long>(s.position + units, s.maximum);
        ++messages;
        ++advances;
    }
    std::int32_t Position(ProgressBar bar) override {
        ++messages;
        return static_cast<std::int32_t>(Of(bar).position);
    }
    State& Of(ProgressBar bar) { return bar == ProgressBar::Overall ? overall : section; }

    State overall, section;
    std::string status;
    int messages = 0, steps = 0, advances = 0;
};

enum class Call { Range, StepSize, Step, Status };
struct Action {
    Call call;
    ProgressBar bar;
    std::uint32_t value;
};

constexpr auto O = ProgressBar::Overall;
constexpr auto S = ProgressBar::Section;

// An installation's calls: a section of records, each a file written in
// 16 KB pieces, its last piece passing the end of the file's range.
std::vector<Action> InstallationCalls(const std::vector<std::uint32_t>& fileSizes) {
    std::vector<Action> calls = {{Call::Range, O, static_cast<std::uint32_t>(fileSizes.size())},
                                 {Call::StepSize, O, 1},
                                 {Call::Status, O, 0},
                                 {Call::Range, S, static_cast<std::uint32_t>(fileSizes.size())},
                                 {Call::StepSize, S, 1}};
    for (std::uint32_t size : fileSizes) {
        calls.push_back({Call::Range, S, size});
        calls.push_back({Call::StepSize, S, 16384});
        for (std::uint32_t written = 0; written < size; written += 16384) calls.push_back({Call::Step, S, 0});
        calls.push_back({Call::Step, O, 0});
        calls.push_back({Call::Step, S, 0});
    }
    calls.push_back({Call::Status, O, 1});
    return calls;
}

void Apply(ProgressDisplay& display, const Action& a) {
    switch (a.call) {
    case Call::Range: display.SetRange(a.bar, a.value); break;
    case Call::StepSize: display.SetStep(a.bar, a.value); break;
    case Call::Step: display.Step(a.bar); break;
    case Call::Status: display.SetStatus(a.value ? "done" : ""); break;
    }
}

// After every call that is not a step, the batched bars show what the
// plain ones show; with a clock that stands still every step in range is
// held until then.
TEST(BatchedProgress, AfterEachCallButAStepTheBarsShowWhatThePlainStepsShow) {
    const struct {
        const char* name;
        std::vector<Action> calls;
    } cases[] = {
        {"files of several sizes", InstallationCalls({40000, 16384, 0, 1, 1 << 20, 32768 * 3 + 5})},
        {"steps past the end in a row", {{Call::Range, S, 50}, {Call::StepSize, S, 20}, {Call::Step, S, 0},
                                          {Call::Step, S, 0}, {Call::Step, S, 0}, {Call::Step, S, 0},
                                          {Call::Status, O, 0}}},
        {"a step of nothing", {{Call::Range, S, 10}, {Call::StepSize, S, 0}, {Call::Step, S, 0},
                               {Call::Step, S, 0}, {Call::Status, O, 0}}},
        {"a range that ends below the position", {{Call::Range, S, 100}, {Call::StepSize, S, 10},
                                                   {Call::Step, S, 0}, {Call::Step, S, 0}, {Call::Step, S, 0},
                                                   {Call::Range, S, 20}, {Call::Step, S, 0},
                                                   {Call::Range, S, 200}, {Call::Step, S, 0},
                                                   {Call::Status, O, 0}}},
        {"an empty range", {{Call::Range, O, 0}, {Call::StepSize, O, 1}, {Call::Step, O, 0}, {Call::Status, O, 0}}},
        {"counts beyond the bars' numbers", {{Call::Range, S, 0xFFFFFFFFu}, {Call::StepSize, S, 0x80000000u},
                                             {Call::Step, S, 0}, {Call::Step, S, 0}, {Call::Status, O, 0}}},
        {"steps before any range or step size", {{Call::Step, S, 0}, {Call::Step, O, 0}, {Call::Status, O, 0}}},
        {"the two bars in turn", {{Call::Range, O, 100}, {Call::StepSize, O, 30}, {Call::Range, S, 100},
                                  {Call::StepSize, S, 7}, {Call::Step, O, 0}, {Call::Step, S, 0},
                                  {Call::Step, O, 0}, {Call::Step, S, 0}, {Call::Step, O, 0},
                                  {Call::Step, O, 0}, {Call::Status, O, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBars plain, shown;
        BatchedProgress batched(shown, [] { return std::uint64_t{0}; });
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            Apply(plain, c.calls[i]);
            Apply(batched, c.calls[i]);
            if (c.calls[i].call == Call::Step) continue;
            ASSERT_TRUE(plain.overall == shown.overall) << "after call " << i << ": " << shown.overall.position
                                                        << " instead of " << plain.overall.position;
            ASSERT_TRUE(plain.section == shown.section) << "after call " << i << ": " << shown.section.position
                                                        << " instead of " << plain.section.position;
            ASSERT_EQ(plain.status, shown.status);
        }
    }
}

TEST(BatchedProgress, AFileOfAMegabyteIsOneMoveInsteadOfSixtyFourSteps) {
    ModelBars shown;
    BatchedProgress batched(shown, [] { return std::uint64_t{0}; });
    const std::vector<Action> calls = InstallationCalls({1 << 20});
    for (const Action& a : calls) Apply(batched, a);
    EXPECT_EQ(shown.steps, 1) << "only the record's own step passes the end of the file's range";
    EXPECT_LE(shown.messages, 15);
}

// Held steps do not wait for the next call of another kind for longer
// than the hold time: a long file moves its bar while it is written.
TEST(BatchedProgress, HeldStepsAreShownOnceTheHoldTimeHasPassed) {
    ModelBars shown;
    std::uint64_t now = 1000;
    BatchedProgress batched(shown, [&] { return now; }, 20);
    batched.SetRange(S, 1000);
    batched.SetStep(S, 10);
    batched.Step(S);
    now += 19;
    batched.Step(S);
    EXPECT_EQ(shown.section.position, 0) << "held for 19 ms";
    now += 1;
    batched.Step(S);
    EXPECT_EQ(shown.section.position, 30) << "the step at 20 ms shows all three";
    batched.Step(S);
    EXPECT_EQ(shown.section.position, 30);
    batched.Flush();
    EXPECT_EQ(shown.section.position, 40);
    EXPECT_EQ(shown.advances, 2);
}

}  // namespace
