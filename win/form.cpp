#include "win/form.h"

#include <windowsx.h>

#include "win/application.h"
#include "win/button.h"
#include "win/control.h"
#include "core/error.h"
#include "win/popup_menu.h"
#include "win/wide.h"
#include "win/window_thunk.h"

namespace fenwisp {

namespace {

constexpr wchar_t kFormClass[] = L"FenwispForm";
constexpr char kCannotShowPicture[] = "メモリが不足しているため画像を表示できません";
// Sent by Create to the form's own window to run FormCreate. Clear of
// every other private message of the program's windows (win/tray_icon.h,
// program/program_window.h, photo_window/constants.h).
constexpr UINT kMsgFormCreate = WM_APP + 6;

void RegisterFormClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    SetClassIcons(wc);
    wc.lpszClassName = kFormClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

DWORD StyleOf(const FormDesign& d) {
  return d.border == BorderStyle::kNone ? WS_POPUP | WS_CLIPCHILDREN
                                        : WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

DWORD ExStyleOf(const FormDesign& d) {
  // Always layered, so the colour key can be switched at any time.
  DWORD ex = WS_EX_LAYERED;
  if (d.stay_on_top) ex |= WS_EX_TOPMOST;
  if (d.border == BorderStyle::kDialog) ex |= WS_EX_DLGMODALFRAME;
  return ex;
}

// Ids of a form's controls: first + position in the list. Clear of IDOK and
// IDCANCEL, which the dialog manager sends for Enter and Escape by itself.
constexpr int kFirstControlId = 100;

}  // namespace

Form::Form(FormDesign design)
    : design_(std::move(design)), color_key_(design_.color_key), key_color_(design_.key_color) {}

void Form::Create(HWND owner) {
  RegisterFormClass(&WindowThunk<Form>);
  RECT r{0, 0, design_.client_width, design_.client_height};
  AdjustWindowRectEx(&r, StyleOf(design_), FALSE, ExStyleOf(design_));
  attributes_.reset();  // a new window has none
  const HWND window = CreateWindowExW(ExStyleOf(design_), kFormClass, Wide(design_.caption).c_str(),
                                      StyleOf(design_), design_.left, design_.top,
                                      r.right - r.left, r.bottom - r.top, owner, nullptr,
                                      GetModuleHandleW(nullptr), this);
  if (!window) throw Error("CreateWindowEx failed");
  if (design_.scaled) {
    dpi_ = DpiOfWindow(window);
    SetClientSize(ScaleToDpi(design_.client_width, dpi_), ScaleToDpi(design_.client_height, dpi_));
  }
  // The layered attributes are given once the form is made, rather than
  // at each step of its making (the design's key, then the settings', then
  // the picture's): the window shows nothing before it is shown.
  attributes_held_ = true;
  try {
    CreateControls();
    CreateComponents();
  } catch (...) {
    attributes_held_ = false;
    throw;
  }
  created_ = true;
  // Through the window procedure, whose catch shows an error of FormCreate
  // in the error box; start-up goes on.
  SendMessageW(window_.get(), kMsgFormCreate, 0, 0);
  attributes_held_ = false;
  if (window_.get() && !showing_outline_) ApplyLayering();
  if (design_.visible) Show();
}

void Form::CreateControls() {
  int id = kFirstControlId;
  for (Control* control : controls_) control->Create(*this, id++, dpi_);
}

// A scaled form takes the new DPI for its controls and fonts, goes where
// the system suggests, and sizes its client to the design at that DPI. The
// frame around it is measured as the window itself now has it, rather than
// taken from the suggestion, so the client comes out exact.
void Form::DpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  for (Control* control : controls_) control->Rescale(dpi);
  SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetClientSize(ScaleToDpi(design_.client_width, dpi), ScaleToDpi(design_.client_height, dpi));
}

Control* Form::ControlWithId(int id) const {
  for (Control* control : controls_) {
    if (control->Id() == id) return control;
  }
  return nullptr;
}

Control* Form::ControlWithHandle(HWND window) const {
  for (Control* control : controls_) {
    if (window && control->Handle() == window) return control;
  }
  return nullptr;
}

Control* Form::FirstFocusControl() const {
  for (Control* control : controls_) {
    if (control->TakesFocus() && IsWindowEnabled(control->Handle())) return control;
  }
  return nullptr;
}

void Form::Destroy() { window_.Destroy(); }

bool Form::Visible() const { return window_.get() && IsWindowVisible(window_.get()); }

void Form::Show() {
  if (design_.position == FormPosition::kScreenCenter) {
    RECT r;
    GetWindowRect(window_.get(), &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(window_.get(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window_.get(), SW_SHOW);
}

void Form::Hide() { ShowWindow(window_.get(), SW_HIDE); }

void Form::Close() { SendMessageW(window_.get(), WM_CLOSE, 0, 0); }

void Form::Invalidate() { InvalidateRect(window_.get(), nullptr, TRUE); }

int Form::Left() const {
  RECT r;
  GetWindowRect(window_.get(), &r);
  return r.left;
}

int Form::Top() const {
  RECT r;
  GetWindowRect(window_.get(), &r);
  return r.top;
}

void Form::SetLeft(int left) {
  SetWindowPos(window_.get(), nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetTop(int top) {
  SetWindowPos(window_.get(), nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::ClientWidth() const {
  RECT r;
  GetClientRect(window_.get(), &r);
  return r.right;
}

int Form::ClientHeight() const {
  RECT r;
  GetClientRect(window_.get(), &r);
  return r.bottom;
}

// The top-left corner stays where it is; only the size changes.
void Form::SetClientSize(int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectForDpi(r, static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_EXSTYLE)), DpiOfWindow(window_.get()));
  // Already that size (a window made at its picture's size): no move at all.
  RECT now;
  GetWindowRect(window_.get(), &now);
  if (now.right - now.left == r.right - r.left && now.bottom - now.top == r.bottom - r.top) return;
  SetWindowPos(window_.get(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetTransparentColor(bool on) {
  color_key_ = on;
  ApplyLayering();
}

void Form::SetTransparentColorValue(COLORREF color) {
  key_color_ = color;
  ApplyLayering();
}

void Form::SetOutlinePicture(HBITMAP picture) {
  outline_ = picture;
  ApplyLayering();
}

void Form::SetOutlinePicture(HBITMAP picture, POINT place) {
  outline_ = picture;
  outline_place_ = place;
  try {
    ApplyLayering();
  } catch (...) {
    outline_place_.reset();
    throw;
  }
  outline_place_.reset();
}

void Form::PictureChanged() {
  if (!window_.get()) return;
  if (showing_outline_) {
    ShowOutlinePicture();
  } else {
    InvalidateRect(window_.get(), nullptr, TRUE);
  }
}

void Form::PictureChanged(const RECT& dirty) {
  if (!window_) return;
  if (showing_outline_) {
    ShowOutlinePicture(&dirty);
  } else {
    InvalidateRect(window_.get(), &dirty, TRUE);
  }
}

void Form::SetOpacity(BYTE alpha) {
  opacity_ = alpha;
  ApplyLayering();
}

bool Form::ClickThrough() const {
  return window_.get() && (GetWindowLongW(window_.get(), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
}

// A layered window with WS_EX_TRANSPARENT is passed over by the system's
// hit testing, whatever it shows.
void Form::SetClickThrough(bool on) {
  if (!window_.get()) return;
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_EXSTYLE));
  const DWORD wanted = on ? ex_style | WS_EX_TRANSPARENT : ex_style & ~DWORD{WS_EX_TRANSPARENT};
  if (wanted != ex_style) SetWindowLongW(window_.get(), GWL_EXSTYLE, static_cast<LONG>(wanted));
}

// Applies the colour key, the outline picture and the opacity together.
// A layered window is drawn either from its attributes (a key colour and/or
// one opacity, SetLayeredWindowAttributes) or from pictures handed to
// UpdateLayeredWindow, and Windows lets a window that has used one refuse the
// other: switching means taking WS_EX_LAYERED away and giving it back, which
// makes the window layered afresh.
void Form::ApplyLayering() {
  if (!window_.get()) return;
  const bool outline = color_key_ && outline_;
  const bool switching = outline != showing_outline_;
  if (switching) {
    const auto ex_style = static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_EXSTYLE));
    SetWindowLongW(window_.get(), GWL_EXSTYLE, static_cast<LONG>(ex_style & ~DWORD{WS_EX_LAYERED}));
    SetWindowLongW(window_.get(), GWL_EXSTYLE, static_cast<LONG>(ex_style | WS_EX_LAYERED));
    showing_outline_ = outline;
    attributes_.reset();
  }
  if (outline) {
    ShowOutlinePicture();
    return;
  }
  // Fully opaque, the key alone: the opacity need not be blended at all.
  const DWORD key_flags = opacity_ == 255 ? LWA_COLORKEY : LWA_COLORKEY | LWA_ALPHA;
  const LayeredAttributes wanted =
      color_key_ ? LayeredAttributes{key_color_, opacity_, key_flags} : LayeredAttributes{0, opacity_, LWA_ALPHA};
  if (!attributes_held_ && (!attributes_ || !(*attributes_ == wanted))) {
    attributes_.reset();
    if (SetLayeredWindowAttributes(window_.get(), wanted.key, wanted.alpha, wanted.flags)) attributes_ = wanted;
  }
  // Back from pictures to painting: nothing of the window has been painted.
  if (switching) InvalidateRect(window_.get(), nullptr, TRUE);
}

// The window takes the picture's size; its place stays. With `dirty`, only
// that part of the picture is handed over (the window's size unchanged):
// the system copies and shows no more than it. A step that fails
// would leave the window showing nothing, or the picture before, so each
// is checked; the system fails them for want of memory or GDI objects (a
// window as large as a zoomed photo), which is what the error says.
void Form::ShowOutlinePicture(const RECT* dirty) {
  BITMAP info{};
  if (!GetObjectW(outline_, sizeof info, &info)) throw Error(kCannotShowPicture);
  UniqueMemoryDc source(CreateCompatibleDC(nullptr));
  if (!source) throw Error(kCannotShowPicture);
  SelectGuard select(source.get(), outline_);
  if (!select.Selected()) throw Error(kCannotShowPicture);
  SIZE size{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
  POINT origin{0, 0};
  // The opacity scales every pixel's own alpha.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity_, AC_SRC_ALPHA};
  POINT* place = outline_place_ ? &*outline_place_ : nullptr;
  const UPDATELAYEREDWINDOWINFO update{sizeof update, nullptr, place, &size, source.get(), &origin, 0,
                                       &blend, ULW_ALPHA, dirty};
  if (!UpdateLayeredWindowIndirect(window_.get(), &update)) {
    throw Error(kCannotShowPicture);
  }
}

void Form::FormClose() {
  if (modal_) {
    SetModalResult(kModalCancel);
  } else if (App().MainForm() == this) {
    App().Terminate();
  } else {
    // Not shown, so not closed by the user: closed from outside (taskkill,
    // a session tool), which ends the program as its Exit command does.
    App().CloseMainForm();
  }
}

void Form::OnContextMenu(HWND window, POINT screen) {
  if (!popup_menu_) return;
  if (screen.x == -1 && screen.y == -1) {  // from the keyboard: the window's centre
    RECT r;
    GetWindowRect(window, &r);
    screen = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
  }
  popup_menu_->Popup(screen.x, screen.y);
}

LRESULT Form::DefaultHandler(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window_.get(), message, wparam, lparam);
}

void Form::EraseBackground(HDC dc) {
  RECT r;
  GetClientRect(window_.get(), &r);
  FillRect(dc, &r, GetSysColorBrush(design_.background));
}

// Controls ask their parent first (`under` is the window under the
// pointer): each shows its own pointer, or the form's.
bool Form::SetControlCursor(HWND under, UINT hit) {
  if (hit != HTCLIENT) return false;
  const Control* control = ControlWithHandle(under);
  const LPCWSTR cursor = control && control->cursor ? control->cursor : design_.cursor;
  SetCursor(LoadCursorW(nullptr, cursor));
  return true;
}

bool Form::ControlCommand(int id, UINT code) {
  Control* control = ControlWithId(id);
  if (!control) return false;
  control->Command(code);
  return true;
}

bool Form::ControlColors(HWND control_window, HDC dc, LRESULT& brush) const {
  const Control* control = ControlWithHandle(control_window);
  if (!control) return false;
  brush = reinterpret_cast<LRESULT>(control->Colors(dc));
  return true;
}

bool Form::DefaultControlId(LRESULT& result) const {
  for (const Control* control : controls_) {
    if (control->IsDefault()) {
      result = MAKELRESULT(control->Id(), DC_HASDEFID);
      return true;
    }
  }
  return false;
}

// The focus goes on to the first control that takes it (as the dialog
// manager does), also when the form is activated again.
bool Form::FocusFirstControl() {
  Control* first = FirstFocusControl();
  if (!first) return false;
  SetFocus(first->Handle());
  return true;
}

// A double click's second press raises no click of its own.
void Form::LeftButtonDown(bool double_click, ShiftState shift, int x, int y) {
  SetCapture(window_.get());
  click_armed_ = !double_click;
  FormMouseDown(MouseButton::kLeft, shift, x, y);
}

void Form::LeftButtonUp(ShiftState shift, int x, int y) {
  RECT client;
  GetClientRect(window_.get(), &client);
  const bool click = click_armed_ && PtInRect(&client, POINT{x, y});
  click_armed_ = false;
  if (GetCapture() == window_.get()) ReleaseCapture();
  if (click) FormClick();
  FormMouseUp(MouseButton::kLeft, shift, x, y);
}

void Form::KeyDown(UINT key) {
  const ShiftState held = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0u) |
                          (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0u);
  FormKeyDown(key, held);
}

// The form's one switch: every message's parameters are unpacked here and
// handed on typed. A handler that returns bool tells whether it handled the
// message; one that did not leaves it to default handling.
LRESULT Form::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  const auto dc = reinterpret_cast<HDC>(wparam);
  // A mouse message's point (the screen's for the wheel and menu) and keys.
  const int x = GET_X_LPARAM(lparam), y = GET_Y_LPARAM(lparam);
  const auto shift = static_cast<ShiftState>(wparam);
  LRESULT result = 0;
  switch (message) {
    // Painting.
    case WM_ERASEBKGND: EraseBackground(dc); return 1;
    case WM_PAINT: FormPaint(PaintScope(window_.get()).dc()); return 0;  // painting ends after FormPaint
    case WM_PRINTCLIENT: FormPaint(dc); return 0;
    case WM_SETCURSOR:
      if (SetControlCursor(reinterpret_cast<HWND>(wparam), LOWORD(lparam))) return TRUE;
      break;
    // DPI: an unscaled form (the photo) keeps its size in device pixels.
    case WM_GETDPISCALEDSIZE:
      if (!design_.scaled) return TRUE;
      break;
    case WM_DPICHANGED:
      if (design_.scaled) DpiChanged(LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    // Controls.
    case WM_COMMAND:
      if (ControlCommand(LOWORD(wparam), HIWORD(wparam))) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      if (ControlColors(reinterpret_cast<HWND>(lparam), dc, result)) return result;
      break;
    case DM_GETDEFID:
      if (DefaultControlId(result)) return result;
      break;
    case WM_SETFOCUS:
      if (FocusFirstControl()) return 0;
      break;
    // The mouse.
    case WM_LBUTTONDOWN: LeftButtonDown(false, shift, x, y); return 0;
    case WM_LBUTTONDBLCLK: LeftButtonDown(true, shift, x, y); return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: FormMouseDown(MouseButton::kRight, shift, x, y); return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: FormMouseDown(MouseButton::kMiddle, shift, x, y); return 0;
    case WM_MOUSEMOVE: FormMouseMove(shift, x, y); return 0;
    case WM_MOUSEWHEEL: FormMouseWheel(GET_WHEEL_DELTA_WPARAM(wparam), GET_KEYSTATE_WPARAM(wparam), x, y); return 0;
    case WM_LBUTTONUP: LeftButtonUp(shift, x, y); return 0;
    case WM_CAPTURECHANGED: click_armed_ = false; return 0;  // a system move, a menu: no click follows
    case WM_RBUTTONUP: FormMouseUp(MouseButton::kRight, shift, x, y); break;  // becomes WM_CONTEXTMENU
    case WM_MBUTTONUP: FormMouseUp(MouseButton::kMiddle, shift, x, y); return 0;
    case WM_CONTEXTMENU: OnContextMenu(window_.get(), POINT{x, y}); return 0;
    // The keyboard.
    case WM_CHAR: FormKeyPress(static_cast<wchar_t>(wparam)); return 0;
    case WM_KEYDOWN: KeyDown(static_cast<UINT>(wparam)); break;
    // The form's creation, run by its window's procedure; its end (a form
    // whose creation failed has nothing of its own to save).
    case kMsgFormCreate: FormCreate(); return 0;
    case WM_CLOSE: FormClose(); return 0;
    case WM_DESTROY: if (created_) FormDestroy(); return 0;
  }
  return DefaultHandler(message, wparam, lparam);
}

}  // namespace fenwisp
