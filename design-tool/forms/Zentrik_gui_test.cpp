// Zentrik.exe driven as a designer works it: through its windows, by
// captions and control texts, under Wine.  Every test starts the program
// afresh; the fixture ends it whatever happens.  The tests read colours off
// the screen, where the forms of two programs would cover each other, so
// they run one at a time.
#include <gtest/gtest.h>

#include <objbase.h>
// After objbase.h, which brings windows.h.
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "Contacts.h"
#include "ControlIds.h"
#include "Design.h"
#include "FormTexts.h"
#include "GuiDriver.h"
#include "Layouts.h"
#include "OutputTexts.h"
#include "RecordedRuns.h"
#include "Tables.h"
#include "WebBrowserHost.h"

namespace zentrik::forms {
namespace {

using namespace guidriver;

constexpr char kEnterCaption[] = "Zentrik Core Selection Calculator";
constexpr char kInputCaption[] = "Zentrik Core Design Tool Inputs";
constexpr char kSummaryCaption[] = "Zentrik Core Design Summary Outputs";
constexpr char kCalculationsCaption[] = "Zentrik Core Intermediate Outputs";
constexpr char kDirectionsCaption[] = "Calculator Explaination";
constexpr char kViewerCaption[] = "Zentrik Core Design Report";
constexpr COLORREF kRedText = RGB(255, 0, 0);

std::string ZentrikPath() { return WindowsPath(ZENTRIK_EXE); }

// Whether this system can display HTML (Wine here cannot): the report's
// rendering is then checked elsewhere, in a real browser.
bool WebBrowserAvailable() {
  static const bool available = [] {
    CoInitialize(nullptr);
    return WebBrowserHost::SystemHasHtmlEngine();
  }();
  return available;
}

// The design the engine makes of the input form's defaults, and what the
// summary shows of it.
struct DefaultDesign {
  DefaultDesign() {
    tables.DataLoad();
    tables.ArrayData_MA_Load();
    inputs.calculatorType = kCalculateCore;
    ShowResults(form, inputs, tables, result);
  }
  DesignTables tables;
  InputFormState form;
  DesignInputs inputs;
  DesignResult result;
};

// How many shown top-level windows of the program have this caption.
struct CaptionCount {
  DWORD processId;
  const std::string& caption;
  int count;
};

BOOL CALLBACK CountIfCaptioned(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<CaptionCount*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  if (owner == search->processId && IsWindowVisible(window) && search->caption == text) ++search->count;
  return TRUE;
}

int ShownWindowsCaptioned(const Program& program, const std::string& caption) {
  CaptionCount search{program.processId(), caption, 0};
  EnumWindows(CountIfCaptioned, reinterpret_cast<LPARAM>(&search));
  return search.count;
}

class ZentrikGui : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display for Wine (DISPLAY is not set); run under xvfb-run";
    ASSERT_TRUE(program_.Start(ZentrikPath())) << ZentrikPath() << ": error " << GetLastError();
    enter_ = WaitForWindow(program_, kEnterCaption);
    ASSERT_NE(enter_, nullptr) << "the opening form did not show" << Ended();
  }

  // "I Accept" on the opening form: the input form, fresh.
  HWND Accept() {
    Click(ControlByText(enter_, "I &Accept"));
    HWND inputs = WaitForWindow(program_, kInputCaption);
    EXPECT_NE(inputs, nullptr) << "the input form did not show";
    EXPECT_TRUE(WaitForWindowGone(enter_));
    return inputs;
  }

  // Replaces a box's text by typing, as a designer does after the box
  // selected its text on taking the focus.
  static void Type(HWND form, int id, const std::string& text) {
    HWND box = Control(form, id);
    SelectAll(box);
    TypeChars(box, "\b" + text);
  }

  // The next message box must have this title, icon and text; answers OK.
  void ExpectBox(const std::string& title, bool icon, const std::string& text) {
    std::optional<MessageBoxInfo> box = WaitForMessageBox(program_);
    ASSERT_TRUE(box.has_value()) << "no message box for: " << text;
    EXPECT_EQ(box->title, title);
    EXPECT_EQ(box->hasIcon, icon);
    EXPECT_EQ(box->text, text);
    EXPECT_TRUE(AnswerOk(*box));
  }

  // The next message box must have this title and icon and a text that
  // starts with `start` (the rest is the system's wording); answers OK and
  // returns the whole text ("" when no box came).
  std::string ExpectBoxStartingWith(const std::string& title, bool icon, const std::string& start) {
    std::optional<MessageBoxInfo> box = WaitForMessageBox(program_);
    EXPECT_TRUE(box.has_value()) << "no message box for: " << start;
    if (!box) return "";
    EXPECT_EQ(box->title, title);
    EXPECT_EQ(box->hasIcon, icon);
    EXPECT_EQ(box->text.rfind(start, 0), 0u) << box->text;
    EXPECT_TRUE(AnswerOk(*box));
    return box->text;
  }

  // "Show Results" with inputs that make a design: the summary form.
  HWND ShowResultsExpectingSummary(HWND inputs) {
    Click(Control(inputs, ids::cmdProcess));
    HWND summary = WaitForWindow(program_, kSummaryCaption);
    EXPECT_NE(summary, nullptr) << "the summary did not show";
    return summary;
  }

  // Ends the program and starts it again (e.g. with another environment, or
  // a copy of it under another name).
  void Restart(const std::string& exe = ZentrikPath()) {
    program_.Terminate();
    ASSERT_TRUE(program_.Start(exe)) << exe << ": error " << GetLastError();
    enter_ = WaitForWindow(program_, kEnterCaption);
    ASSERT_NE(enter_, nullptr) << "the opening form did not show" << Ended();
  }

  // For a form that did not show: how the program ended, if it did (its
  // own failure, or 1 when Wine's server ended the prefix's programs).
  std::string Ended() {
    return program_.Running() ? std::string() : "; the program ended with code " + std::to_string(program_.Wait(0));
  }

  Program program_;
  HWND enter_ = nullptr;
};

