/*
 * Runs the whole design space of one operating point. For each calculation type (Shutdown first)
 * and each stack from 1 to maxStack, it runs one Calculate Core design to learn which core that
 * mode would choose. It then runs one Pick Core design per table core, and records each as a row
 * that is marked when its core matches that choice. All runs share the caller's tables and result,
 * in the order one Show Results after another would run them.
 */
#include "Sweep.h"

#include <algorithm>
#include <utility>

#include "Tables.h"

namespace zentrik {

std::size_t Sweep::Passing() const {
  return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const SweepRow& r) { return r.Passes(); }));
}

Sweep RunSweep(const DesignInputs& inputs, const std::string& turnsText, int maxStack, DesignTables& tables,
               DesignResult& result, char separator) {
  Sweep sweep;
  sweep.maxStack = maxStack;
  // With a fully loaded table, the sizes are exact: maxStack 4 gives 2 × 4 × 31 = 248 rows and 8
  // choices.
  sweep.rows.reserve(static_cast<size_t>(2 * maxStack * kCoreCount));
  sweep.choices.reserve(static_cast<size_t>(2 * maxStack));
  // A local copy, so the caller's inputs stay as validated while each design overwrites type,
  // stack, calculator and core name.
  DesignInputs in = inputs;
  for (bool shutdown : {true, false}) {
    // What the Shutdown and Regulation check boxes set.
    in.shutdownSelected = shutdown ? kSet : kClear;
    in.calculationTypeName = CalculationTypeName(shutdown);
    for (int stack = 1; stack <= maxStack; ++stack) {
      in.coresToStack = static_cast<int16_t>(stack);

      in.calculatorType = kCalculateCore;
      in.coreName.clear();
      // The choice starts with coreIndex 0, so a run that stopped keeps 0 and no row below can
      // match it.
      SweepChoice choice{stack, shutdown, RunDesign(in, turnsText, tables, result, separator).outcome, 0};
      // A stopped run leaves coreIndex as it was: only a design names a core.
      if (choice.outcome == DesignOutcome::Design) choice.coreIndex = result.coreIndex;
      sweep.choices.push_back(choice);

      in.calculatorType = kPickCore;
      // Starts at 1 because row 0 of the core table holds no data.
      for (int core = 1; core < static_cast<int>(tables.cores.size()); ++core) {
        in.coreName = tables.cores[static_cast<size_t>(core)].name;
        DesignRun run = RunDesign(in, turnsText, tables, result, separator);
        // The shared result is copied into the row before the next run overwrites it; the
        // advisories are moved because the run is discarded.
        sweep.rows.push_back(
            {core, stack, shutdown, result, std::move(run.advisories), core == choice.coreIndex});
      }
    }
  }
  return sweep;
}

}  // namespace zentrik
