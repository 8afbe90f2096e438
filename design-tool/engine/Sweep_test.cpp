#include "Sweep.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Tables.h"

namespace zentrik {
namespace {

// Equal, or both NaN: the sweep and a single run do the same arithmetic, so
// every figure must come out bit for bit the same.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

#define ZENTRIK_SAME_FIELD(field) \
  EXPECT_TRUE(Same(static_cast<double>(a.field), static_cast<double>(b.field))) \
      << #field << ": " << a.field << " against " << b.field

void ExpectSameResult(const DesignResult& a, const DesignResult& b) {
  ZENTRIK_SAME_FIELD(periodMicroseconds);
  ZENTRIK_SAME_FIELD(requiredDutyRatio);
  ZENTRIK_SAME_FIELD(voltSeconds);
  ZENTRIK_SAME_FIELD(calcCopperArea);
  ZENTRIK_SAME_FIELD(wireTooSmall);
  ZENTRIK_SAME_FIELD(wireGauge);
  ZENTRIK_SAME_FIELD(wireDiameter);
  ZENTRIK_SAME_FIELD(wireResistancePerCm);
  ZENTRIK_SAME_FIELD(calcAreaProduct);
  ZENTRIK_SAME_FIELD(coreIndex);
  EXPECT_EQ(a.coreName, b.coreName);
  ZENTRIK_SAME_FIELD(actualAreaProduct);
  ZENTRIK_SAME_FIELD(stackedCoreArea);
  ZENTRIK_SAME_FIELD(turns);
  ZENTRIK_SAME_FIELD(bac);
  ZENTRIK_SAME_FIELD(coreLossDensity);
  ZENTRIK_SAME_FIELD(coreLoss);
  ZENTRIK_SAME_FIELD(actualFillFactor);
  ZENTRIK_SAME_FIELD(meanTurnLength);
  ZENTRIK_SAME_FIELD(conductorLength);
  ZENTRIK_SAME_FIELD(skinDepth);
  ZENTRIK_SAME_FIELD(rmsCurrent);
  ZENTRIK_SAME_FIELD(conductorResistance25C);
  ZENTRIK_SAME_FIELD(racRdc);
  ZENTRIK_SAME_FIELD(acResistance);
  ZENTRIK_SAME_FIELD(copperLoss25C);
  ZENTRIK_SAME_FIELD(copperLossOperating);
  ZENTRIK_SAME_FIELD(totalLoss);
  ZENTRIK_SAME_FIELD(coolingSurface);
  ZENTRIK_SAME_FIELD(temperatureRise);
  EXPECT_EQ(a.totalTemperature, b.totalTemperature);
  ZENTRIK_SAME_FIELD(resetField);
  ZENTRIK_SAME_FIELD(controlCurrent);
  ZENTRIK_SAME_FIELD(limitExceeded);
  ZENTRIK_SAME_FIELD(bacExceeded);
  ZENTRIK_SAME_FIELD(fillFactorExceeded);
  ZENTRIK_SAME_FIELD(temperatureExceeded);
}

#undef ZENTRIK_SAME_FIELD

// An operating point as typed into the form; the sweep varies the rest.
struct SweepCase {
  const char* name;
  InputFormState form;
  const char* givenTurns;  // nullptr: turns are calculated
  int maxStack;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

InputFormState FormWith(void (*change)(InputFormState&)) {
  InputFormState form;
  change(form);
  return form;
}

const SweepCase kCases[] = {
    {"defaults", {}, nullptr, 4},
    {"given turns run hot", {}, "20", 3},
    // 40 A needs more copper than AWG 8: Calculate Core finds no core, Pick
    // Core designs with AWG 8 and adds the wire advisory.
    {"wire too small", FormWith([](InputFormState& f) { f.outputCurrent = "40"; }), nullptr, 2},
    // Beyond the table for one core, not for two.
    {"area product beyond one core", FormWith([](InputFormState& f) { f.frequency = "12500"; }), nullptr, 2},
    // Regulation with a duty ratio below the required one: 1e-10 V·µs, one turn.
    {"duty ratio below the required", FormWith([](InputFormState& f) { f.maxDutyRatio = ".2"; }), nullptr, 2},
};

// Show Results from a freshly loaded program with the case's form and the
// modes set as the check boxes set them; `core` "" is Calculate Core.
ShowResultsOutcome Single(const SweepCase& c, bool shutdown, int stack, const std::string& core,
                          DesignResult& result) {
  DesignTables tables = LoadedDesignTables();
  InputFormState form = c.form;
  DesignInputs inputs;
  inputs.calculatorType = core.empty() ? kCalculateCore : kPickCore;
  inputs.shutdownSelected = shutdown ? kSet : kClear;
  form.regulationChecked = !shutdown;
  form.coreList = core;
  form.stack = std::to_string(stack);
  if (c.givenTurns) {
    inputs.calculateTurns = kClear;
    form.turns = c.givenTurns;
  }
  ShowResultsOutcome outcome = ShowResults(form, inputs, tables, result);
  EXPECT_FALSE(outcome.rejection.has_value()) << outcome.rejection->message;
  return outcome;
}

// The sweep as the command runs it: the inputs pass the checks with the
// largest stack, then the sweep designs.
Sweep RunCase(const SweepCase& c) {
  DesignTables tables = LoadedDesignTables();
  InputFormState form = c.form;
  DesignInputs inputs;
  inputs.calculatorType = kCalculateCore;
  form.stack = std::to_string(c.maxStack);
  if (c.givenTurns) {
    inputs.calculateTurns = kClear;
    form.turns = c.givenTurns;
  }
  initValues(form, inputs);
  EXPECT_FALSE(ValidateInputs(form, inputs, tables).has_value());
  DesignResult result;
  return RunSweep(inputs, form.turns, c.maxStack, tables, result);
}

class SweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, EveryRowIsTheSinglePickCoreDesign) {
  const SweepCase& c = GetParam();
  Sweep sweep = RunCase(c);
  const DesignTables names = LoadedDesignTables();
  ASSERT_EQ(sweep.rows.size(), static_cast<size_t>(2 * c.maxStack * kCoreCount));
  size_t i = 0;
  for (bool shutdown : {true, false}) {
    for (int stack = 1; stack <= c.maxStack; ++stack) {
      for (int core = 1; core <= kCoreCount; ++core, ++i) {
        const SweepRow& row = sweep.rows[i];
        SCOPED_TRACE(std::string(shutdown ? "Shutdown" : "Regulation") + ", stack " + std::to_string(stack) +
                     ", core row " + std::to_string(core));
        ASSERT_EQ(row.shutdown, shutdown);
        ASSERT_EQ(row.coresToStack, stack);
        ASSERT_EQ(row.coreIndex, core);
        DesignResult single;
        ShowResultsOutcome outcome = Single(c, shutdown, stack, names.cores[static_cast<size_t>(core)].name, single);
        ASSERT_EQ(outcome.run.outcome, DesignOutcome::Design);
        ExpectSameResult(row.result, single);
        ASSERT_EQ(row.advisories.size(), outcome.run.advisories.size());
        for (size_t a = 0; a < row.advisories.size(); ++a) {
          EXPECT_EQ(row.advisories[a].text, outcome.run.advisories[a].text);
          EXPECT_EQ(row.advisories[a].title, outcome.run.advisories[a].title);
          EXPECT_EQ(row.advisories[a].icon, outcome.run.advisories[a].icon);
        }
        EXPECT_EQ(row.Passes(), outcome.run.advisories.empty());
      }
    }
  }
}

TEST_P(SweepTest, MarkedRowIsTheCoreCalculateCorePicks) {
  const SweepCase& c = GetParam();
  Sweep sweep = RunCase(c);
  ASSERT_EQ(sweep.choices.size(), static_cast<size_t>(2 * c.maxStack));
  for (const SweepChoice& choice : sweep.choices) {
    SCOPED_TRACE(std::string(choice.shutdown ? "Shutdown" : "Regulation") + ", stack " +
                 std::to_string(choice.coresToStack));
    DesignResult single;
    ShowResultsOutcome outcome = Single(c, choice.shutdown, choice.coresToStack, "", single);
    EXPECT_EQ(choice.outcome, outcome.run.outcome);
    int expected = outcome.run.outcome == DesignOutcome::Design ? single.coreIndex : 0;
    EXPECT_EQ(choice.coreIndex, expected);
    std::vector<int> marked;
    for (const SweepRow& row : sweep.rows) {
      if (row.shutdown != choice.shutdown || row.coresToStack != choice.coresToStack) continue;
      if (row.calculateCoreChoice) {
        marked.push_back(row.coreIndex);
        // Calculate Core keeps only a core that breaks no limit.
        EXPECT_TRUE(row.Passes());
        ExpectSameResult(row.result, single);
      }
    }
    EXPECT_EQ(marked, expected ? std::vector<int>{expected} : std::vector<int>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, SweepTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The cases above must reach both stopping outcomes and a wire advisory, or
// the comparison of the choices proves less than it seems.
TEST(Sweep, CasesCoverEveryCalculateCoreOutcome) {
  bool areaProduct = false, noCore = false, design = false;
  for (const SweepCase& c : kCases) {
    for (const SweepChoice& choice : RunCase(c).choices) {
      areaProduct |= choice.outcome == DesignOutcome::AreaProduct;
      noCore |= choice.outcome == DesignOutcome::NoCore;
      design |= choice.outcome == DesignOutcome::Design;
    }
  }
  EXPECT_TRUE(areaProduct);
  EXPECT_TRUE(noCore);
  EXPECT_TRUE(design);
}

}  // namespace
}  // namespace zentrik
