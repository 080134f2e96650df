// The form layer: one class per window, in place of a form class library.
//
// Conventions of this layer, written once:
// - A Form owns one top-level window, as every window of the program is
//   owned (win/owned_window.h). The window procedure is a static thunk
//   (win/window_thunk.h): it takes `this` from CREATESTRUCT at WM_NCCREATE,
//   keeps it in the window's user data, forwards every message to the
//   virtual Dispatch, and forgets the form at WM_NCDESTROY, the window's
//   last message, however the window went.
// - Dispatch is the form's message entry, ahead of default handling. A form
//   overrides it for the messages it handles itself, unpacking their
//   WPARAM/LPARAM in its switch and calling handlers with typed arguments,
//   and passes the rest to Form::Dispatch, whose one switch does the same
//   for the named events (FormPaint, FormMouseDown, FormClick,
//   FormKeyPress, ...), then hands what is left to DefWindowProc. No
//   handler takes WPARAM or LPARAM.
// - Errors are exceptions (fenwisp::Error carries the message). Handlers do
//   not catch them; the thunk does, as the one boundary (with the entry's
//   own, app/main.cpp), and the application shows the error box; the next
//   message is then taken as usual. Work that goes on past a failure
//   (start-up's steps) keeps the errors and raises them together at its
//   end (win/application.h, Steps).
// - A form's design (FormDesign) is plain data given at construction; the
//   window is made by Create, which then makes the form's controls, runs
//   FormCreate and shows the window when the design says it is visible.
// - Controls (win/control.h) are fields of the form, listed with
//   AddControl in tab order; the form routes their notifications to them.
// - ShowModal shows a form until it closes, with the program's other
//   windows disabled meanwhile; a disabled window takes no input, so code
//   that is reached by messages a disabled window still gets (the hot key,
//   the notification-area icon) looks at IsWindowEnabled.
#pragma once

#include <windows.h>

#include <optional>

#include <string>
#include <vector>

#include "win/font.h"
#include "win/handles.h"
#include "win/owned_window.h"

namespace fenwisp {

class Control;
class PopupMenu;

enum class BorderStyle { kNone, kDialog };
enum class FormPosition { kDefault, kScreenCenter };
enum class MouseButton { kLeft, kRight, kMiddle };

// MK_* flags of the mouse message: which buttons and keys are down.
using ShiftState = unsigned;

struct FormDesign {
  std::string caption;
  BorderStyle border = BorderStyle::kDialog;
  bool stay_on_top = false;
  int client_width = 0;
  int client_height = 0;
  FormPosition position = FormPosition::kDefault;
  int background = COLOR_BTNFACE;  // a system colour index
  LPCWSTR cursor = IDC_ARROW;       // a system cursor
  bool color_key = false;          // pixels of key_color are see-through
  COLORREF key_color = RGB(0, 0, 0);
  bool visible = false;            // shown at once when created
  // Where the window is made; the system's choice by default. A form that
  // knows its place beforehand is made there rather than moved there.
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  // Client size, controls and fonts follow the DPI of the monitor the form
  // is on (the design is for 96). Unscaled forms keep their pixel size on
  // every monitor.
  bool scaled = false;
  // The form's font: that of every control without one of its own.
  Font font;
};

class Form {
 public:
  explicit Form(FormDesign design);
  // A window still there goes without reaching Dispatch (win/owned_window.h):
  // a form whose FormDestroy must run (a photo saving itself) destroys its
  // window in its own destructor.
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Makes the window (owned by `owner`, so it never has a taskbar button of
  // its own), makes the form's components (an error there escapes: the form
  // is not made), runs FormCreate, and shows the window if it is designed
  // visible. FormCreate runs as a message of the window, so that an error
  // from it goes to the error box from the window procedure; start-up goes
  // on.
  void Create(HWND owner);
  // Destroys the window; FormDestroy runs while it still exists. Every way
  // a form ends comes here or to its WM_DESTROY (the application's end
  // after Close or WM_CLOSE, the owner's end): a form's window must be gone
  // before the form itself goes.
  void Destroy();

  HWND Handle() const { return window_.get(); }
  // The DPI the form is laid out for: its monitor's when scaled.
  int Dpi() const { return dpi_; }
  const FormDesign& Design() const { return design_; }

  bool Visible() const;
  void Show();
  void Hide();
  void Close();  // as the user closing it: WM_CLOSE
  void Invalidate();

  int Left() const;
  int Top() const;
  void SetLeft(int left);
  void SetTop(int top);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);

  // The colour key: while on, pixels of the key colour are not drawn and
  // the mouse passes through them. Takes effect at once.
  bool TransparentColor() const { return color_key_; }
  void SetTransparentColor(bool on);
  COLORREF TransparentColorValue() const { return key_color_; }
  void SetTransparentColorValue(COLORREF color);
  // A picture that carries its own outline: a top-down 32-bit DIB section
  // with premultiplied alpha, as large as the window (a borderless one);
  // borrowed, so the caller keeps it alive while it is set. While the colour
  // key is on, the window shows this picture itself, pixel by pixel:
  // transparent pixels show what is behind and let the mouse through,
  // partly transparent ones blend with it; the key colour is not used and no
  // WM_PAINT comes. Off, the window paints as usual. Null: back to the key
  // colour. Takes effect at once; when the system cannot show it, raises
  // "メモリが不足しているため画像を表示できません".
  void SetOutlinePicture(HBITMAP picture);
  // The same, with the window's top-left corner going to `place` in the
  // same step (while the key is on): moved, resized and drawn at once.
  void SetOutlinePicture(HBITMAP picture, POINT place);
  // The picture's pixels changed (a new frame): shown again, as the
  // layered window's outline picture while it is one, else by a repaint.
  void PictureChanged();
  // Only `dirty` of them changed (client coordinates, within the window):
  // the system takes that part alone, the rest of what it shows stays.
  void PictureChanged(const RECT& dirty);

