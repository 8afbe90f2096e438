// The sweep against the same designs run one at a time: every core of the
// table, stacked 1 to 4 times, under Shutdown and Regulation, beside the
// Calculate Core run of each stack and type.  Prints the median time of
// each, their ratio and the sweep's total; judges nothing.
//   sweep_bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Design.h"
#include "Inputs.h"
#include "Sweep.h"
#include "Tables.h"

namespace {

using Clock = std::chrono::steady_clock;
using zentrik::DesignInputs;
using zentrik::DesignResult;
using zentrik::DesignTables;

constexpr int kStacks = 4;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What a designer would do by hand for the same picture: per type and
// stack, Calculate Core once, then Pick Core for each core.  Returns a sum of
// the results, so that nothing can be left uncomputed.
double OneAtATime(const DesignInputs& validated, DesignTables& tables, DesignResult& result, int& designs) {
  double sum = 0;
  DesignInputs in = validated;
  for (bool shutdown : {true, false}) {
    in.shutdownSelected = shutdown ? zentrik::kSet : zentrik::kClear;
    in.calculationTypeName = zentrik::CalculationTypeName(shutdown);
    for (int stack = 1; stack <= kStacks; ++stack) {
      in.coresToStack = static_cast<int16_t>(stack);
      in.calculatorType = zentrik::kCalculateCore;
      in.coreName.clear();
      zentrik::RunDesign(in, "", tables, result);
      sum += result.coreIndex;
      ++designs;
      in.calculatorType = zentrik::kPickCore;
      for (int core = 1; core <= zentrik::kCoreCount; ++core) {
        in.coreName = tables.cores[static_cast<size_t>(core)].name;
        sum += zentrik::RunDesign(in, "", tables, result).advisories.size() + result.totalLoss;
        ++designs;
      }
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 301;
  DesignTables tables = zentrik::LoadedDesignTables();
  zentrik::InputFormState form;
  DesignInputs inputs;
  inputs.calculatorType = zentrik::kCalculateCore;
  form.stack = std::to_string(kStacks);
  zentrik::initValues(form, inputs);
  if (zentrik::ValidateInputs(form, inputs, tables)) {
    std::fprintf(stderr, "sweep_bench: the default inputs do not pass the checks\n");
    return 1;
  }

  DesignResult result;
  std::vector<double> sweepMs, singleMs;
  double checksum = 0;
  int designs = 0;
  size_t rows = 0;
  // In turns, so that a busy moment of the shared machine falls on both.
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    zentrik::Sweep sweep = zentrik::RunSweep(inputs, "", kStacks, tables, result);
    auto middle = Clock::now();
    designs = 0;
    checksum += OneAtATime(inputs, tables, result, designs);
    auto end = Clock::now();
    rows = sweep.rows.size();
    checksum += sweep.rows.back().result.totalLoss;
    sweepMs.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
    singleMs.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
  }

  double sweep = Median(sweepMs), single = Median(singleMs);
  std::printf("Sweep: %zu rows (%d cores x %d stacks x 2 types) and %d Calculate Core runs, %d rounds\n", rows,
              zentrik::kCoreCount, kStacks, 2 * kStacks, rounds);
  std::string loop = std::to_string(designs) + " single designs in a loop (median)";
  std::printf("  %-40s %8.3f ms  (fastest %.3f ms)\n", "sweep (median)", sweep,
              *std::min_element(sweepMs.begin(), sweepMs.end()));
  std::printf("  %-40s %8.3f ms  (fastest %.3f ms)\n", loop.c_str(), single,
              *std::min_element(singleMs.begin(), singleMs.end()));
  std::printf("  %-40s %8.3f     (goal: 1.2 or less)\n", "ratio sweep / single designs", sweep / single);
  std::printf("  %-40s %8.3f ms  (goal: under 5 ms)\n", "sweep in total", sweep);
  std::printf("  (checksum %.6g)\n", checksum);
  return 0;
}
