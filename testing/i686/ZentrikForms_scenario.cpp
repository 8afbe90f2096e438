// The i686 Zentrik.exe driven through its forms to the default design's
// summary, as a designer gets there: "I Accept", "Show Results", then the
// calculations, and back out through every form to "Exit".  What the forms
// show must be what the x86-64 command-line designer computed for the same
// inputs (its JSON document, saved by an earlier scenario).
//
//   zentrik_forms_i686_scenario Zentrik.exe REFERENCE.json
//
// Under emulation a program takes minutes to start and its first paint of
// each form is slow: the waits are long, and every read is retried until it
// matches or a deadline passes, so that a busy machine only makes it slower.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ControlIds.h"
#include "GuiDriver.h"

namespace {

using namespace guidriver;
using nlohmann::json;
namespace ids = zentrik::forms::ids;

constexpr char kEnterCaption[] = "Zentrik Core Selection Calculator";
constexpr char kInputCaption[] = "Zentrik Core Design Tool Inputs";
constexpr char kSummaryCaption[] = "Zentrik Core Design Summary Outputs";
constexpr char kCalculationsCaption[] = "Zentrik Core Intermediate Outputs";

constexpr int kStartTimeoutMs = 20 * 60 * 1000;  // a start under emulation on a busy machine
constexpr int kStepTimeoutMs = 4 * 60 * 1000;    // a form's first showing

std::string g_zentrik;    // the program, as Wine names it
std::string g_reference;  // the x86-64 designer's document for the default design

// The forms show Windows-1252 text; the document holds UTF-8.
std::string Utf8(const std::string& cp1252) {
  if (cp1252.empty()) return cp1252;
  std::wstring wide(cp1252.size(), L'\0');
  wide.resize(MultiByteToWideChar(1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), &wide[0],
                                  static_cast<int>(wide.size())));
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0],
                                  static_cast<int>(utf8.size()), nullptr, nullptr));
  return utf8;
}

// One control that must show a text.
struct Expected {
  std::string what;
  HWND control;
  std::string text;
};

// Reads every control until all show their text or the deadline passes;
// lists the ones that do not, with what they show.
::testing::AssertionResult ShowTheirTexts(const std::vector<Expected>& expected) {
  std::vector<std::string> wrong;
  WaitUntil(
      [&] {
        wrong.clear();
        for (const Expected& e : expected) {
          const std::string shown = Utf8(Text(e.control));
          if (shown != e.text) wrong.push_back(e.what + ": \"" + shown + "\", expected \"" + e.text + "\"");
        }
        return wrong.empty();
      },
      kStepTimeoutMs);
  if (wrong.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& line : wrong) failure << line << "\n";
  return failure;
}

HWND WaitForForm(const Program& program, const char* caption, int timeoutMs = kStepTimeoutMs) {
  HWND form = WaitForWindow(program, caption, timeoutMs);
  EXPECT_NE(form, nullptr) << "\"" << caption << "\" did not show; the program's windows:\n"
                           << DescribeWindows(program);
  return form;
}

TEST(ZentrikI686, DefaultDesignThroughTheFormsMatchesTheX64Designer) {
  ASSERT_TRUE(HaveDisplay()) << "no X display for Wine: run under xvfb-run";
  std::ifstream file(g_reference);
  ASSERT_TRUE(file) << "cannot read " << g_reference;
  const json reference = json::parse(file);
  const json& summaryDoc = reference.at("summary");
  // The default design, whatever the reference says.
  ASSERT_EQ(summaryDoc.at("summaryOutput").at(0).at("value"), "TC23");
  ASSERT_EQ(reference.at("advisories").size(), 0u);

  Program program;
  ASSERT_TRUE(program.Start(g_zentrik)) << g_zentrik << ": error " << GetLastError();
  HWND enter = WaitForForm(program, kEnterCaption, kStartTimeoutMs);
  ASSERT_NE(enter, nullptr);

  ASSERT_TRUE(Click(ControlByText(enter, "I &Accept")));
  HWND inputs = WaitForForm(program, kInputCaption);
  ASSERT_NE(inputs, nullptr);
  ASSERT_TRUE(Click(Control(inputs, ids::cmdProcess)));
  HWND summary = WaitForForm(program, kSummaryCaption);
  ASSERT_NE(summary, nullptr);
  EXPECT_FALSE(WaitForMessageBox(program, 0).has_value()) << "the default design raises no advisory";

  std::vector<Expected> expected = {
      {"calculation type", Control(summary, ids::txtCalcType), summaryDoc.at("calculationType")},
      {"stack", Control(summary, ids::txtStackField), summaryDoc.at("stack")},
  };
  auto addRows = [&](const json& rows, int captionFirst, int valueFirst, int unitFirst) {
    for (size_t row = 0; row < rows.size(); ++row) {
      const json& r = rows[row];
      const int i = static_cast<int>(row);
      const std::string name = r.at("caption");
      expected.push_back({name + " caption", Control(summary, captionFirst + i), r.at("caption")});
      expected.push_back({name + " value", Control(summary, valueFirst + i), r.at("value")});
      expected.push_back({name + " unit", Control(summary, unitFirst + i), r.at("unit")});
    }
  };
  addRows(summaryDoc.at("inputValues"), ids::inputCaptionFirst, ids::inputValueFirst, ids::inputUnitFirst);
  addRows(summaryDoc.at("summaryOutput"), ids::summaryCaptionFirst, ids::summaryValueFirst, ids::summaryUnitFirst);
  EXPECT_TRUE(ShowTheirTexts(expected));
  SaveScreenshot(summary, "zentrik-i686-summary.bmp");

  ASSERT_TRUE(Click(ControlByText(summary, "&Calculations")));
  HWND calculations = WaitForForm(program, kCalculationsCaption);
  ASSERT_NE(calculations, nullptr);
  const json& result = reference.at("result");
  EXPECT_TRUE(ShowTheirTexts({
      {"turns", Control(calculations, ids::GridValue(0, 7)), std::to_string(result.at("turns").get<int>())},
      {"total temperature", Control(calculations, ids::GridValue(2, 7)),
       result.at("totalTemperature").get<std::string>() + " \xC2\xB0" "C"},
      {"warning", Control(calculations, ids::lblWarning), ""},
  }));

  // Back out through every form; the program ends by itself, with 0.
  ASSERT_TRUE(Click(ControlByText(calculations, "&Close")));
  EXPECT_TRUE(WaitForWindowGone(calculations, kStepTimeoutMs));
  ASSERT_TRUE(Click(ControlByText(summary, "R&eset Design Inputs")));
  EXPECT_TRUE(WaitForWindowGone(summary, kStepTimeoutMs));
  ASSERT_NE(WaitForForm(program, kInputCaption), nullptr);
  ASSERT_TRUE(Click(ControlByText(inputs, "&Cancel")));
  enter = WaitForForm(program, kEnterCaption);
  ASSERT_NE(enter, nullptr);
  ASSERT_TRUE(Click(ControlByText(enter, "E&xit")));
  EXPECT_EQ(program.Wait(kStepTimeoutMs), 0u) << "the program did not end with 0 after Exit";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s Zentrik.exe REFERENCE.json\n", argv[0]);
    return 64;
  }
  g_zentrik = WindowsPath(argv[1]);
  g_reference = WindowsPath(argv[2]);
  return RUN_ALL_TESTS();
}