TEST_F(ZentrikGui, DefaultDesignShowsTheSameTextsAsTheEngine) {
  HWND inputs = Accept();
  HWND summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(WaitForWindowGone(inputs)) << "the input form stays hidden while results show";
  EXPECT_TRUE(NoMessageBox(program_, 300));

  DefaultDesign expected;
  SummaryTexts texts = MakeSummaryTexts(expected.inputs, expected.result, "0");
  for (size_t row = 0; row < texts.summaryOutput.size(); ++row) {
    SCOPED_TRACE(texts.summaryOutput[row].caption);
    EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + static_cast<int>(row))), texts.summaryOutput[row].value);
  }
  for (size_t row = 0; row < texts.inputValues.size(); ++row) {
    SCOPED_TRACE(texts.inputValues[row].caption);
    EXPECT_EQ(Text(Control(summary, ids::inputValueFirst + static_cast<int>(row))), texts.inputValues[row].value);
    EXPECT_EQ(Text(Control(summary, ids::inputUnitFirst + static_cast<int>(row))), texts.inputValues[row].unit);
  }
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 0)), "TC23");
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 1)), "19");
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 6)), "54");
  EXPECT_EQ(Text(Control(summary, ids::txtStackField)), "");
  EXPECT_EQ(Text(Control(summary, ids::txtCalcType)), "Shutdown");
  EXPECT_EQ(Text(Control(summary, ids::inputUnitFirst + 8)), "amps/cm\xB2");

  // No limit broke, so the calculations open only on request.
  EXPECT_EQ(WaitForWindow(program_, kCalculationsCaption, 0), nullptr);
  Click(ControlByText(summary, "&Calculations"));
  HWND calculations = WaitForWindow(program_, kCalculationsCaption);
  ASSERT_NE(calculations, nullptr);
  EXPECT_EQ(Text(Control(calculations, ids::GridValue(2, 7))), "89 \xB0" "C");
  EXPECT_EQ(Text(Control(calculations, ids::GridValue(0, 7))), "19");
  EXPECT_EQ(Text(Control(calculations, ids::lblWarning)), "");
  EXPECT_EQ(Text(Control(calculations, ids::GridCaption(1, 4))), "Conductor Resistance 25\xB0" "C");
  EXPECT_EQ(Text(Control(calculations, ids::GridValue(1, 4))), "0.0031 ohms");
}

struct TooltipSearch {
  HWND form;
  HWND found = nullptr;
};

BOOL CALLBACK FindTooltipWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<TooltipSearch*>(parameter);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || GetWindow(window, GW_OWNER) != search->form) return TRUE;
  search->found = window;
  return FALSE;
}

// The tool tip window the program made for `form` (owned by it); nullptr
// while there is none.
HWND TooltipWindowOf(HWND form) {
  TooltipSearch search{form};
  EnumWindows(FindTooltipWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The tips come after the form has been painted (they load the common
// controls, which would hold up its first showing); every one the layout
// has must still come.
TEST_F(ZentrikGui, EveryToolTipOfTheInputFormComesOnceItShows) {
  HWND inputs = Accept();
  ASSERT_NE(inputs, nullptr);
  LRESULT expected = 0;
  for (int i = 0; i < kInputForm.controlCount; ++i) expected += kInputForm.controls[i].tooltip != nullptr;
  ASSERT_GT(expected, 0);
  LRESULT tools = 0;
  EXPECT_TRUE(WaitUntil([&] {
    HWND tips = TooltipWindowOf(inputs);
    tools = tips ? SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0) : 0;
    return tools == expected;
  })) << tools << " tool tips of " << expected;
}

TEST_F(ZentrikGui, PickCoreTc05ShowsBothAdvisoriesAndBothOutputForms) {
  HWND inputs = Accept();
  HWND list = Control(inputs, ids::txtCoreSize);
  EXPECT_FALSE(IsEnabled(list)) << "the list is greyed under Calculate Core";
  ASSERT_TRUE(SetChecked(Control(inputs, ids::chkPick), true));
  EXPECT_FALSE(IsChecked(Control(inputs, ids::chkCore)));
  EXPECT_TRUE(IsEnabled(list));
  ASSERT_EQ(ItemCount(list), 32);
  EXPECT_EQ(ItemText(list, 0), "");
  ASSERT_TRUE(SelectItem(list, 5));
  EXPECT_EQ(Text(list).substr(0, 5), "TC05 ");

  Click(Control(inputs, ids::cmdProcess));
  std::optional<MessageBoxInfo> fill = WaitForMessageBox(program_);
  ASSERT_TRUE(fill.has_value());
  EXPECT_EQ(fill->title, "Project1");
  EXPECT_FALSE(fill->hasIcon);
  EXPECT_EQ(fill->text.substr(0, fill->text.find("\r\n")), "Actual window fill, 362% exceeds 30%.");
  EXPECT_TRUE(AnswerOk(*fill));
  ExpectBox("Caution", true, TemperatureAdvisory());

  HWND summary = WaitForWindow(program_, kSummaryCaption);
  HWND calculations = WaitForWindow(program_, kCalculationsCaption);
  ASSERT_NE(summary, nullptr);
  ASSERT_NE(calculations, nullptr);
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 0)), "TC05");
  EXPECT_EQ(Text(Control(summary, ids::inputValueFirst + 11)), "TC05");

  // The broken limits are red, the one kept is not; the warning shows.
  HWND fillValue = Control(calculations, ids::GridValue(0, 8));
  HWND temperature = Control(calculations, ids::GridValue(2, 7));
  HWND swing = Control(calculations, ids::GridValue(2, 2));
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(fillValue, kRedText) > 5; })) << "fill not red";
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(temperature, kRedText) > 5; })) << "temperature not red";
  EXPECT_EQ(CountPixels(swing, kRedText), 0);
  EXPECT_EQ(Text(Control(calculations, ids::lblWarning)),
            "This design exceeds core operating parameters. \r\n"
            "Please modify design inputs Or let the program\r\n"
            "select a suitable core for you.");

  // Closing the calculations puts the list back on its first entry.
  Click(ControlByText(calculations, "&Close"));
  EXPECT_TRUE(WaitForWindowGone(calculations));
  HWND rise = Control(summary, ids::summaryValueFirst + 6);
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(rise, kRedText) > 5; })) << "temperature rise not red";
  Click(ControlByText(summary, "R&eset Design Inputs"));
  EXPECT_TRUE(WaitForWindowGone(summary));
  ASSERT_NE(WaitForWindow(program_, kInputCaption), nullptr);
  EXPECT_EQ(SelectedIndex(list), 0);
  EXPECT_TRUE(IsEnabled(list)) << "Pick Core keeps its list";
}