  // The whole window's opacity, 255 opaque, on top of whichever see-through
  // it uses (the key colour, or the outline picture's own alpha). Takes
  // effect at once.
  BYTE Opacity() const { return opacity_; }
  void SetOpacity(BYTE alpha);
  // While on, the window takes no mouse input at all: clicks, drags and
  // the wheel go to whatever is beneath it, as over a see-through pixel.
  bool ClickThrough() const;
  void SetClickThrough(bool on);

  // The menu that opens on a right click (WM_CONTEXTMENU); not owned.
  void SetPopupMenu(PopupMenu* menu) { popup_menu_ = menu; }

  // Shows the form, centred when so designed, in front and with the
  // keyboard focus, and runs the messages until it closes; then hides it.
  // Meanwhile every other window of the program is disabled. Returns the
  // modal result: that of the button that closed it, kModalCancel for the
  // close button, kModalNone when the program is ending (WM_QUIT, which is
  // passed on to the outer loop). Raises an error when the form is already
  // shown.
  int ShowModal();
  // Ends ShowModal with this result (not kModalNone).
  void SetModalResult(int result) { modal_result_ = result; }
  bool Modal() const { return modal_; }

 protected:
  virtual LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT DefaultHandler(UINT message, WPARAM wparam, LPARAM lparam);

  // Adds a control, made with the window; the order is the tab order.
  void AddControl(Control& control) { controls_.push_back(&control); }

  // Components that need the window, made before FormCreate runs.
  virtual void CreateComponents() {}
  virtual void FormCreate() {}
  // Runs only for a form whose creation finished.
  virtual void FormDestroy() {}
  virtual void FormPaint(HDC) {}
  virtual void FormMouseDown(MouseButton, ShiftState, int /*x*/, int /*y*/) {}
  virtual void FormMouseMove(ShiftState, int /*x*/, int /*y*/) {}
  virtual void FormMouseUp(MouseButton, ShiftState, int /*x*/, int /*y*/) {}
  // The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from
  // the user) with the pointer at screen point (x, y). The wheel comes to
  // the window with the keyboard focus, wherever the pointer is.
  virtual void FormMouseWheel(int /*delta*/, ShiftState, int /*screen_x*/, int /*screen_y*/) {}
  // Left button released over the window after being pressed there, with
  // the mouse captured all the while (a system move takes the capture away).
  virtual void FormClick() {}
  // A character typed (WM_CHAR): one whole UTF-16 unit, so "ě" (U+011B)
  // is not Escape (27), whatever its low byte.
  virtual void FormKeyPress(wchar_t /*key*/) {}
  // A key pressed (WM_KEYDOWN, repeats included): its virtual-key code,
  // with MK_SHIFT and MK_CONTROL for the keys held with it.
  virtual void FormKeyDown(UINT /*key*/, ShiftState) {}
  // Closing: a modally shown form ends ShowModal with kModalCancel; the
  // main form ends the message loop; any other form, closed from outside,
  // closes the main form too.
  virtual void FormClose();

 private:
  template <class T>
  friend LRESULT CALLBACK WindowThunk(HWND, UINT, WPARAM, LPARAM) noexcept;
  void ApplyLayering();
  void ShowOutlinePicture(const RECT* dirty = nullptr);
  void OnContextMenu(HWND window, POINT screen);
  // Dispatch's handlers, each with its message's parameters unpacked.
  // Those that return bool tell whether they handled the message; one that
  // did not passes it on to default handling.
  void EraseBackground(HDC dc);
  bool SetControlCursor(HWND under, UINT hit);
  bool ControlCommand(int id, UINT code);
  bool ControlColors(HWND control_window, HDC dc, LRESULT& brush) const;
  bool DefaultControlId(LRESULT& result) const;
  bool FocusFirstControl();
  void LeftButtonDown(bool double_click, ShiftState shift, int x, int y);
  void LeftButtonUp(ShiftState shift, int x, int y);
  void KeyDown(UINT key);
  void CreateControls();
  Control* ControlWithId(int id) const;
  Control* ControlWithHandle(HWND window) const;
  Control* FirstFocusControl() const;
  void DpiChanged(int dpi, const RECT& suggested);

  FormDesign design_;
  OwnedWindow window_;
  bool color_key_;
  COLORREF key_color_;
  // Where the next outline picture puts the window, when it moves it.
  std::optional<POINT> outline_place_;
  HBITMAP outline_ = nullptr;
  BYTE opacity_ = 255;
  bool showing_outline_ = false;  // the window is updated, not attributed
  // The attributes last given to the window (SetLayeredWindowAttributes),
  // none since it was made layered afresh: the same ones are not given
  // again, as each is a round trip to the system's window manager.
  struct LayeredAttributes {
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    bool operator==(const LayeredAttributes& o) const {
      return key == o.key && alpha == o.alpha && flags == o.flags;
    }
  };
  std::optional<LayeredAttributes> attributes_;
  bool attributes_held_ = false;  // while the form is being made
  bool click_armed_ = false;
  bool created_ = false;
  PopupMenu* popup_menu_ = nullptr;
  std::vector<Control*> controls_;
  int dpi_ = kDesignDpi;
  bool modal_ = false;
  int modal_result_ = 0;
};

}  // namespace fenwisp
