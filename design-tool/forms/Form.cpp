/*
 * Builds top-level windows and their controls from a FormLayout table and routes their messages to
 * a Form's virtual handlers. Create registers one shared class and passes the Form as the creation
 * parameter; WindowProc binds it on WM_NCCREATE and forwards later messages to HandleMessage.
 * Controls get twip sizes converted at the screen's DPI, cached shared fonts and bitmaps, and
 * per-form colours and brushes; pictures and group frames are painted by the form itself. Tool
 * tips wait for the first timer message after creation. An exception in either window procedure is
 * stored, posts a quit, and is rethrown by RunMessageLoop.
 */
#include "Form.h"

#include <commctrl.h>

#include <exception>
#include <tuple>

#include "CommonControls.h"
#include "RootWindow.h"
#include "resource.h"

namespace zentrik::forms {

namespace {

// Class name of every form; RunMessageLoop compares a root window's class with it before applying
// dialog keyboard handling.
constexpr char kFormClass[] = "ZentrikForm";
// Window property on a subclassed label holding its previous window procedure; its presence also
// marks the control as already subclassed.
constexpr char kOldProcProperty[] = "ZentrikOldProc";
constexpr char kOwnerProperty[] = "ZentrikForm";
// Identifier of the one-shot timer that triggers tool tip creation; WM_TIMER compares wParam with
// it.
constexpr UINT_PTR kTooltipTimer = 0x7A17;

// The first exception thrown inside a window procedure; the loop ends and
// throws it again, so none crosses back into the system.
std::exception_ptr& PendingException() {
  // A function-local static, so it exists before any window procedure runs; while it is non-null
  // both procedures skip form code and fall through to default processing.
  static std::exception_ptr pending;
  return pending;
}

int ScreenDpi(int index) {
  static int dpi[2] = {0, 0};
  // Slot 0 holds LOGPIXELSX and slot 1 any other index.
  int slot = index == LOGPIXELSX ? 0 : 1;
  // Zero marks an unread slot; a missing screen DC or a non-positive reading becomes 96, so the
  // value is never zero when used as a divisor or multiplier.
  if (dpi[slot] == 0) {
    HDC screen = GetDC(nullptr);
    dpi[slot] = screen ? GetDeviceCaps(screen, index) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi[slot] <= 0) dpi[slot] = 96;
  }
  return dpi[slot];
}

// Fonts are shared by every form and live as long as the program.
HFONT CachedFont(const Font& font, bool bold, bool underline) {
  // Keyed by face, size, bold and underline, so the same font asked for by several forms or
  // controls yields one handle.
  static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
  // The face is copied into the key, so the key does not depend on the layout's pointer staying
  // valid.
  auto key = std::make_tuple(std::string(font.face), font.tenthsOfPoint, bold, underline);
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  // A negative height asks for the character height in pixels. Example: 90 tenths (9 pt) at 96 DPI
  // gives -MulDiv(90, 96, 720) = -12.
  int height = -MulDiv(font.tenthsOfPoint, ScreenDpi(LOGPIXELSY), 720);
  HFONT handle = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, font.face);
  // A null handle from a failed CreateFontA is cached as well, so the same key is not tried again.
  fonts.emplace(key, handle);
  return handle;
}

// Loads a named bitmap resource from the executable once per name; a missing resource is cached as
// null, and Paint skips null bitmaps.
HBITMAP CachedBitmap(const char* name) {
  static std::map<std::string, HBITMAP> bitmaps;
  auto found = bitmaps.find(name);
  if (found != bitmaps.end()) return found->second;
  auto bitmap = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  bitmaps.emplace(name, bitmap);
  return bitmap;
}

// Maps layout colour sentinels: kDefault takes the caller's fallback, kSystemHighlight3D the
// current system 3D highlight, and any other value is used as a COLORREF as it stands.
COLORREF Resolve(Rgb colour, COLORREF fallback) {
  if (colour == kDefault) return fallback;
  if (colour == kSystemHighlight3D) return GetSysColor(COLOR_3DHIGHLIGHT);
  return colour;
}

bool RegisterFormClass(WNDPROC windowProc) {
  // Set only after a successful registration, so after a failure the next Create tries again.
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // CS_DBLCLKS lets windows of this class receive double-click messages.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(IDI_ZENTRIK));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kFormClass;
  registered = RegisterClassExA(&wc) != 0;
  return registered;
}

}  // namespace