struct RejectionCase {
  const char* name;
  int box;             // typed into, or 0
  const char* text;
  int checkOff;        // a check box to clear first, or 0
  int checkOn;         // a check box to set first, or 0
  const char* message;
  int focus;
};

const RejectionCase kRejections[] = {
    {"empty voltage", ids::txtOutPutVoltage, "", 0, 0, "Enter Output Voltage Value > 0.", ids::txtOutPutVoltage},
    {"zero current", ids::txtOutPutCurrent, "0", 0, 0, "Enter Output Current Value > 0.", ids::txtOutPutCurrent},
    {"lone point", ids::txtFrequency, ".", 0, 0, "Enter the Frequency Value > 0.", ids::txtFrequency},
    {"turns not given", ids::txtTurns, "0", ids::chkTurns, 0, "Enter a number of turns or check <Calculate Turns>.",
     ids::txtTurns},
    {"density below range", ids::txtCurrentDensityFactor, "249.9", 0, 0,
     "Enter a Current Density Factor between 250 and 800.", ids::txtCurrentDensityFactor},
    {"fill above range", ids::txtFill_Factor, ".95", 0, 0, "Enter a Window Fill Factor between 0 and .9",
     ids::txtFill_Factor},
    {"no core picked", 0, "", 0, ids::chkPick, "Please select Core size from list of values. ", ids::txtCoreSize},
    {"stack too high", ids::txtStack, "10", 0, 0, "Please select to stack between 1 and 9 cores.", ids::txtStack},
};

// One of each kind of check: the box's message with the information icon,
// then the focus on the box to correct; nothing is calculated.
TEST_F(ZentrikGui, RejectedInputsShowTheirMessageAndFocusTheirBox) {
  for (const RejectionCase& c : kRejections) {
    SCOPED_TRACE(c.name);
    if (!enter_) {
      ASSERT_TRUE(program_.Start(ZentrikPath()));
      enter_ = WaitForWindow(program_, kEnterCaption);
      ASSERT_NE(enter_, nullptr);
    }
    HWND inputs = Accept();
    if (c.checkOff) {
      ASSERT_TRUE(SetChecked(Control(inputs, c.checkOff), false));
    }
    if (c.checkOn) {
      ASSERT_TRUE(SetChecked(Control(inputs, c.checkOn), true));
    }
    if (c.box) Type(inputs, c.box, c.text);
    Click(Control(inputs, ids::cmdProcess));
    ExpectBox("Caution", true, c.message);
    EXPECT_TRUE(WaitUntil([&] { return FocusedControl(program_) == Control(inputs, c.focus); }))
        << "focus is on control " << GetDlgCtrlID(FocusedControl(program_));
    EXPECT_TRUE(IsShown(inputs));
    EXPECT_EQ(WaitForWindow(program_, kSummaryCaption, 0), nullptr);
    program_.Terminate();
    enter_ = nullptr;
  }
}

TEST_F(ZentrikGui, KeyFilterAndSelectOnFocus) {
  HWND inputs = Accept();
  HWND voltage = Control(inputs, ids::txtOutPutVoltage);
  SelectAll(voltage);
  TypeChars(voltage, "a-1,2e.5x");
  EXPECT_EQ(Text(voltage), "12.5");
  TypeChars(voltage, "\b\b");
  EXPECT_EQ(Text(voltage), "12");

  // A click into a box selects its whole text, so typing replaces it.
  HWND current = Control(inputs, ids::txtOutPutCurrent);
  PostMessageA(current, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(current, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_TRUE(WaitUntil([&] {
    DWORD_PTR selection = 0;
    SendMessageTimeoutA(current, EM_GETSEL, 0, 0, SMTO_NORMAL, 1000, &selection);
    return FocusedControl(program_) == current && LOWORD(selection) == 0 && HIWORD(selection) == 2;
  })) << "the text of the box is not selected";
  TypeChars(current, "7");
  EXPECT_EQ(Text(current), "7");
}

TEST_F(ZentrikGui, AcceptCancelAcceptRestoresTheDefaults) {
  HWND inputs = Accept();
  Type(inputs, ids::txtOutPutVoltage, "15");
  ASSERT_TRUE(SetChecked(Control(inputs, ids::chkRegulator), true));
  EXPECT_FALSE(IsChecked(Control(inputs, ids::chkShutDown)));
  ASSERT_TRUE(SetChecked(Control(inputs, ids::chkPick), true));

  Click(ControlByText(inputs, "&Cancel"));
  enter_ = WaitForWindow(program_, kEnterCaption);
  ASSERT_NE(enter_, nullptr);
  EXPECT_TRUE(WaitForWindowGone(inputs));

  inputs = Accept();
  EXPECT_EQ(Text(Control(inputs, ids::txtOutPutVoltage)), "12");
  EXPECT_TRUE(IsChecked(Control(inputs, ids::chkShutDown)));
  EXPECT_FALSE(IsChecked(Control(inputs, ids::chkRegulator)));
  EXPECT_TRUE(IsChecked(Control(inputs, ids::chkCore)));
  EXPECT_FALSE(IsChecked(Control(inputs, ids::chkPick)));
  // The fresh form designs in Shutdown and Calculate Core, as it shows.
  HWND summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Text(Control(summary, ids::txtCalcType)), "Shutdown");
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 0)), "TC23");
}

TEST_F(ZentrikGui, HelpExitHelpShowsTheSameDirections) {
  HWND inputs = Accept();
  Click(ControlByText(inputs, "Help"));
  HWND directions = WaitForWindow(program_, kDirectionsCaption);
  ASSERT_NE(directions, nullptr);
  EXPECT_EQ(Text(Control(directions, ids::txtDirections)), DirectionsText());
  EXPECT_EQ(Text(Control(directions, ids::txtContact)), ContactText());
  EXPECT_EQ(Text(Control(directions, ids::directionsTitle)), "Welcome  to Our Core Calculator");

  Click(ControlByText(directions, "E&xit"));
  EXPECT_TRUE(WaitForWindowGone(directions));
  EXPECT_TRUE(IsShown(inputs));

  Click(ControlByText(inputs, "Help"));
  directions = WaitForWindow(program_, kDirectionsCaption);
  ASSERT_NE(directions, nullptr);
  EXPECT_EQ(Text(Control(directions, ids::txtDirections)), DirectionsText());
  EXPECT_EQ(Text(Control(directions, ids::txtContact)), ContactText());
}

