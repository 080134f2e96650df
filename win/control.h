// Child controls of a form, made from Windows' own control classes (STATIC,
// BUTTON). A control is a plain object that its form owns as a field; the
// form lists its controls (in tab order), makes their windows right after
// its own, and routes their notifications back to them:
// - WM_COMMAND from a control reaches its Command;
// - WM_CTLCOLORSTATIC asks it for its text colour and background;
// - WM_SETCURSOR over it shows its cursor, else the form's.
// Places and sizes are design units (96 DPI); ScaleToDpi turns them into
// pixels when the window is made, in Place, and nowhere else.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/font.h"
#include "win/handles.h"

namespace fenwisp {

class Form;

// A rectangle in the form's client area, in design units.
struct DesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Control {
 public:
  Control() = default;
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The control's place in design units. Labels keep only its corner: they
  // take the size of their text.
  DesignRect bounds;
  // The control's own font; without one it takes its form's.
  std::optional<Font> font;
  // The pointer shown over it (a system cursor); null: the form's.
  LPCWSTR cursor = nullptr;

  HWND Handle() const { return window_; }
  int Id() const { return id_; }
  // The font in effect: its own, or the form's.
  const Font& EffectiveFont() const;
  HFONT FontHandle() const { return font_handle_.get(); }

  // Makes the window as a child of `form`'s window at `dpi`. Raises an
  // error when the window cannot be made.
  void Create(Form& form, int id, int dpi);
  // Its font and place again at another DPI (its form moved to a monitor
  // of another scale).
  void Rescale(int dpi);

  // Notification code of a WM_COMMAND sent by this control.
  virtual void Command(WORD /*code*/) {}
  // Colours for drawing the control: sets the text colour into dc and
  // returns the background brush (the form's colour).
  HBRUSH Colors(HDC dc) const;
  // Whether it takes the keyboard focus, and whether Enter presses it.
  virtual bool TakesFocus() const { return false; }
  virtual bool IsDefault() const { return false; }

 protected:
  virtual const wchar_t* ClassName() const = 0;
  virtual DWORD Style() const = 0;
  virtual std::string Text() const { return {}; }
  // Controls that draw no text get no font.
  virtual bool DrawsText() const { return true; }
  // The window's size in pixels at dpi (the font is made by then): the
  // scaled design size, unless the control sizes itself.
  virtual SIZE SizeAt(int dpi) const;
  // Puts the window at its scaled place and size; again after anything
  // that changes SizeAt.
  void Place();

  Form* form_ = nullptr;

 private:
  HWND window_ = nullptr;  // owned by the form's window, destroyed with it
  int id_ = 0;
  int dpi_ = kDesignDpi;
  UniqueFont font_handle_;
};

}  // namespace fenwisp