// 1440 twips make an inch: 1440 twips is 96 pixels at 96 DPI and 120 pixels at 120 DPI.
int TwipsToPixelsX(int twips) { return MulDiv(twips, ScreenDpi(LOGPIXELSX), 1440); }
int TwipsToPixelsY(int twips) { return MulDiv(twips, ScreenDpi(LOGPIXELSY), 1440); }

// A kDefault background becomes the button-face colour; this value fills the form, and is the
// fallback for label and frame backgrounds.
Form::Form(const FormLayout& layout, FormOwner& owner)
    : layout_(layout), owner_(owner), background_(Resolve(layout.background, GetSysColor(COLOR_BTNFACE))) {}

// During a base destructor the derived parts are already gone, so WM_NCDESTROY from this
// DestroyWindow reaches only Form's own empty OnDestroy; the brushes belong to this form, unlike
// the shared fonts and bitmaps.
Form::~Form() {
  if (hwnd_) DestroyWindow(hwnd_);
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
}

bool Form::Create() {
  // Calling again while the window exists does nothing and reports success.
  if (hwnd_) return true;
  if (!RegisterFormClass(WindowProc)) return false;
  // Fixed single border, as a form that is laid out once.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // The layout gives the client area in twips; AdjustWindowRectEx grows it to the outer size this
  // style needs.
  RECT frame{0, 0, TwipsToPixelsX(layout_.clientWidth), TwipsToPixelsY(layout_.clientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  // Passing this as the creation parameter lets WindowProc bind the object on WM_NCCREATE, so
  // hwnd_ is set before this returns and can parent the controls; without WS_VISIBLE the form
  // starts hidden.
  HWND window = CreateWindowExA(0, kFormClass, layout_.caption, style, TwipsToPixelsX(layout_.left),
                                TwipsToPixelsY(layout_.top), frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, GetModuleHandleA(nullptr), this);
  if (!window) return false;
  // A timer's message comes only once the form has been painted.
  SetTimer(window, kTooltipTimer, USER_TIMER_MINIMUM, nullptr);
  // Controls are made in table order after the window exists, since each is created as its child.
  for (int i = 0; i < layout_.controlCount; ++i) CreateControl(layout_.controls[i]);
  // Runs after every control exists, so derived forms can fill them through Item and SetText.
  OnCreate();
  return true;
}

// Either records an element the form paints itself (picture, group) or creates a child window,
// then sets its font, colour entry, tool tip and, for clickable labels, the subclass.
void Form::CreateControl(const ControlLayout& c) {
  const char* className = "STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  // A null layout text becomes an empty window title; pictures use c.text itself as the resource
  // name.
  const char* text = c.text ? c.text : "";
  bool editable = false;
  switch (c.kind) {
    case Kind::Picture: {
      RECT rect{TwipsToPixelsX(c.left), TwipsToPixelsY(c.top), TwipsToPixelsX(c.left + c.width),
                TwipsToPixelsY(c.top + c.height)};
      // Pictures get no window and no colour entry; kClipped draws the bitmap at natural size
      // instead of stretching it.
      pictures_.push_back({rect, CachedBitmap(c.text), (c.style & kClipped) != 0});
      return;
    }
    case Kind::Label:
      style |= (c.style & kCentre) ? SS_CENTER : (c.style & kRight) ? SS_RIGHT : SS_LEFT;
      if (!(c.style & kMultiLine) && (c.style & kCentre) == 0) style |= SS_LEFTNOWORDWRAP;
      if (c.style & kNoPrefix) style |= SS_NOPREFIX;
      if (c.style & kBorder) style |= SS_SUNKEN;
      // Without SS_NOTIFY a static control lets mouse input pass through to its parent, so neither
      // clickable labels nor tool tips would see the pointer.
      if ((c.style & kClickable) || c.tooltip) style |= SS_NOTIFY;
      break;
    // A read-only edit: its text can be selected and copied but not typed.
    case Kind::Field:
      className = "EDIT";
      style |= ES_READONLY | ES_AUTOHSCROLL;
      style |= (c.style & kCentre) ? ES_CENTER : (c.style & kRight) ? ES_RIGHT : ES_LEFT;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case Kind::TextBox:
      className = "EDIT";
      style |= ES_AUTOHSCROLL;
      style |= (c.style & kCentre) ? ES_CENTER : (c.style & kRight) ? ES_RIGHT : ES_LEFT;
      exStyle |= WS_EX_CLIENTEDGE;
      editable = true;
      break;
    case Kind::Memo:
      className = "EDIT";
      style |= ES_MULTILINE;
      if (!(c.style & kEditable)) style |= ES_READONLY;
      editable = (c.style & kEditable) != 0;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case Kind::Button:
      className = "BUTTON";
      style |= BS_PUSHBUTTON;
      break;
    case Kind::CheckBox:
      className = "BUTTON";
      style |= BS_AUTOCHECKBOX;
      break;
    case Kind::List:
      className = "COMBOBOX";
      // A drop-down list without typing; WS_VSCROLL lets the open list scroll when there are more
      // entries than fit.
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      editable = true;
      break;
    case Kind::Group: {
      // Painted by the form: a frame window would cover the controls in it.
      RECT rect{TwipsToPixelsX(c.left), TwipsToPixelsY(c.top), TwipsToPixelsX(c.left + c.width),
                TwipsToPixelsY(c.top + c.height)};
      // Frames are never underlined; their text and background fall back to the window text colour
      // and the form background.
      frames_.push_back({rect, text, CachedFont(c.font, (c.style & kBold) != 0, false),
                         Resolve(c.foreground, GetSysColor(COLOR_WINDOWTEXT)), Resolve(c.background, background_)});
      return;
    }
  }
  // Overlapping siblings paint in their z-order, not over each other.
  style |= WS_CLIPSIBLINGS;
  // Only controls flagged kTabStop are reached with Tab.
  if (c.style & kTabStop) style |= WS_TABSTOP;
  // A child window carries its id in the menu parameter; Item finds the control again through that
  // id.
  HWND control = CreateWindowExA(exStyle, className, text, style, TwipsToPixelsX(c.left), TwipsToPixelsY(c.top),
                                 TwipsToPixelsX(c.width), TwipsToPixelsY(c.height), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleA(nullptr),
                                 nullptr);
  // A control that could not be made gets no font, colour, tip or subclass, and Item later returns
  // null for it.
  if (!control) return;
  bool bold = (c.style & kBold) != 0;
  // Records the current weight so SetBold can skip a request that changes nothing.
  bold_[c.id] = bold;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(CachedFont(c.font, bold, (c.style & kUnderline) != 0)),
               FALSE);
  // Controls that take input, and fields and memos, default to the window colour; labels, buttons
  // and check boxes default to the form background.
  COLORREF fallbackBackground = editable || c.kind == Kind::Field || c.kind == Kind::Memo
                                    ? GetSysColor(COLOR_WINDOW)
                                    : background_;
  COLORREF background = Resolve(c.background, fallbackBackground);
  // Keyed by handle, since the WM_CTLCOLOR messages identify the control by its handle.
  colours_[control] = {Resolve(c.foreground, GetSysColor(COLOR_WINDOWTEXT)), background, Brush(background)};
  if (c.tooltip) AddTooltip(control, c.tooltip);
  if (c.kind == Kind::Label && (c.style & kClickable)) SubclassControl(c.id);
}

// Marked before anything else, so the AddTooltip calls below reach the tool tip window instead of
// going back into the queue.
void Form::CreateTooltips() {
  tooltipsMade_ = true;
  LoadCommonControls(true, ICC_WIN95_CLASSES);
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
  // A maximum width of 500 pixels makes long tips wrap onto several lines.
  if (tooltip_) SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, 500);
  std::vector<std::pair<HWND, std::string>> waiting;
  // The queue is moved out first, leaving the member empty whatever AddTooltip does with each
  // entry.
  waiting.swap(waitingTips_);
  // When the tool tip window could not be made, each call returns without adding anything.
  for (const auto& [window, text] : waiting) AddTooltip(window, text.c_str());
}

