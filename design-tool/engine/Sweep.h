// The whole design space of one operating point: every core of the table,
// stacked 1 to N times, under both calculation types, each designed exactly
// as "Pick Core" designs it, beside the core "Calculate Core" would choose.
#pragma once

#include <string>
#include <vector>

#include "Design.h"
#include "Inputs.h"

namespace zentrik {

class DesignTables;

// One design of the sweep.
struct SweepRow {
  int coreIndex = 0;         // row of the core table, 1 to kCoreCount
  int coresToStack = 1;
  bool shutdown = true;      // calculation type: Shutdown, else Regulation
  DesignResult result;       // the Pick Core design of this core
  std::vector<Advisory> advisories;  // what Pick Core shows, in order; none when it passes
  bool calculateCoreChoice = false;  // the core Calculate Core chooses for this stack and type

  // No limit broke and no advisory would show.
  bool Passes() const { return advisories.empty(); }
};

// What Calculate Core does with the same inputs, for one stack and type.
struct SweepChoice {
  int coresToStack = 1;
  bool shutdown = true;
  DesignOutcome outcome = DesignOutcome::Design;
  int coreIndex = 0;  // the chosen row; 0 when the run stopped
};

struct Sweep {
  int maxStack = 0;
  // Shutdown before Regulation, then by stack, then in table order.
  std::vector<SweepRow> rows;
  // One per type and stack, in the same order.
  std::vector<SweepChoice> choices;

  // How many rows break no limit.
  std::size_t Passing() const;
};

inline constexpr int kDefaultSweepStack = 4;

// Designs every core of `tables` with 1 to `maxStack` cores stacked (1 to 9)
// under Shutdown and Regulation.  `inputs` are inputs that passed
// ValidateInputs; the sweep sets their calculator type, core name, stack and
// calculation type for each design and leaves the rest, turns included
// (`turnsText` as for RunDesign).  Each design is one RunDesign on `tables`
// and `result`, as one Show Results after another would run them: `result`
// ends holding the last design, and the next design on the same records
// comes out as it would without the sweep.
Sweep RunSweep(const DesignInputs& inputs, const std::string& turnsText, int maxStack, DesignTables& tables,
               DesignResult& result, char separator = '.');

}  // namespace zentrik
