// The one way the program owns a window. The object that makes a window
// keeps it in an OwnedWindow: its window procedure is the thunk of
// window_thunk.h, which fills the OwnedWindow at WM_NCCREATE and empties it
// at WM_NCDESTROY, the window's last message, however the window went (its
// owner's Destroy, the window that owns it destroyed, the system). The
// owner's destructor destroys a window still there without letting it
// reach the owner any more, as the owner's derived parts are gone by then;
// an owner that must hear its window's end (a photo saving itself) destroys
// it in its own destructor, through Destroy.
#pragma once

#include <windows.h>

#include <utility>

namespace fenwisp {

class OwnedWindow {
 public:
  OwnedWindow() = default;
  ~OwnedWindow() { DestroyDetached(); }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;

  HWND get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }
  // Destroys the window through its window procedure: WM_DESTROY and
  // WM_NCDESTROY reach the owner, and the handle is null afterwards.
  void Destroy() {
    if (window_) DestroyWindow(window_);
  }

 private:
  template <class T>
  friend LRESULT CALLBACK WindowThunk(HWND, UINT, WPARAM, LPARAM) noexcept;

  // The window's procedure no longer finds its owner; then it goes.
  void DestroyDetached() {
    if (!window_) return;
    const HWND window = std::exchange(window_, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }

  HWND window_ = nullptr;
};

}  // namespace fenwisp