TEST_F(ZentrikGui, RegulationAndStackedCoresReachTheSummary) {
  HWND inputs = Accept();
  ASSERT_TRUE(SetChecked(Control(inputs, ids::chkRegulator), true));
  HWND summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Text(Control(summary, ids::txtCalcType)), "Regulation");
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 0)), "TC14");
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 1)), "10");

  // Closing the summary with its close box returns to the inputs as they were.
  PostMessageA(summary, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitForWindowGone(summary));
  ASSERT_NE(WaitForWindow(program_, kInputCaption), nullptr);
  EXPECT_TRUE(IsChecked(Control(inputs, ids::chkRegulator)));

  Type(inputs, ids::txtStack, "3");
  summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Text(Control(summary, ids::txtStackField)), "* 3");
}

// Pressing the mouse on the note turns the web link yellow, releasing it
// red; the report and the web site answer with a message until they come.
TEST_F(ZentrikGui, SummaryNoteColoursTheWebLink) {
  HWND summary = ShowResultsExpectingSummary(Accept());
  ASSERT_NE(summary, nullptr);
  HWND link = Control(summary, ids::cmdWebLink);
  HWND note = Control(summary, ids::noteSummary);
  EXPECT_EQ(Text(link), "http://www.orlenta.example");
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(link, RGB(0, 0, 255)) > 5; })) << "link not blue";

  PostMessageA(note, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(link, RGB(255, 255, 0), 20) > 5; })) << "link not yellow";
  PostMessageA(note, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(link, kRedText, 20) > 5; })) << "link not red";
}

// Any button pressed on the note turns the link yellow, and its release
// turns it red wherever the pointer is by then: the note holds the mouse
// while a button is down.
TEST_F(ZentrikGui, EveryButtonOnTheNoteColoursTheLinkUntilItsRelease) {
  HWND summary = ShowResultsExpectingSummary(Accept());
  ASSERT_NE(summary, nullptr);
  HWND link = Control(summary, ids::cmdWebLink);
  HWND note = Control(summary, ids::noteSummary);
  HWND elsewhere = Control(summary, ids::summaryValueFirst);
  const COLORREF yellow = RGB(255, 255, 0);
  ASSERT_TRUE(WaitUntil([&] { return CountPixels(link, RGB(0, 0, 255)) > 5; })) << "link not blue";

  const std::pair<const char*, MouseButton> buttons[] = {
      {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};
  for (const auto& [name, button] : buttons) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(PressMouse(note, button));
    EXPECT_TRUE(WaitUntil([&] { return CountPixels(link, yellow, 20) > 5; })) << "link not yellow";
    ASSERT_TRUE(ReleaseMouse(elsewhere, button));
    EXPECT_TRUE(WaitUntil([&] { return CountPixels(link, kRedText, 20) > 5 && CountPixels(link, yellow, 20) == 0; }))
        << "link not red after the release";
  }
  SaveScreenshot(summary, WindowsPath(ZENTRIK_SHOTS) + "\\summary-note-released.bmp");
}

// The calculations form, left open, follows the next design instead of
// showing the figures of the one it was opened for: after a design that
// broke limits, a passing one takes the red away there and on the summary.
TEST_F(ZentrikGui, OpenCalculationsFollowTheNextDesign) {
  HWND inputs = Accept();
  ASSERT_TRUE(SetChecked(Control(inputs, ids::chkPick), true));
  ASSERT_TRUE(SelectItem(Control(inputs, ids::txtCoreSize), 5));
  Click(Control(inputs, ids::cmdProcess));
  for (int box = 0; box < 2; ++box) {
    std::optional<MessageBoxInfo> advisory = WaitForMessageBox(program_);
    ASSERT_TRUE(advisory.has_value());
    ASSERT_TRUE(AnswerOk(*advisory));
  }
  HWND calculations = WaitForWindow(program_, kCalculationsCaption);
  HWND summary = WaitForWindow(program_, kSummaryCaption);
  ASSERT_NE(calculations, nullptr);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Text(Control(calculations, ids::GridValue(0, 7))), "37");
  HWND fillValue = Control(calculations, ids::GridValue(0, 8));
  HWND temperature = Control(calculations, ids::GridValue(2, 7));
  ASSERT_TRUE(WaitUntil([&] { return CountPixels(fillValue, kRedText) > 5; })) << "fill not red";
  ASSERT_TRUE(WaitUntil([&] { return CountPixels(temperature, kRedText) > 5; })) << "temperature not red";

  PostMessageA(summary, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowGone(summary));
  ASSERT_NE(WaitForWindow(program_, kInputCaption), nullptr);
  ASSERT_TRUE(SelectItem(Control(inputs, ids::txtCoreSize), 23));
  summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Text(Control(summary, ids::summaryValueFirst + 0)), "TC23");
  EXPECT_TRUE(IsShown(calculations));
  EXPECT_EQ(Text(Control(calculations, ids::GridValue(0, 7))), "19");
  EXPECT_EQ(Text(Control(calculations, ids::lblWarning)), "");
  HWND rise = Control(summary, ids::summaryValueFirst + 6);
  EXPECT_TRUE(WaitUntil([&] { return CountPixels(rise, kRedText) == 0 && CountPixels(rise, RGB(0, 0, 0), 20) > 5; }))
      << "temperature rise not black";
  // The new summary covers part of the calculations: bring them forward.
  Click(ControlByText(summary, "&Calculations"));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == calculations; }));
  const COLORREF navy = RGB(0, 0, 128);
  for (HWND value : {fillValue, temperature}) {
    EXPECT_TRUE(WaitUntil([&] { return CountPixels(value, kRedText) == 0 && CountPixels(value, navy, 20) > 5; }))
        << "value " << GetDlgCtrlID(value) << " not back to navy";
  }
  SaveScreenshot(calculations, WindowsPath(ZENTRIK_SHOTS) + "\\calculations-after-a-passing-design.bmp");
}

