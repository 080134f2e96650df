// A hidden window, for an object that shows nothing but must hear what
// Windows tells a program's windows. Top-level: hot keys, messages from
// other processes, the end of the session, a WM_CLOSE from outside (only
// top-level windows get the end of the session, the shell's broadcasts and
// the close that taskkill and session tools send). Message-only: timers and
// private messages alone, out of every list of windows.
//
// The layer's window shape (win/form.h): the thunk of window_thunk.h hands
// every message to the virtual Dispatch, whose own switch unpacks the
// parameters, and catches what escapes it for the error box; what Dispatch
// leaves goes to DefWindowProc. The window is owned as every window is
// (win/owned_window.h).
#pragma once

#include <windows.h>

#include "win/owned_window.h"

namespace fenwisp {

class HiddenWindow {
 public:
  HiddenWindow() = default;
  // A window still there is destroyed without reaching Dispatch: the
  // derived object is gone by now. A derived class that must hear its
  // window's end destroys it in its own destructor.
  virtual ~HiddenWindow() = default;
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  // Makes the top-level window, of the window class `class_name`
  // (registered here on first use), owned by `owner` (may be null).
  // Raises when the system refuses it.
  void Create(const wchar_t* class_name, HWND owner);
  // The same, as a message-only window.
  void CreateMessageOnly(const wchar_t* class_name);
  // Destroys the window; its WM_DESTROY reaches Dispatch.
  void Destroy() { window_.Destroy(); }
  HWND Handle() const { return window_.get(); }

 protected:
  virtual LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  template <class T>
  friend LRESULT CALLBACK WindowThunk(HWND, UINT, WPARAM, LPARAM) noexcept;
  void Make(const wchar_t* class_name, DWORD style, HWND parent);

  OwnedWindow window_;
};

}  // namespace fenwisp
