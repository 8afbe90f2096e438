#include "Report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Numbers.h"

namespace zentrik {
namespace {

// The expected reports are written out by hand, one piece of the text per
// line, with the long style texts as {S9B} and so on, the degree sign as
// {DEG} and superscript two as {SUP2}.  The report itself is one line.
std::string ExpectedReport(const std::string& name) {
  std::ifstream in(std::string(ZENTRIK_TESTDATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << name;
  const std::string fonts = "font-family:Verdana,Arial,Helvetica,sans-serif;";
  const std::map<std::string, std::string> marks = {
      {"{S9B}", fonts + "font-size:9px;color:midnightblue;font-weight:bold"},
      {"{S9}", fonts + "font-size:9px;color:midnightblue;"},
      {"{S9W}", fonts + "font-size:9px;color:#ffffff;"},
      {"{S12}", fonts + "font-size:12px;color:maroon;font-weight:bold"},
      {"{S14}", fonts + "font-size:14px;color:maroon;font-weight:bold"},
      {"{S16}", fonts + "font-size:16px;color:maroon;font-weight:bold"},
      {"{S18}", fonts + "font-size:18px;color:#0000ff;font-weight:bold"},
      {"{DEG}", "\xB0"},
      {"{SUP2}", "\xB2"},
  };
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const auto& [mark, value] : marks)
      for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + value.size()))
        line.replace(at, mark.size(), value);
    text += line;
  }
  return text + "\r\n";
}

class ReportTest : public testing::Test {
 protected:
  void SetUp() override {
    tables.DataLoad();
    tables.ArrayData_MA_Load();
    inputs.calculatorType = kCalculateCore;
  }
  std::string Report() {
    EXPECT_FALSE(ShowResults(form, inputs, tables, result).rejection.has_value());
    SummaryTexts texts = MakeSummaryTexts(inputs, result, form.turns);
    return DesignReportFile(texts, inputs, result, tables, {"LOGO", "CORE"});
  }
  // Where two texts part, with some context, so a failure is readable.
  static std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    size_t from = i < 60 ? 0 : i - 60;
    return "at byte " + std::to_string(i) + "\n  actual:   ..." + a.substr(from, 140) +
           "\n  expected: ..." + b.substr(from, 140);
  }

  DesignTables tables;
  InputFormState form;
  DesignInputs inputs;
  DesignResult result;
};

TEST_F(ReportTest, DefaultDesignCalculatedCoreOneCore) {
  std::string actual = Report();
  std::string expected = ExpectedReport("report-default.pieces");
  EXPECT_EQ(actual, expected) << FirstDifference(actual, expected);
}

TEST_F(ReportTest, PickedCoreStackedByThreeWithGivenTurns) {
  inputs.calculatorType = kPickCore;
  form.coreList = tables.CoreListEntry(tables.FindCore("TC31"));
  form.stack = "3";
  form.turns = "012";
  form.outputCurrent = "20";
  form.regulationChecked = true;
  inputs.shutdownSelected = kClear;
  inputs.calculateTurns = kClear;
  std::string actual = Report();
  std::string expected = ExpectedReport("report-pick-stacked.pieces");
  EXPECT_EQ(actual, expected) << FirstDifference(actual, expected);
}

// The whole report is one line: its only line end is the last CR LF, and it
// has no document elements a browser would otherwise need (it copes).
TEST_F(ReportTest, OneLineWithoutDocumentElements) {
  std::string report = Report();
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  EXPECT_EQ(report.find_first_of("\r\n"), report.size() - 2);
  for (const char* tag : {"<html", "<head", "<body", "charset"}) EXPECT_EQ(report.find(tag), std::string::npos) << tag;
}

// Turns the designer typed that read as no positive number leave the cell blank.
TEST_F(ReportTest, TurnsCellIsBlankUnlessTheGivenTurnsArePositive) {
  const std::string blank = "<font style='font-family:Verdana,Arial,Helvetica,sans-serif;font-size:9px;"
                            "color:midnightblue;'>&nbsp;</font></td><td align=center><font  style=";
  struct Case {
    std::string turnsText;
    bool blankCell;
  };
  for (const Case& c : {Case{"", true}, Case{"0", true}, Case{"-4", true}, Case{"7", false}, Case{"12abc", false}}) {
    SCOPED_TRACE("turns text \"" + c.turnsText + "\"");
    SummaryTexts texts = MakeSummaryTexts(inputs, result, c.turnsText);
    texts.inputValues[10].value = c.turnsText;  // as the summary form would hold it
    std::string report = DesignReportText(texts, inputs, result, tables, {});
    EXPECT_EQ(report.find(blank) != std::string::npos, c.blankCell);
    if (!c.blankCell) {
      EXPECT_NE(report.find(">" + c.turnsText + "</font></td><td align=center>"), std::string::npos);
    }
  }
}

// Each report is made from scratch: a second design leaves nothing of the first.
TEST_F(ReportTest, SecondReportRepeatsNothingOfTheFirst) {
  std::string first = Report();
  form.outputCurrent = "20";
  std::string second = Report();
  EXPECT_NE(first, second);
  EXPECT_EQ(second.find("TC23"), std::string::npos);
  EXPECT_EQ(second.size() - second.rfind("window.print()"), first.size() - first.rfind("window.print()"));
}

TEST(FileUrlReference, HasNoBlankAndNeedsNoQuotes) {
  struct Case {
    std::string path, reference;
  };
  for (const Case& c : {Case{"/opt/zentrik/corenogap.gif", "file:///opt/zentrik/corenogap.gif"},
                        Case{"/home/a b/it's>%.gif", "file:///home/a%20b/it%27s%3E%25.gif"},
                        Case{"/t/\xB0\t=.gif", "file:///t/%B0%09%3D.gif"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileUrlReference(c.path), c.reference);
  }
}

}  // namespace
}  // namespace zentrik