// "Calculations" with the calculations already open brings that form to the
// front; no second one opens.
TEST_F(ZentrikGui, CalculationsAgainBringTheOpenFormToTheFront) {
  HWND summary = ShowResultsExpectingSummary(Accept());
  ASSERT_NE(summary, nullptr);
  HWND calculationsButton = ControlByText(summary, "&Calculations");
  Click(calculationsButton);
  HWND calculations = WaitForWindow(program_, kCalculationsCaption);
  ASSERT_NE(calculations, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == calculations; }));

  SetForegroundWindow(summary);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == summary; })) << "the summary did not come forward";
  Click(calculationsButton);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == calculations; }))
      << "the open calculations did not come to the front";
  EXPECT_TRUE(IsShown(calculations));
  EXPECT_EQ(ShownWindowsCaptioned(program_, kCalculationsCaption), 1);
}

// The summary's close box goes back to the inputs like its reset, but under
// Calculate Core it leaves the core size list as it was (the reset empties it).
TEST_F(ZentrikGui, SummaryCloseBoxLeavesTheCoreListAsItWas) {
  HWND inputs = Accept();
  HWND list = Control(inputs, ids::txtCoreSize);
  int entries = ItemCount(list);
  bool enabled = IsEnabled(list);
  ASSERT_GT(entries, 0);
  HWND summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(ClickCloseBox(summary));
  EXPECT_TRUE(WaitForWindowGone(summary));
  ASSERT_EQ(WaitForWindow(program_, kInputCaption), inputs);
  EXPECT_EQ(ItemCount(list), entries);
  EXPECT_EQ(IsEnabled(list), enabled);
  EXPECT_EQ(Text(Control(inputs, ids::txtOutPutVoltage)), "12");
  EXPECT_TRUE(program_.Running());
}

TEST_F(ZentrikGui, AreaProductAdvisoryStopsOnTheInputForm) {
  HWND inputs = Accept();
  Type(inputs, ids::txtFrequency, "12500");
  Click(Control(inputs, ids::cmdProcess));
  ExpectBox("Caution", true, AreaProductAdvisory());
  HWND list = Control(inputs, ids::txtCoreSize);
  EXPECT_TRUE(WaitUntil([&] { return ItemCount(list) == 0; }));
  EXPECT_FALSE(IsEnabled(list));
  EXPECT_TRUE(IsShown(inputs));
  EXPECT_EQ(WaitForWindow(program_, kSummaryCaption, 0), nullptr);
}

TEST_F(ZentrikGui, ResetAfterCalculateCoreEmptiesTheList) {
  HWND inputs = Accept();
  HWND summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  Click(ControlByText(summary, "R&eset Design Inputs"));
  EXPECT_TRUE(WaitForWindowGone(summary));
  ASSERT_NE(WaitForWindow(program_, kInputCaption), nullptr);
  HWND list = Control(inputs, ids::txtCoreSize);
  EXPECT_EQ(ItemCount(list), 0);
  EXPECT_FALSE(IsEnabled(list));
  EXPECT_EQ(Text(Control(inputs, ids::txtOutPutVoltage)), "12");
}

TEST_F(ZentrikGui, ClearResultsEmptiesEveryBoxButTheTurns) {
  HWND inputs = Accept();
  Type(inputs, ids::txtTurns, "25");
  ASSERT_TRUE(ClickAndWait(ControlByText(inputs, "Clear &Results")));
  for (int id : {ids::txtOutPutVoltage, ids::txtOutPutCurrent, ids::txtMinInputVoltage, ids::txtInductorDrop,
                 ids::txtDiodeDrop, ids::txtFrequency, ids::txtOverwind, ids::txtMaxDutyRatio, ids::txtAmbientTemp,
                 ids::txtCurrentDensityFactor, ids::txtFill_Factor, ids::txtStack}) {
    EXPECT_EQ(Text(Control(inputs, id)), "") << id;
  }
  EXPECT_EQ(Text(Control(inputs, ids::txtTurns)), "25");
}

