// A sweep as the command-line designer shows it: an aligned table, CSV,
// JSON and an SVG plot.  Texts are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "DesignJson.h"
#include "Sweep.h"

namespace zentrik {

class DesignTables;

// The inputs the sweep varies itself, by their JSON names: a design file's
// values for them are ignored, and the sweep's JSON leaves them out of its
// inputs (so that they can be fed back).
extern const std::vector<std::string> kSweptInputNames;

enum class SweepOrder {
  Table,  // by calculation type, stack, then table order
  Loss,   // by total loss, lowest first
  Size,   // by the stacked cores' area product, smallest first
};

// The rows to show, in `order` (ties keep the table order); with
// `onlyPassing` only the rows that break no limit.
std::vector<const SweepRow*> SweepRowsToShow(const Sweep& sweep, SweepOrder order, bool onlyPassing);

// The limits broken by a row's design, by name: "bac", "fill",
// "temperature", "wire" (the wire cannot carry the current).
std::vector<std::string> BrokenLimits(const SweepRow& row);

// `inputs` are the validated inputs the sweep ran with; the limits it shows
// come from them (the window fill factor) and the engine.
std::string SweepTable(const Sweep& sweep, const std::vector<const SweepRow*>& rows, const DesignInputs& inputs,
                       const DesignTables& tables);
// One line of names, then one line per row; numbers read back exactly.
std::string SweepCsv(const std::vector<const SweepRow*>& rows, const DesignInputs& inputs);
Json SweepJson(const Sweep& sweep, const std::vector<const SweepRow*>& rows, const DesignInputs& inputs,
               const std::string& turnsText, const DesignTables& tables);

// The plot of the whole sweep (every row, whatever is shown): total
// temperature and total loss per core, one panel per calculation type,
// passing and failing designs marked, the temperature limit as a line.  A
// self-contained SVG document (no outside fonts, pictures or styles).
std::string SweepSvg(const Sweep& sweep, const DesignInputs& inputs, const DesignTables& tables);

}  // namespace zentrik
