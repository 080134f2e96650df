// The layer's one window-procedure shape, for every class that owns a
// window (forms, the notification-area icon's hidden window).
#pragma once

#include <windows.h>

#include "win/application.h"

namespace fenwisp {

// Takes the object from CREATESTRUCT at WM_NCCREATE and keeps it in the
// window's user data; hands every message to T::Dispatch; shows an error
// escaping a handler in the error box (this is the one boundary where
// errors are caught) and goes on; forgets the window at WM_NCDESTROY, its
// last message. T befriends this and has `HWND window_`.
template <class T>
LRESULT CALLBACK WindowThunk(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  T* object;
  if (message == WM_NCCREATE) {
    object = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    object->window_ = window;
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
    object->window_ = nullptr;
  }
  return result;
}

}  // namespace fenwisp