// Tab runs through the form's controls to "Cancel", and on from there to
// the first input.
TEST_F(ZentrikGui, TabFromCancelWrapsToTheFirstInput) {
  HWND inputs = Accept();
  HWND cancel = Control(inputs, ids::cmdExit);
  HWND stack = Control(inputs, ids::txtStack);
  PostMessageA(stack, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(stack, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ASSERT_TRUE(WaitUntil([&] { return FocusedControl(program_) == stack; }));
  for (int step = 0; step < 30 && FocusedControl(program_) != cancel; ++step) {
    HWND from = FocusedControl(program_);
    PostMessageA(from, WM_KEYDOWN, VK_TAB, 0);
    ASSERT_TRUE(WaitUntil([&] { return FocusedControl(program_) != from; })) << "Tab did not move on";
  }
  ASSERT_EQ(FocusedControl(program_), cancel);
  PostMessageA(cancel, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(WaitUntil([&] { return FocusedControl(program_) == Control(inputs, ids::txtOutPutVoltage); }));
  EXPECT_TRUE(IsShown(inputs));
}

TEST_F(ZentrikGui, ExitOnTheOpeningFormEndsTheProgram) {
  Click(ControlByText(enter_, "E&xit"));
  EXPECT_EQ(program_.Wait(kDefaultTimeoutMs), 0u);
}

// Whichever form is closed last, the program ends with it: every form, the
// ones the summary and the input form open included, counts.
struct ClosingCase {
  const char* name;
  bool help;                        // "Help" on the input form first
  const char* fromSummary;          // a button of the summary, or nullptr
  std::vector<const char*> closing; // captions, in the order their close boxes are clicked
};

const ClosingCase kClosingOrders[] = {
    {"viewer last", false, "&View Report", {kSummaryCaption, kInputCaption, kViewerCaption}},
    {"calculations last", false, "&Calculations", {kSummaryCaption, kInputCaption, kCalculationsCaption}},
    {"directions last", true, nullptr, {kSummaryCaption, kInputCaption, kDirectionsCaption}},
};

TEST_F(ZentrikGui, TheProgramEndsWhenItsLastFormCloses) {
  for (const ClosingCase& c : kClosingOrders) {
    SCOPED_TRACE(c.name);
    if (!enter_) Restart();
    HWND inputs = Accept();
    ASSERT_NE(inputs, nullptr);
    if (c.help) {
      Click(ControlByText(inputs, "Help"));
      ASSERT_NE(WaitForWindow(program_, kDirectionsCaption), nullptr);
    }
    HWND summary = ShowResultsExpectingSummary(inputs);
    ASSERT_NE(summary, nullptr);
    if (c.fromSummary) Click(ControlByText(summary, c.fromSummary));

    for (size_t i = 0; i < c.closing.size(); ++i) {
      SCOPED_TRACE(c.closing[i]);
      HWND form = WaitForWindow(program_, c.closing[i]);
      ASSERT_NE(form, nullptr) << DescribeWindows(program_);
      ASSERT_TRUE(ClickCloseBox(form));
      EXPECT_TRUE(WaitForWindowGone(form));
      if (i + 1 < c.closing.size()) {
        EXPECT_TRUE(program_.Running()) << "ended with forms still open";
      }
    }
    EXPECT_EQ(program_.Wait(kDefaultTimeoutMs), 0u) << "every form is closed\n" << DescribeWindows(program_);
    program_.Terminate();
    enter_ = nullptr;
  }
}

// ---- The report viewer and the web link ----------------------------------

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string TempFolder() {
  char temp[MAX_PATH] = "";
  DWORD length = GetEnvironmentVariableA("TEMP", temp, sizeof temp);
  return length > 0 && length < sizeof temp ? std::string(temp) : std::string();
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

// Runs a program to its end; its exit code, or STILL_ACTIVE if it hung.
DWORD RunToEnd(const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// A fresh empty folder under TEMP for the files a test saves.
std::string FreshFolder(const std::string& name) {
  std::string folder = TempFolder() + "\\" + name;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string entry = found.cFileName;
      const std::string path = folder + "\\" + entry;
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA(path.c_str());
      else if (entry != "." && entry != "..")
        RemoveDirectoryA(path.c_str());  // the tests make only empty ones
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

int FilesIn(const std::string& folder) {
  int count = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

class ReportViewer : public ZentrikGui {
 protected:
  // The default design's summary, then "View Report": the viewer.
  HWND OpenViewer() {
    summary_ = ShowResultsExpectingSummary(Accept());
    if (!summary_) return nullptr;
    Click(ControlByText(summary_, "&View Report"));
    HWND viewer = WaitForWindow(program_, kViewerCaption);
    EXPECT_NE(viewer, nullptr) << "the viewer did not show\n" << DescribeWindows(program_);
    return viewer;
  }

  // Answers the file dialog with this title: a file name and OK, or Cancel
  // when name is empty.
  void AnswerFileDialog(const std::string& title, const std::string& name) {
    HWND dialog = WaitForWindow(program_, title, 10000);
    ASSERT_NE(dialog, nullptr) << "no dialog \"" << title << "\"\n" << DescribeWindows(program_);
    if (name.empty()) {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
      // The name box is a combo box in newer dialogs, an edit box in older ones.
      HWND box = GetDlgItem(dialog, 1148);
      if (!box) box = GetDlgItem(dialog, 1152);
      ASSERT_NE(box, nullptr) << "the dialog has no file name box";
      SetText(box, name);
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
    EXPECT_TRUE(WaitForWindowGone(dialog, 10000)) << "the dialog stayed open";
  }

  HWND summary_ = nullptr;
};

// The program and the command-line designer write the same bytes for the
// same design, pictures included (both read them from the program's folder).
TEST_F(ReportViewer, ViewReportWritesWhatTheCommandLineWrites) {
  std::string reportFile = TempFolder() + "\\temp.htm";
  DeleteFileA(reportFile.c_str());
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  std::string written = ReadFileBytes(reportFile);
  ASSERT_FALSE(written.empty()) << reportFile;

  std::string fromCli = FreshFolder("zentrik-cli-report") + "\\default.htm";
  std::string command = "\"" + WindowsPath(ZENTRIK_CLI_EXE) + "\" --report \"" + fromCli + "\" --picture-folder \"" +
                        FolderOf(ZentrikPath()) + "\"";
  ASSERT_EQ(RunToEnd(command), 0u) << command;
  EXPECT_EQ(written, ReadFileBytes(fromCli));

  // Both pictures are referred to by short, lower-case paths that exist.
  size_t at = 0;
  for (const char* picture : {"logo", "core drawing"}) {
    at = written.find("<img src=", at);
    ASSERT_NE(at, std::string::npos) << picture;
    at += 9;
    std::string reference = written.substr(at, written.find_first_of("> ", at) - at);
    EXPECT_FALSE(reference.empty()) << picture;
    EXPECT_EQ(reference, CharLowerA(std::string(reference).data())) << reference;
    EXPECT_TRUE(FileExists(reference)) << reference;
  }

  // Without an HTML engine the area says why it is empty and names the file.
  if (!WebBrowserAvailable()) {
    std::string area = Text(Control(viewer, ids::wb));
    EXPECT_NE(area.find("no HTML display engine"), std::string::npos) << area;
    EXPECT_NE(area.find(reportFile), std::string::npos) << area;
  }
  SaveScreenshot(viewer, WindowsPath(ZENTRIK_SHOTS) + "\\viewer.bmp");
}

// Cancelled saves write nothing; a name gets ".html" appended, also when it
// has it already; an existing copy is replaced; a failed copy is reported.
TEST_F(ReportViewer, SaveAsHtmlCopiesTheReportFile) {
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  HWND save = ControlByText(viewer, "&Save as HTML  File");
  std::string folder = FreshFolder("zentrik-saved");

  for (int attempt = 0; attempt < 2; ++attempt) {
    Click(save);
    AnswerFileDialog("Save the Report", "");
    EXPECT_EQ(FilesIn(folder), 0) << "a cancelled save wrote a file";
  }

  std::string report = ReadFileBytes(TempFolder() + "\\temp.htm");
  HANDLE stale = CreateFileA((folder + "\\design.html").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(stale, INVALID_HANDLE_VALUE);
  CloseHandle(stale);
  Click(save);
  AnswerFileDialog("Save the Report", folder + "\\design");
  EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(folder + "\\design.html") == report; }))
      << "the older copy was not replaced by the report";

  Click(save);
  AnswerFileDialog("Save the Report", folder + "\\typed.html");
  EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(folder + "\\typed.html.html") == report; }));
  EXPECT_FALSE(FileExists(folder + "\\typed.html"));
  EXPECT_TRUE(NoMessageBox(program_, 300));
  EXPECT_EQ(FilesIn(folder), 2);

  // A copy that fails (the name is taken by a folder) is reported, and the
  // viewer stays.
  ASSERT_TRUE(CreateDirectoryA((folder + "\\taken.html").c_str(), nullptr));
  Click(save);
  AnswerFileDialog("Save the Report", folder + "\\taken");
  ExpectBoxStartingWith("Caution", true, "The report could not be saved as " + folder + "\\taken.html:\r\n");
  EXPECT_TRUE(IsShown(viewer));
}

// With no document on display (no HTML engine here, or a page that is no
// report) there is nothing named "print" to click.
TEST_F(ReportViewer, PrintWithoutAReportSaysItCannotPrint) {
  if (WebBrowserAvailable()) GTEST_SKIP() << "this system displays HTML; the report would print";
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  Click(ControlByText(viewer, "&Print"));
  ExpectBox("Caution", true, "UNABLE TO PRINT THE FILE AS IT IS NOT SAVED OR GENERATED FROM CORE DESIGN");
  EXPECT_TRUE(IsShown(viewer));
}

// "Open" shows the chosen file; cancelling it changes nothing.
TEST_F(ReportViewer, OpenShowsTheChosenFile) {
  std::string folder = FreshFolder("zentrik-open");
  std::string saved = folder + "\\earlier.html";
  HANDLE file = CreateFileA(saved.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  std::string before = Text(Control(viewer, ids::wb));

  Click(ControlByText(viewer, "&Open"));
  AnswerFileDialog("Open a Saved Report", "");
  EXPECT_EQ(Text(Control(viewer, ids::wb)), before);

  Click(ControlByText(viewer, "&Open"));
  AnswerFileDialog("Open a Saved Report", saved);
  EXPECT_TRUE(NoMessageBox(program_, 300));
  if (!WebBrowserAvailable()) {
    EXPECT_TRUE(WaitUntil([&] { return Text(Control(viewer, ids::wb)).find(saved) != std::string::npos; }));
  }
}

// "View Report" with the viewer open writes the report again, and the open
// viewer shows it; no second viewer opens.
TEST_F(ReportViewer, ViewReportAgainRewritesTheFileForTheOpenViewer) {
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  const std::string reportFile = TempFolder() + "\\temp.htm";
  const std::string report = ReadFileBytes(reportFile);
  ASSERT_FALSE(report.empty());
  HANDLE stale = CreateFileA(reportFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(stale, INVALID_HANDLE_VALUE);
  CloseHandle(stale);
  HWND area = Control(viewer, ids::wb);
  if (!WebBrowserAvailable()) SetText(area, "");

  Click(ControlByText(summary_, "&View Report"));
  EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(reportFile) == report; })) << "the report was not written again";
  if (!WebBrowserAvailable()) {
    EXPECT_TRUE(WaitUntil([&] { return Text(area).find(reportFile) != std::string::npos; }))
        << "the open viewer did not show the report again";
  }
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == viewer; })) << "the viewer is not in front";
  EXPECT_EQ(WaitForWindow(program_, kViewerCaption), viewer);
  EXPECT_EQ(ShownWindowsCaptioned(program_, kViewerCaption), 1);
  EXPECT_TRUE(NoMessageBox(program_, 300));
}

