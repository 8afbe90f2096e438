// The sweep as a picture: a grid of four panels, total temperature above
// total loss, Shutdown left of Regulation, every core along the x axis and
// one coloured series per stack.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Numbers.h"
#include "SweepOutput.h"
#include "Tables.h"

namespace zentrik {

namespace {

// Canvas size. The right panel ends at 690 + 500 = 1190, and the lower panel's x-axis title sits
// at 505 + 270 + 52 = 827, both inside it.
constexpr double kWidth = 1200;
constexpr double kHeight = 860;
constexpr double kPlotWidth = 500;
constexpr double kPlotHeight = 270;
// Top-left corners of the panels: the column index picks the calculation type and the row index
// picks the quantity.
constexpr double kPlotLeft[2] = {80, 690};   // Shutdown, Regulation
constexpr double kPlotTop[2] = {140, 505};   // temperature, loss
constexpr double kTemperatureStep = 20;      // °C between grid lines
constexpr double kHighestTemperatureShown = 200;
// Caps the loss scale at low × 10^8; heavier losses are drawn as triangles on the top edge.
constexpr int kMostDecades = 8;              // of the loss scale

// One colour per stack count, told apart also by colour-blind readers.
constexpr const char* kStackColours[9] = {"#0072B2", "#E69F00", "#009E73", "#CC79A7", "#56B4E9",
                                          "#D55E00", "#8C564B", "#7F7F7F", "#BCBD22"};
constexpr const char* kLimitColour = "#D00000";
constexpr const char* kFont = "font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\"";

// Every coordinate is written with one decimal, e.g. 80 becomes "80.0".
std::string Num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// Replaces the characters that would end a text node or a double-quoted attribute. It is applied
// to every title, tooltip, core name and label placed in the document.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Only the text content is escaped; `attributes` is pasted in as written, so callers pass literal
// markup.
std::string Text(double x, double y, const std::string& text, const std::string& attributes = "") {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + attributes + ">" + Escape(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
  return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\" " +
         attributes + "/>\n";
}

// A vertical scale: maps a value to a y coordinate of the plot, and says
// whether the value lies above what the plot shows.
struct Scale {
  bool logarithmic = false;
  double low = 0, high = 1;  // shown range (powers of ten when logarithmic)
  double top = 0;            // y of `high`

  // Maps `value` to a share of the height measured up from the bottom, clamped so that values
  // outside the range sit on an edge. On a linear 20..100 scale, 60 gives share 0.5 and y = top +
  // 135; on a logarithmic 1..100 scale, 10 gives the same.
  double Position(double value) const {
    double share = logarithmic ? (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low))
                               : (value - low) / (high - low);
    share = std::clamp(share, 0.0, 1.0);
    return top + kPlotHeight * (1 - share);
  }
  // Only the top edge is flagged; values below `low` are clamped onto the bottom edge with no
  // distinct mark.
  bool Above(double value) const { return value > high; }
};

// Left unrounded so the dot sits at the exact height; the tooltip uses the engine's rounded text
// instead.
double TotalTemperature(const SweepRow& row, const DesignInputs& inputs) {
  return inputs.ambientTemperature + row.result.temperatureRise;
}

// From the grid line at or below the ambient (no design is cooler) to the
// one at or above the hottest design, at most to 200 °C; the limit always
// lies inside.
Scale TemperatureScale(const Sweep& sweep, const DesignInputs& inputs) {
  // Starting from the limit means a cool sweep still shows the limit line. With ambient 25 °C and
  // a hottest design of 137 °C, the scale runs from 20 to 140.
  double lowest = std::min<double>(inputs.ambientTemperature, kTemperatureLimit);
  double highest = kTemperatureLimit;
  for (const SweepRow& row : sweep.rows) {
    double total = TotalTemperature(row, inputs);
    // Non-finite totals are skipped so they cannot stretch the scale; DrawPanel marks such rows as
    // beyond the scale.
    if (std::isfinite(total)) highest = std::max(highest, total);
  }
  Scale scale;
  // A negative ambient still starts the axis at 0 °C; cooler designs are clamped onto the bottom
  // edge.
  scale.low = std::max(0.0, std::floor(lowest / kTemperatureStep) * kTemperatureStep);
  scale.high = std::min(kHighestTemperatureShown, std::ceil(highest / kTemperatureStep) * kTemperatureStep);
  return scale;
}

// Logarithmic, between steps of 1, 2 and 5 around the lowest and highest
// loss, over at most kMostDecades decades.
Scale LossScale(const Sweep& sweep) {
  // Only positive, finite losses shape the scale; the others cannot be placed on a logarithmic
  // axis.
  double lowest = INFINITY, highest = 0;
  for (const SweepRow& row : sweep.rows) {
    double loss = row.result.totalLoss;
    if (!(loss > 0) || !std::isfinite(loss)) continue;
    lowest = std::min(lowest, loss);
    highest = std::max(highest, loss);
  }
  // With no usable loss, the scale becomes 1 to 1 and is then widened to 1..10 below.
  if (!(highest > 0)) lowest = highest = 1;
  Scale scale;
  scale.logarithmic = true;
  // Rounds down to a decade, then up to 5 or 2 times it when that still lies at or below the
  // lowest loss. For 0.37, this gives 0.1, then 0.2.
  scale.low = std::pow(10.0, std::floor(std::log10(lowest)));
  for (double step : {5.0, 2.0})
    if (scale.low * step <= lowest) {
      scale.low *= step;
      break;
    }
  // Rounds up to a decade, then down to 0.2 or 0.5 times it while that still covers the highest
  // loss. For 3.4, this gives 10, then 5.
  scale.high = std::pow(10.0, std::ceil(std::log10(highest)));
  for (double step : {0.2, 0.5})
    if (scale.high * step >= highest) {
      scale.high *= step;
      break;
    }
  // Widens the scale when every loss is equal and a power of ten, so low and high cannot meet.
  if (scale.high <= scale.low) scale.high = scale.low * 10;
  scale.high = std::min(scale.high, scale.low * std::pow(10.0, kMostDecades));
  return scale;
}

// Grid values of a scale: every 20 °C; on a loss scale 1, 2 and 5 in each
// decade while they have room, else the decades alone.
std::vector<double> Ticks(const Scale& scale) {
  std::vector<double> ticks;
  if (!scale.logarithmic) {
    // Scale ends are multiples of 20, so the ticks land on both of them; the 1e-9 slack keeps the
    // top tick despite rounding in the sums.
    for (double v = scale.low; v <= scale.high + 1e-9; v += kTemperatureStep) ticks.push_back(v);
    return ticks;
  }
  // About three decades leave room for 1, 2 and 5; the 0.5 absorbs rounding in the ratio. A 0.2..5
  // scale (ratio 25) gets the ticks 0.2, 0.5, 1, 2 and 5.
  bool few = scale.high / scale.low <= 1000.5;
  // Starts at the decade below `low` so that 2 or 5 times it can still fall inside; the factors
  // 0.9999 and 1.0001 tolerate rounding at the ends.
  for (double decade = std::pow(10.0, std::floor(std::log10(scale.low))); decade <= scale.high * 1.0001;
       decade *= 10) {
    for (double step : {1.0, 2.0, 5.0}) {
      double v = decade * step;
      if ((step == 1 || few) && v >= scale.low * 0.9999 && v <= scale.high * 1.0001) ticks.push_back(v);
    }
  }
  return ticks;
}

// A design's mark: a filled dot when it breaks no limit, a cross when it
// does, a triangle on the top edge when its value is beyond the scale.
std::string Marker(double x, double y, bool passes, bool above, const char* colour) {
  // The triangle's tip is one unit above the top edge; a failing design gets a white-filled
  // outline instead of a solid one.
  if (above) {
    return "<path d=\"M" + Num(x) + " " + Num(y - 1) + " l-4 7 h8 z\" fill=\"" +
           (passes ? std::string(colour) : "#ffffff") + "\" stroke=\"" + colour + "\" stroke-width=\"1.3\"/>";
  }
  if (passes) return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"3.2\" fill=\"" + colour + "\"/>";
  return "<path d=\"M" + Num(x - 3) + " " + Num(y - 3) + " l6 6 M" + Num(x - 3) + " " + Num(y + 3) +
         " l6 -6\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>";
}

// `scale` is copied into each panel, and its `top` is set only when the panel is drawn.
struct Panel {
  const char* id;         // "temperature-shutdown"
  bool shutdown;
  bool temperature;       // else the total loss
  double left, top;
  Scale scale;
};

std::string DrawPanel(const Panel& panel, const Sweep& sweep, const DesignInputs& inputs,
                      const DesignTables& tables) {
  const double left = panel.left, top = panel.top, bottom = top + kPlotHeight, right = left + kPlotWidth;
  const Scale& scale = panel.scale;
  // Core row 0 holds no real core, so slots run from 1 to size − 1, and the core index is used
  // directly as the slot number.
  const int cores = static_cast<int>(tables.cores.size()) - 1;
  const double step = kPlotWidth / cores;
  // Core 1 is centred half a slot in from the left edge; with 50 cores, step is 10 and its centre
  // is at left + 5.
  auto centre = [&](int core) { return left + (core - 0.5) * step; };
  // Spreads the stacks across the slot around its centre. With maxStack 3, stack 1 is one spread
  // left, stack 2 is centred and stack 3 is one spread right.
  const double spread = step / (sweep.maxStack + 1);
  auto x = [&](const SweepRow& row) { return centre(row.coreIndex) + (row.coresToStack - (sweep.maxStack + 1) / 2.0) * spread; };
  auto value = [&](const SweepRow& row) {
    return panel.temperature ? TotalTemperature(row, inputs) : row.result.totalLoss;
  };

  std::string svg = "<g id=\"" + std::string(panel.id) + "\" " + kFont + ">\n";
  svg += "<rect class=\"plot\" x=\"" + Num(left) + "\" y=\"" + Num(top) + "\" width=\"" + Num(kPlotWidth) +
         "\" height=\"" + Num(kPlotHeight) + "\" fill=\"#ffffff\"/>\n";

  // Grid lines and their values.
  std::vector<double> ticks = Ticks(scale);
  for (double tick : ticks) {
    double y = scale.Position(tick);
    svg += Line(left, y, right, y, "stroke=\"#e2e2e2\" stroke-width=\"1\"");
    svg += Line(left - 5, y, left, y, "stroke=\"#000000\" stroke-width=\"1.2\"");
    // The label is right-aligned 8 units left of the axis and dropped by 4 so that it lines up
    // with the grid line.
    svg += Text(left - 8, y + 4, NumberText(tick), "font-size=\"11\" text-anchor=\"end\" fill=\"#000000\"");
  }
  if (panel.temperature) {
    // Position clamps, so a limit outside the scale is drawn on an edge.
    double y = scale.Position(kTemperatureLimit);
    svg += Line(left, y, right, y,
                "stroke=\"" + std::string(kLimitColour) + "\" stroke-width=\"1.6\" stroke-dasharray=\"7 4\"");
    svg += Text(right - 4, y - 5, NumberText(kTemperatureLimit) + " \u00B0C limit",
                "font-size=\"11\" text-anchor=\"end\" fill=\"" + std::string(kLimitColour) + "\"");
  }

  // One series per stack: a faint line through its designs, then the marks.
  for (int stack = 1; stack <= sweep.maxStack; ++stack) {
    // The colour index wraps, so stacks beyond nine reuse colours.
    const char* colour = kStackColours[(stack - 1) % 9];
    std::string points;
    for (const SweepRow& row : sweep.rows) {
      if (row.shutdown != panel.shutdown || row.coresToStack != stack) continue;
      // Points follow the order of sweep.rows, filtered by calculation type and stack; the line is
      // drawn before any mark so the marks paint over it.
      points += Num(x(row)) + "," + Num(scale.Position(value(row))) + " ";
    }
    svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"1\" stroke-opacity=\"0.45\"/>\n";
  }
  for (const SweepRow& row : sweep.rows) {
    if (row.shutdown != panel.shutdown) continue;
    const char* colour = kStackColours[(row.coresToStack - 1) % 9];
    double v = value(row);
    double px = x(row), py = scale.Position(v);
    // Non-finite values are also treated as beyond the scale, since Position cannot place them.
    bool above = scale.Above(v) || !std::isfinite(v);
    std::string tip = row.result.coreName + ", " + std::to_string(row.coresToStack) +
                      (row.coresToStack == 1 ? " core, " : " cores, ") + CalculationTypeName(row.shutdown) +
                      ": " + row.result.totalTemperature + " \u00B0C, " + RoundedText(row.result.totalLoss, 2) + " W, " +
                      (row.Passes() ? "breaks no limit" : "breaks a limit") +
                      (row.calculateCoreChoice ? "; Calculate Core's choice" : "");
    // A title as the group's first child serves as the hover text for the mark.
    svg += "<g><title>" + Escape(tip) + "</title>" + Marker(px, py, row.Passes(), above, colour);
    // A ring around the mark singles out Calculate Core's choice, on top of its pass or fail mark.
    if (row.calculateCoreChoice)
      svg += "<circle cx=\"" + Num(px) + "\" cy=\"" + Num(py) + "\" r=\"7\" fill=\"none\" stroke=\"#000000\" "
             "stroke-width=\"1.6\"/>";
    svg += "</g>\n";
  }

  // Axes, core names along the bottom, and the axis titles with units.
  svg += Line(left, top, left, bottom, "stroke=\"#000000\" stroke-width=\"1.5\"");
  svg += Line(left, bottom, right, bottom, "stroke=\"#000000\" stroke-width=\"1.5\"");
  for (int core = 1; core <= cores; ++core) {
    double cx = centre(core);
    svg += Line(cx, bottom, cx, bottom + 4, "stroke=\"#000000\" stroke-width=\"1\"");
    // Rotated −90° about the point just below the tick, with the end anchored there, so the name
    // reads upward and hangs below the axis; the 3.5 offset centres the glyphs on the tick.
    svg += "<text class=\"core\" x=\"" + Num(cx + 3.5) + "\" y=\"" + Num(bottom + 8) + "\" transform=\"rotate(-90 " +
           Num(cx + 3.5) + " " + Num(bottom + 8) + ")\" font-size=\"10\" text-anchor=\"end\" fill=\"#000000\">" +
           Escape(tables.cores[static_cast<size_t>(core)].name) + "</text>\n";
  }
  svg += Text(left + kPlotWidth / 2, bottom + 52, "Core (table order: area product rises to the right)",
              "font-size=\"12\" text-anchor=\"middle\" fill=\"#000000\"");
  std::string yTitle = panel.temperature ? "Total temperature (\u00B0C)" : "Total loss (W, logarithmic)";
  // The y-axis title sits 48 units left of the axis, clear of the tick labels, and is rotated
  // about its own centre.
  double yx = left - 48, yy = top + kPlotHeight / 2;
  svg += "<text x=\"" + Num(yx) + "\" y=\"" + Num(yy) + "\" transform=\"rotate(-90 " + Num(yx) + " " + Num(yy) +
         ")\" font-size=\"12\" text-anchor=\"middle\" fill=\"#000000\">" + Escape(yTitle) + "</text>\n";
  return svg + "</g>\n";
}

std::string Legend(const Sweep& sweep, double y) {
  std::string svg = "<g id=\"legend\" " + std::string(kFont) + " font-size=\"12\" fill=\"#000000\">\n";
  double x = 80;
  for (int stack = 1; stack <= sweep.maxStack; ++stack) {
    const char* colour = kStackColours[(stack - 1) % 9];
    svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y - 10) + "\" width=\"12\" height=\"12\" fill=\"" + colour + "\"/>\n";
    std::string label = std::to_string(stack) + (stack == 1 ? " core" : " cores");
    svg += Text(x + 17, y, label);
    // Advances past the swatch and an estimated 7.5 units per character; "2 cores" moves 30 + 52.5
    // = 82.5.
    x += 30 + 7.5 * static_cast<double>(label.size());
  }
  // The fixed steps that follow are sized for the labels written just before them.
  x += 20;
  svg += Marker(x, y - 4, true, false, "#000000") + "\n" + Text(x + 9, y, "breaks no limit");
  x += 120;
  svg += Marker(x, y - 4, false, false, "#000000") + "\n" + Text(x + 9, y, "breaks a limit");
  x += 115;
  svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y - 4) + "\" r=\"7\" fill=\"none\" stroke=\"#000000\" "
         "stroke-width=\"1.6\"/>\n" + Text(x + 12, y, "Calculate Core's choice");
  x += 175;
  svg += Marker(x, y - 4, false, true, "#000000") + "\n" + Text(x + 9, y, "beyond the scale");
  return svg + "</g>\n";
}

