// A hidden top-level window, for an object that shows nothing but must hear
// what Windows tells a program's windows: hot keys, messages from other
// processes, the end of the session, a WM_CLOSE from outside. Top-level
// rather than message-only, as only top-level windows get the end of the
// session and the close that taskkill and session tools send.
//
// The layer's window shape (win/form.h): the thunk of window_thunk.h hands
// every message to the virtual Dispatch, whose own switch unpacks the
// parameters; what it leaves goes to DefWindowProc.
#pragma once

#include <windows.h>

namespace fenwisp {

class HiddenWindow {
 public:
  HiddenWindow() = default;
  // A window still there is destroyed without reaching Dispatch: the
  // derived object is gone by now. A derived class that must hear its
  // window's end destroys it in its own destructor.
  virtual ~HiddenWindow();
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  // Makes the window, of the window class `class_name` (registered here on
  // first use), owned by `owner` (may be null). Raises when the system
  // refuses it.
  void Create(const wchar_t* class_name, HWND owner);
  // Destroys the window; its WM_DESTROY reaches Dispatch.
  void Destroy();
  HWND Handle() const { return window_; }

 protected:
  virtual LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  template <class T>
  friend LRESULT CALLBACK WindowThunk(HWND, UINT, WPARAM, LPARAM) noexcept;

  HWND window_ = nullptr;
};

}  // namespace fenwisp