// A viewer whose browser control could not be started says so in its area,
// and "Open" then reports that the file cannot be shown instead of doing
// nothing.  The control's library is switched off for a copy of the program
// (a Wine setting per program name), so that nothing else is touched.
TEST_F(ReportViewer, OpenWithoutABrowserControlSaysSo) {
  const std::string folder = FreshFolder("zentrik-no-browser");
  const std::string copy = folder + "\\ZentrikNoBrowser.exe";
  ASSERT_TRUE(CopyFileA(ZentrikPath().c_str(), copy.c_str(), FALSE)) << GetLastError();
  HKEY overrides = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\ZentrikNoBrowser.exe\\DllOverrides", 0,
                            nullptr, 0, KEY_SET_VALUE, nullptr, &overrides, nullptr),
            ERROR_SUCCESS);
  LONG set = RegSetValueExA(overrides, "ieframe", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
  RegCloseKey(overrides);
  ASSERT_EQ(set, ERROR_SUCCESS);
  const std::string saved = folder + "\\earlier.html";
  HANDLE file = CreateFileA(saved.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  Restart(copy);
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  std::string area = Text(Control(viewer, ids::wb));
  EXPECT_NE(area.find("The web browser control could not be started here"), std::string::npos) << area;
  SaveScreenshot(viewer, WindowsPath(ZENTRIK_SHOTS) + "\\viewer-without-control.bmp");

  Click(ControlByText(viewer, "&Open"));
  AnswerFileDialog("Open a Saved Report", saved);
  std::string text = ExpectBoxStartingWith("Caution", true, "Sorry for the inconvenience\r\n\r\n");
  EXPECT_GT(text.size(), std::string("Sorry for the inconvenience\r\n\r\n").size()) << "no description";
  EXPECT_TRUE(IsShown(viewer));
  EXPECT_EQ(Text(Control(viewer, ids::wb)), area) << "the viewer must stay as it was";
}

TEST_F(ReportViewer, BackShowsTheSummaryAndClosesTheViewer) {
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  Click(ControlByText(viewer, "&Back"));
  EXPECT_TRUE(WaitForWindowGone(viewer));
  EXPECT_TRUE(IsShown(summary_));
  EXPECT_EQ(WaitForWindow(program_, kInputCaption, 300), nullptr);
}

// "Reset Design" returns to the inputs, closing the summary and the viewer.
// A calculated core's list is emptied, and unlike the summary's reset it is
// not disabled (under Calculate Core it is greyed already); a picked core's
// list goes back to its first, empty, entry and stays enabled.
TEST_F(ReportViewer, ResetDesignInBothModes) {
  HWND viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  HWND inputs = FindWindowA(nullptr, kInputCaption);
  HWND list = Control(inputs, ids::txtCoreSize);
  bool enabledBefore = IsEnabled(list);
  ASSERT_GT(ItemCount(list), 0);
  Click(ControlByText(viewer, "&Reset Design"));
  ASSERT_EQ(WaitForWindow(program_, kInputCaption), inputs);
  EXPECT_TRUE(WaitForWindowGone(viewer));
  EXPECT_TRUE(WaitForWindowGone(summary_));
  EXPECT_EQ(ItemCount(list), 0);
  EXPECT_EQ(IsEnabled(list), enabledBefore) << "the reset changed whether the list is enabled";

  ASSERT_TRUE(SetChecked(Control(inputs, ids::chkPick), true));
  ASSERT_TRUE(SelectItem(list, 23));
  HWND summary = ShowResultsExpectingSummary(inputs);
  ASSERT_NE(summary, nullptr);
  Click(ControlByText(summary, "&View Report"));
  viewer = WaitForWindow(program_, kViewerCaption);
  ASSERT_NE(viewer, nullptr);
  Click(ControlByText(viewer, "&Reset Design"));
  EXPECT_TRUE(WaitForWindowGone(viewer));
  EXPECT_TRUE(WaitForWindowGone(summary));
  ASSERT_NE(WaitForWindow(program_, kInputCaption), nullptr);
  EXPECT_EQ(SelectedIndex(list), 0);
  EXPECT_EQ(ItemCount(list), 32);
  EXPECT_TRUE(IsEnabled(list));
}

// No program opens .html files in the test prefix: the system says so and
// the probe file is gone afterwards.
TEST_F(ReportViewer, WebLinkWithoutABrowser) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ".html", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
    GTEST_SKIP() << "this system associates .html files with a program; the link would start it";
  }
  summary_ = ShowResultsExpectingSummary(Accept());
  ASSERT_NE(summary_, nullptr);
  PostMessageA(summary_, WM_COMMAND, MAKEWPARAM(ids::cmdWebLink, STN_CLICKED),
               reinterpret_cast<LPARAM>(Control(summary_, ids::cmdWebLink)));
  ExpectBox("Project1", false, "Unable to find Web Browser.");
  EXPECT_FALSE(FileExists(TempFolder() + "\\x27z42j.html"));
}

