#include "Batch.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "Csv.h"

namespace zentrik {
namespace {

using nlohmann::json;

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

BatchRun Batch(const std::string& csv, bool asCsv = false) {
  std::ostringstream out, err;
  int status = RunBatch(csv, "designs.csv", asCsv, out, err);
  return {status, out.str(), err.str()};
}

std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// The single design of `zentrik` with these options, as JSON.
json Single(std::vector<std::string> args) {
  args.insert(args.begin(), "zentrik");
  args.push_back("--json");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return json::parse(out.str());
}

// A good row, a rejected row, an area-product row and a picked core: each
// designs on its own, as the same inputs would one at a time.
const char kMixed[] =
    "outputVoltage,outputCurrent,switchingFrequency,coreName,coresToStack\n"
    "5,20,,,\n"
    "12,0,,,\n"
    "\n"
    "12,10,12500,,1\n"
    "12,10,,TC05,2\n";

TEST(Batch, EachRowDesignsOnItsOwn) {
  BatchRun run = Batch(kMixed);
  EXPECT_EQ(run.status, kExitRejected);
  EXPECT_EQ(run.err, "");
  std::vector<json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 4u);

  const struct {
    int line;
    const char* outcome;
    std::vector<std::string> single;  // the same design as options
  } expected[] = {
      {2, "design", {"--output-voltage", "5", "--output-current", "20"}},
      {3, "rejected", {"--output-current", "0"}},
      {5, "area-product", {"--frequency", "12500"}},
      {6, "design", {"--pick", "TC05", "--stack", "2"}},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].line);
    EXPECT_EQ(lines[i]["line"], expected[i].line);
    EXPECT_EQ(lines[i]["outcome"], expected[i].outcome);
    json single = Single(expected[i].single);
    for (const char* part : {"outcome", "advisories", "inputs", "result", "summary", "message", "input"})
      EXPECT_EQ(lines[i].value(part, json()), single.value(part, json())) << part;
  }
  EXPECT_EQ(lines[1]["message"], "Enter Output Current Value > 0.");
  EXPECT_EQ(lines[1]["input"], "outputCurrent");
}

TEST(Batch, CsvOutputHasOneLinePerRowAndTheOutcome) {
  BatchRun run = Batch(kMixed, true);
  EXPECT_EQ(run.status, kExitRejected);
  CsvText csv = ReadCsv(run.out);
  ASSERT_EQ(csv.error, "");
  ASSERT_EQ(csv.records.size(), 5u);
  const std::vector<std::string>& header = csv.records[0].fields;
  ASSERT_GE(header.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 4),
            (std::vector<std::string>{"line", "outcome", "message", "input"}));
  auto cell = [&](size_t record, const std::string& name) {
    size_t column = std::find(header.begin(), header.end(), name) - header.begin();
    return column < header.size() ? csv.records[record].fields.at(column) : "no column " + name;
  };
  for (size_t i = 1; i < csv.records.size(); ++i) EXPECT_EQ(csv.records[i].fields.size(), header.size());

  EXPECT_EQ(cell(1, "outcome"), "design");
  EXPECT_EQ(cell(1, "Core Size"), "TC27");
  EXPECT_EQ(cell(1, "Total Temperature (\u00B0C)"), "86");
  EXPECT_EQ(cell(1, "Advisories"), "");
  EXPECT_EQ(cell(2, "outcome"), "rejected");
  EXPECT_EQ(cell(2, "message"), "Enter Output Current Value > 0.");
  EXPECT_EQ(cell(2, "input"), "outputCurrent");
  EXPECT_EQ(cell(2, "Core Size"), "");
  EXPECT_EQ(cell(3, "line"), "5");
  EXPECT_EQ(cell(3, "outcome"), "area-product");
  EXPECT_EQ(cell(3, "Advisories").rfind("Calculated area product exceeds", 0), 0u) << cell(3, "Advisories");
  EXPECT_EQ(cell(4, "Core Size"), "TC05");
  EXPECT_EQ(cell(4, "Cores Stacked"), "2");
  EXPECT_NE(cell(4, "Advisories").find(" | "), std::string::npos);  // fill, then temperature
}