void Form::AddTooltip(HWND window, const char* text) {
  if (!tooltipsMade_) {
    waitingTips_.emplace_back(window, text);
    return;
  }
  if (!tooltip_) return;
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  // The tool is named by the control's handle, and TTF_SUBCLASS lets the tip watch the control's
  // mouse messages itself, so none need relaying.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = hwnd_;
  tool.uId = reinterpret_cast<UINT_PTR>(window);
  tool.lpszText = const_cast<char*>(text);
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// One brush per colour per form, shared by erasing, control colours and frames; the destructor
// deletes them.
HBRUSH Form::Brush(COLORREF colour) {
  auto found = brushes_.find(colour);
  if (found != brushes_.end()) return found->second;
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_.emplace(colour, brush);
  return brush;
}

// Linear search of the layout table; null for an id the layout does not have.
const ControlLayout* Form::LayoutOf(int id) const {
  for (int i = 0; i < layout_.controlCount; ++i)
    if (layout_.controls[i].id == id) return &layout_.controls[i];
  return nullptr;
}

// Does nothing before Create or after the window has been destroyed.
void Form::Show() {
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  BringWindowToTop(hwnd_);
}

void Form::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

// SendMessageA waits for the handling, so when OnClose agrees, the window is destroyed and the
// owner told before this returns.
void Form::Close() {
  if (hwnd_) SendMessageA(hwnd_, WM_CLOSE, 0, 0);
}

// Sizes the buffer from the reported length plus the terminator, then trims to what was copied,
// since the reported length can exceed it; a missing control gives an empty string.
std::string Form::Text(int id) const {
  HWND control = Item(id);
  if (!control) return std::string();
  int length = GetWindowTextLengthA(control);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void Form::SetText(int id, const std::string& text) {
  if (HWND control = Item(id)) SetWindowTextA(control, text.c_str());
}

// Only a control with a colour entry can change; its background and brush stay, and the
// invalidation makes it ask for colours again through WM_CTLCOLOR.
void Form::SetForeground(int id, Rgb colour) {
  HWND control = Item(id);
  auto found = colours_.find(control);
  if (found == colours_.end()) return;
  found->second.foreground = Resolve(colour, GetSysColor(COLOR_WINDOWTEXT));
  InvalidateRect(control, nullptr, TRUE);
}

void Form::SetBold(int id, bool bold) {
  const ControlLayout* c = LayoutOf(id);
  HWND control = Item(id);
  // A missing layout entry or control, or no change, leaves the font alone; an id never recorded
  // reads as not bold.
  if (!c || !control || bold_[id] == bold) return;
  bold_[id] = bold;
  // TRUE redraws the control at once in the new font.
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(CachedFont(c->font, bold, (c->style & kUnderline) != 0)),
               TRUE);
}

void Form::Enable(int id, bool enabled) {
  if (HWND control = Item(id)) EnableWindow(control, enabled);
}

bool Form::IsChecked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Form::SetChecked(int id, bool checked) {
  SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Form::Focus(int id) {
  if (HWND control = Item(id)) SetFocus(control);
}

// SetCursor changes the pointer now; WM_SETCURSOR below keeps the hourglass while busy_ holds,
// which the next mouse move would otherwise undo.
void Form::SetBusy(bool busy) {
  busy_ = busy;
  SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void Form::SubclassControl(int id) {
  HWND control = Item(id);
  // A control that already has the old-procedure property is left as it is, so the old procedure
  // is never replaced by ControlProc itself.
  if (!control || GetPropA(control, kOldProcProperty)) return;
  // The owner is stored before the swap, so ControlProc finds it from the first message it
  // receives.
  SetPropA(control, kOwnerProperty, this);
  auto old = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
  SetPropA(control, kOldProcProperty, reinterpret_cast<HANDLE>(old));
}

// Every message of a subclassed control passes here: label mouse handling and OnControlMessage act
// first, then the old procedure runs unless OnControlMessage reports the message handled.
LRESULT CALLBACK Form::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(GetPropA(control, kOldProcProperty));
  auto* form = static_cast<Form*>(GetPropA(control, kOwnerProperty));
  // Undoes the subclass as the control ends, putting back the old procedure and removing both
  // properties so none outlives the window.
  if (message == WM_NCDESTROY) {
    RemovePropA(control, kOldProcProperty);
    RemovePropA(control, kOwnerProperty);
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    return CallWindowProcA(old, control, message, wParam, lParam);
  }
  // Once an exception is stored, no form code runs; messages go straight to the old procedure.
  if (form && !PendingException()) {
    try {
      int id = GetDlgCtrlID(control);
      // Label mouse handling only observes the message; it never stops it reaching
      // OnControlMessage or the old procedure.
      if (form->IsClickableLabel(id)) form->LabelMouse(control, id, message, wParam);
      LRESULT result = 0;
      if (form->OnControlMessage(id, message, wParam, lParam, &result)) return result;
    } catch (...) {
      // Kept for RunMessageLoop to rethrow after the quit message ends the loop.
      PendingException() = std::current_exception();
      PostQuitMessage(1);
    }
  }
  return CallWindowProcA(old, control, message, wParam, lParam);
}

bool Form::IsClickableLabel(int id) const {
  const ControlLayout* c = LayoutOf(id);
  return c && c->kind == Kind::Label && (c->style & kClickable);
}

// A press captures the mouse only when OnLabelMouse accepts it; each release is reported, and the
// capture ends with the last button up.
void Form::LabelMouse(HWND label, int id, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second press is a press as well
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      // Capture is taken once; a further press while the label holds the mouse does not take it
      // again.
      if (OnLabelMouse(id, true) && GetCapture() != label) SetCapture(label);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnLabelMouse(id, false);
      // wParam holds the buttons still down.
      if (GetCapture() == label && (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
      break;
  }
}

// On WM_NCCREATE the Form comes from CreateWindowExA's last argument and is kept in GWLP_USERDATA;
// later messages read it back. Messages that arrive before WM_NCCREATE, or after WM_NCDESTROY
// clears the slot, find null and get default handling.
LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Form* form = nullptr;
  if (message == WM_NCCREATE) {
    form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    // Set here so HandleMessage can use hwnd_ during creation.
    form->hwnd_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  } else {
    form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  if (!form || PendingException()) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return form->HandleMessage(message, wParam, lParam);
  } catch (...) {
    PendingException() = std::current_exception();
    PostQuitMessage(1);
    return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_APP through 0xBFFF is the range for a program's own messages; each goes to OnAppMessage and
  // returns 0.
  if (message >= WM_APP && message <= 0xBFFF) {
    OnAppMessage(message, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_NCCREATE:
      // The owner hears before WM_CREATE; the break leads to DefWindowProcA, whose result lets
      // creation go on.
      owner_.FormOpened(*this);
      break;
    case WM_COMMAND:
      // lParam is the sending control's handle; zero means a menu or accelerator command, which
      // forms ignore.
      if (lParam != 0) OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_ACTIVATE:
      // As a dialog does: the control that had the focus gets it back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a child of this form is remembered.
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else {
        OnActivate();
        if (!hwnd_ || HIWORD(wParam)) return 0;  // closed meanwhile, or minimised
        // A remembered control that has since gone is not used; the first Tab stop takes the focus
        // instead.
        HWND focus = lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_)
                         ? lastFocus_
                         : GetNextDlgTabItem(hwnd_, nullptr, FALSE);
        if (focus) SetFocus(focus);
      }
      return 0;
    case WM_CLOSE:
      // DestroyWindow leads to WM_NCDESTROY below, which resets state and tells the owner.
      if (OnClose()) DestroyWindow(hwnd_);
      return 0;
    case WM_TIMER:
      if (wParam != kTooltipTimer) break;
      KillTimer(hwnd_, kTooltipTimer);
      if (!tooltipsMade_) CreateTooltips();
      return 0;
    case WM_NCDESTROY:
      // The window and its controls are gone: the form counts as closed
      // before its owner hears of it.
      SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
      // These handles belonged to the window and its controls and are no longer valid.
      hwnd_ = nullptr;
      tooltip_ = nullptr;
      tooltipsMade_ = false;
      // Tips queued for controls that no longer exist are dropped.
      waitingTips_.clear();
      lastFocus_ = nullptr;
      colours_.clear();
      OnDestroy();
      // Called last, so the owner may delete the form here without this code touching it
      // afterwards.
      owner_.FormClosed(*this);
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      // Returning 1 tells the system the background is erased.
      FillRect(reinterpret_cast<HDC>(wParam), &client, Brush(background_));
      return 1;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETCURSOR:
      // A child passes WM_SETCURSOR to its parent first, so the hourglass also covers the controls
      // while busy.
      if (busy_) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Statics, buttons and read-only edits take the non-editable path.
      return ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), false);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), true);
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

// Sets the text and background colours from the control's entry and returns its brush, with which
// the control fills its background.
LRESULT Form::ControlColours(HDC dc, HWND control, bool editable) {
  auto found = colours_.find(control);
  if (found == colours_.end()) {
    // The drop-down part of a list, or a control the table does not know.
    return DefWindowProcA(hwnd_, editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
  }
  SetTextColor(dc, found->second.foreground);
  SetBkColor(dc, found->second.background);
  return reinterpret_cast<LRESULT>(found->second.brush);
}

// Pictures are drawn first and frames over them, straight onto the form; WS_CLIPCHILDREN keeps
// this painting off the controls.
void Form::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  HDC memory = CreateCompatibleDC(dc);
  for (const Picture& picture : pictures_) {
    BITMAP info;
    if (!picture.bitmap || !GetObjectA(picture.bitmap, sizeof info, &info)) continue;
    HGDIOBJ old = SelectObject(memory, picture.bitmap);
    int width = picture.rect.right - picture.rect.left;
    int height = picture.rect.bottom - picture.rect.top;
    // HALFTONE scales more smoothly than the default stretching mode.
    SetStretchBltMode(dc, HALFTONE);
    if (picture.clipped) {
      // Natural size at this resolution, cut to the rectangle.
      int naturalWidth = MulDiv(info.bmWidth, ScreenDpi(LOGPIXELSX), 96);
      int naturalHeight = MulDiv(info.bmHeight, ScreenDpi(LOGPIXELSY), 96);
      // Example: a 100-pixel-wide bitmap at 120 DPI is drawn 125 pixels wide; SaveDC and RestoreDC
      // undo the narrowed clipping for later pictures and frames.
      int saved = SaveDC(dc);
      IntersectClipRect(dc, picture.rect.left, picture.rect.top, picture.rect.right, picture.rect.bottom);
      StretchBlt(dc, picture.rect.left, picture.rect.top, naturalWidth, naturalHeight, memory, 0, 0, info.bmWidth,
                 info.bmHeight, SRCCOPY);
      RestoreDC(dc, saved);
    } else {
      // Stretched or shrunk to fill the rectangle exactly.
      StretchBlt(dc, picture.rect.left, picture.rect.top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight,
                 SRCCOPY);
    }
    // A bitmap can be selected into only one DC at a time, so the cached bitmap is put back out
    // before the memory DC is deleted.
    SelectObject(memory, old);
  }
  DeleteDC(memory);
  for (const Frame& frame : frames_) PaintFrame(dc, frame);
  EndPaint(hwnd_, &paint);
}

// The etched edge starts half a text line down, so the caption drawn opaque over the top edge sits
// across the line, as a group box does.
void Form::PaintFrame(HDC dc, const Frame& frame) {
  HGDIOBJ oldFont = SelectObject(dc, frame.font);
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  RECT edge = frame.rect;
  edge.top += metrics.tmHeight / 2;
  RECT inside = edge;
  // The fill stops 2 pixels inside the edge so the etched lines stay visible.
  InflateRect(&inside, -2, -2);
  FillRect(dc, &inside, Brush(frame.background));
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  SetTextColor(dc, frame.foreground);
  SetBkColor(dc, frame.background);
  SetBkMode(dc, OPAQUE);
  // The spaces open a gap in the edge on both sides of the caption.
  std::string caption = " " + frame.caption + " ";
  // Indented one average character width from the frame's left side.
  TextOutA(dc, frame.rect.left + metrics.tmAveCharWidth, frame.rect.top, caption.c_str(),
           static_cast<int>(caption.size()));
  SelectObject(dc, oldFont);
}

// Loops while GetMessageA returns a positive value: 0 means WM_QUIT and -1 an error.
int RunMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // IsDialogMessageA must get the form itself, not the control the message is for.
    HWND root = RootWindow(message.hwnd);
    char className[32] = "";
    if (root) GetClassNameA(root, className, sizeof className);
    // Tab, Shift+Tab and the access keys move between a form's controls.
    if (root && lstrcmpA(className, kFormClass) == 0 && IsDialogMessageA(root, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Cleared before rethrowing, so a later loop does not throw the same exception again.
  if (PendingException()) {
    std::exception_ptr pending = PendingException();
    PendingException() = nullptr;
    std::rethrow_exception(pending);
  }
  // For WM_QUIT this holds the code given to PostQuitMessage.
  return static_cast<int>(message.wParam);
}

}  // namespace zentrik::forms