// A registry value of the test prefix, set for one test and put back as it
// was afterwards (removed when it did not exist).
class RegistryValueForTest {
 public:
  RegistryValueForTest(const std::string& subKey, const std::string& value) : subKey_(subKey) {
    char old[1024] = "";
    LONG size = sizeof old;
    had_ = RegQueryValueA(HKEY_CLASSES_ROOT, subKey.c_str(), old, &size) == ERROR_SUCCESS;
    if (had_) old_ = old;
    set_ = RegSetValueA(HKEY_CLASSES_ROOT, subKey.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
  }
  ~RegistryValueForTest() {
    if (had_) {
      RegSetValueA(HKEY_CLASSES_ROOT, subKey_.c_str(), REG_SZ, old_.c_str(), static_cast<DWORD>(old_.size()));
    } else {
      // The key, then the parents it was made with; one that holds other
      // keys stays.
      std::string key = subKey_;
      while (!key.empty() && RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str()) == ERROR_SUCCESS) {
        size_t cut = key.find_last_of('\\');
        key = cut == std::string::npos ? std::string() : key.substr(0, cut);
      }
    }
  }
  bool set() const { return set_; }

 private:
  std::string subKey_;
  std::string old_;
  bool had_ = false;
  bool set_ = false;
};

// A system with a program for .html files: the link starts the program
// that opens web addresses with the maker's site, and says nothing.
TEST_F(ReportViewer, WebLinkStartsTheBrowserWithTheSite) {
  const std::string browser = FreshFolder("zentrik-browser") + "\\browser.exe";
  ASSERT_TRUE(CopyFileA(WindowsPath(RECORD_ARGS_EXE).c_str(), browser.c_str(), FALSE)) << GetLastError();
  const std::string command = "\"" + browser + "\" \"%1\"";
  RegistryValueForTest html(".html", "ZentrikTest.StandInBrowser");
  RegistryValueForTest opens("ZentrikTest.StandInBrowser\\shell\\open\\command", command);
  RegistryValueForTest web("http\\shell\\open\\command", command);
  ASSERT_TRUE(html.set() && opens.set() && web.set());

  summary_ = ShowResultsExpectingSummary(Accept());
  ASSERT_NE(summary_, nullptr);
  HWND link = Control(summary_, ids::cmdWebLink);
  ASSERT_TRUE(PressMouse(link, MouseButton::Left));
  ASSERT_TRUE(ReleaseMouse(link, MouseButton::Left));
  // Starting a program under Wine takes a while on a busy machine.
  std::vector<RecordedRun> runs;
  EXPECT_TRUE(WaitUntil([&] { return !(runs = ReadRecordedRuns(browser + ".log")).empty(); }, 20000))
      << "no browser was started";
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].commandLine, command.substr(0, command.find("%1")) + MakerWebSite + "\"");
  EXPECT_TRUE(NoMessageBox(program_, 500));
  EXPECT_FALSE(FileExists(TempFolder() + "\\x27z42j.html"));
}

// A TEMP folder that cannot be written: the link reports the failure with
// its number and description and leaves no probe file; the report says it
// could not be written and no viewer opens.
TEST_F(ReportViewer, UnwritableTempFolder) {
  const std::string missing = "C:\\no-such-folder-for-zentrik";
  std::string saved = TempFolder();
  SetEnvironmentVariableA("TEMP", missing.c_str());
  Restart();
  SetEnvironmentVariableA("TEMP", saved.c_str());
  summary_ = ShowResultsExpectingSummary(Accept());
  ASSERT_NE(summary_, nullptr);

  PostMessageA(summary_, WM_COMMAND, MAKEWPARAM(ids::cmdWebLink, STN_CLICKED),
               reinterpret_cast<LPARAM>(Control(summary_, ids::cmdWebLink)));
  std::string text = ExpectBoxStartingWith(
      "Project1", false,
      "An error has occured, please report this to you lowly programmer\r\nError Number: 3\r\nError description: ");
  EXPECT_GT(text.size(), text.find("Error description: ") + 20) << "no description";
  EXPECT_FALSE(FileExists(missing + "\\x27z42j.html"));

  Click(ControlByText(summary_, "&View Report"));
  ExpectBoxStartingWith("Caution", true, "The design report could not be written to " + missing + "\\temp.htm:\r\n");
  EXPECT_EQ(WaitForWindow(program_, kViewerCaption, 300), nullptr);
  EXPECT_TRUE(IsShown(summary_));
}

}  // namespace
}  // namespace zentrik::forms
