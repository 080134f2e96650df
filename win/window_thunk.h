// The layer's one window-procedure shape, for every class that owns a
// window (forms, hidden windows, the application's window).
#pragma once

#include <windows.h>

#include "win/application.h"
#include "win/owned_window.h"

namespace fenwisp {

// Takes the object from CREATESTRUCT at WM_NCCREATE and keeps it in the
// window's user data, the window in the object's OwnedWindow; hands every
// message to T::Dispatch; shows an error escaping a handler in the error
// box (this is the one boundary where errors are caught, with the entry's
// own) and goes on; empties the OwnedWindow at WM_NCDESTROY, the window's
// last message, so that the object knows its window gone however it went.
// T befriends this and has `OwnedWindow window_`.
template <class T>
LRESULT CALLBACK WindowThunk(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  T* object;
  if (message == WM_NCCREATE) {
    object = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    object->window_.window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  } else {
    object = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  if (!object) return DefWindowProcW(window, message, wparam, lparam);

  LRESULT result = 0;
  try {
    result = object->Dispatch(message, wparam, lparam);
  } catch (...) {
    App().HandleException();
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    object->window_.window_ = nullptr;
  }
  return result;
}

}  // namespace fenwisp