// The inputs as a single line beneath the title; it is never wrapped, so long values run on to the
// right.
std::string InputsLine(const DesignInputs& in) {
  auto n = [](double value) { return NumberText(value); };
  return "Output " + n(in.outputVoltage) + " V, " + n(in.outputCurrent) + " A; minimum input " +
         n(in.minInputVoltage) + " V; drops " + n(in.inductorVoltageDrop) + " V (inductor), " +
         n(in.diodeVoltageDrop) + " V (diode); " + n(in.switchingFrequency) + " Hz; overwind " +
         n(in.overwindFactor) + "; duty ratio " + n(in.maxDutyRatio) + "; " + n(in.ambientTemperature) +
         " \u00B0C ambient; " + n(in.currentDensityFactor) + " A/cm\u00B2; window fill " + n(in.windowFillFactor);
}

}  // namespace

std::string SweepSvg(const Sweep& sweep, const DesignInputs& inputs, const DesignTables& tables) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(kHeight) +
         "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) + "\">\n";
  std::string stacked = sweep.maxStack == 1 ? "one core each" : "1 to " + std::to_string(sweep.maxStack) + " stacked";
  std::string title = "Zentrik core sweep: every core, " + stacked + ", as Pick Core designs it";
  svg += "<title>" + Escape(title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // The title appears both as visible text and as the document's <title>, which viewers use as its
  // name.
  svg += Text(kPlotLeft[0], 30, title, std::string(kFont) + " font-size=\"18\" font-weight=\"bold\" fill=\"#000000\"");
  svg += Text(kPlotLeft[0], 52, InputsLine(inputs), std::string(kFont) + " font-size=\"12\" fill=\"#333333\"");
  svg += Legend(sweep, 80);

  // Both panels in a row share a single scale, so Shutdown and Regulation can be read against each
  // other.
  Scale temperature = TemperatureScale(sweep, inputs);
  Scale loss = LossScale(sweep);
  const Panel panels[] = {
      {"temperature-shutdown", true, true, kPlotLeft[0], kPlotTop[0], temperature},
      {"temperature-regulation", false, true, kPlotLeft[1], kPlotTop[0], temperature},
      {"loss-shutdown", true, false, kPlotLeft[0], kPlotTop[1], loss},
      {"loss-regulation", false, false, kPlotLeft[1], kPlotTop[1], loss},
  };
  for (int column = 0; column < 2; ++column) {
    // Column 0 asks for the name of the Shutdown type, matching the shutdown flag of the left
    // panels.
    svg += Text(kPlotLeft[column] + kPlotWidth / 2, kPlotTop[0] - 14, CalculationTypeName(column == 0),
                std::string(kFont) + " font-size=\"15\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#000080\"");
  }
  // Each panel is taken by value, so setting the top of its scale leaves the const array
  // unchanged; Position needs that top to place values.
  for (Panel panel : panels) {
    panel.scale.top = panel.top;
    svg += DrawPanel(panel, sweep, inputs, tables);
  }
  return svg + "</svg>\n";
}

}  // namespace zentrik