// Inputs the header leaves out are the form's defaults; the mode fields
// can be given by their JSON names and values.
TEST(Batch, MissingColumnsTakeTheFormsDefaults) {
  std::vector<json> lines = JsonLines(
      Batch("outputVoltage\n12\n").out + Batch("shutdownSelected,calculateTurns,turns\n0,0,25\n").out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["result"], Single({})["result"]);
  EXPECT_EQ(lines[1]["result"], Single({"--regulation", "--turns", "25"})["result"]);
  EXPECT_EQ(lines[1]["inputs"]["calculationTypeName"], "Regulation");
}

// A spreadsheet may pad its cells: a choice with spaces around it is the
// choice, in a CSV row as in a design file.
TEST(Batch, ChoicesPaddedWithSpacesAreTaken) {
  std::vector<json> lines =
      JsonLines(Batch("calculationTypeName,calculatorType,coreName,outputVoltage\n Regulation , 2, TC05 ,5\n").out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["outcome"], "design") << lines[0];
  EXPECT_EQ(lines[0]["result"], Single({"--regulation", "--pick", "TC05", "--output-voltage", "5"})["result"]);
}

// What is wrong with one row is told in that row; the rows after it design.
TEST(Batch, ARowThatCannotBeTakenIsRejectedInItsOwnLine) {
  const struct {
    const char* name;
    const char* csv;
    const char* says;
  } cases[] = {
      {"too few fields", "outputVoltage,outputCurrent\n5\n5,20\n", "1 fields where the header names 2"},
      {"too many fields", "outputVoltage\n5,20\n5\n", "2 fields where the header names 1"},
      {"calculator out of range", "calculatorType,outputVoltage\n3,5\n1,5\n", "calculatorType must be 1"},
      {"modes disagree", "shutdownSelected,calculationTypeName\n-1,Regulation\n-1,Shutdown\n", "disagree"},
      {"bad number", "outputVoltage\n1.2.3\n5\n", "Enter Output Voltage Value > 0."},
      {"unknown core", "coreName\nTC99\nTC05\n", "Please select Core size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRun run = Batch(c.csv);
    EXPECT_EQ(run.status, kExitRejected);
    std::vector<json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["outcome"], "rejected");
    EXPECT_NE(lines[0]["message"].get<std::string>().find(c.says), std::string::npos) << lines[0]["message"];
    EXPECT_EQ(lines[1]["outcome"], "design");

    CsvText csv = ReadCsv(Batch(c.csv, true).out);
    ASSERT_EQ(csv.records.size(), 3u);
    EXPECT_EQ(csv.records[1].fields[1], "rejected");
    EXPECT_NE(csv.records[1].fields[2].find(c.says), std::string::npos);
    EXPECT_EQ(csv.records[2].fields[1], "design");
  }
}

// A file whose header cannot be used designs nothing and says why.
TEST(Batch, UnusableFilesDesignNothing) {
  const struct {
    const char* name;
    const char* csv;
    const char* says;
  } cases[] = {
      {"empty", "", "no header row"},
      {"blank lines only", "\n\r\n", "no header row"},
      {"unknown column", "outputVoltage,outputVoltag\n5,5\n", "line 1: unknown input \"outputVoltag\""},
      {"repeated column", "outputVoltage,outputVoltage\n5,5\n", "outputVoltage is given twice"},
      {"quote left open", "outputVoltage\n\"5\n", "line 2: a quoted field is not closed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool asCsv : {false, true}) {
      BatchRun run = Batch(c.csv, asCsv);
      EXPECT_EQ(run.status, kExitBadInputFile);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind("zentrik: designs.csv: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
  }
}

TEST(Batch, ExitStatusTellsTheWorstRow) {
  EXPECT_EQ(Batch("outputVoltage\n5\n12\n").status, kExitDesign);
  EXPECT_EQ(Batch("switchingFrequency\n12500\n100000\n").status, kExitStopped);
  EXPECT_EQ(Batch("switchingFrequency\n12500\n0\n").status, kExitRejected);
  BatchRun headerOnly = Batch("outputVoltage,outputCurrent\n");
  EXPECT_EQ(headerOnly.status, kExitDesign);
  EXPECT_EQ(headerOnly.out, "");
}

}  // namespace
}  // namespace zentrik
