#include "win/hidden_window.h"

#include "core/error.h"
#include "win/window_thunk.h"

namespace fenwisp {

HiddenWindow::~HiddenWindow() {
  if (!window_) return;
  const HWND window = window_;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  window_ = nullptr;
  DestroyWindow(window);
}

void HiddenWindow::Create(const wchar_t* class_name, HWND owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExW(instance, class_name, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &WindowThunk<HiddenWindow>;
    wc.hInstance = instance;
    wc.lpszClassName = class_name;
    RegisterClassExW(&wc);
  }
  if (!CreateWindowExW(0, class_name, L"", WS_POPUP, 0, 0, 0, 0, owner, nullptr, instance, this)) {
    throw Error("CreateWindowEx failed");
  }
}

void HiddenWindow::Destroy() {
  if (window_) DestroyWindow(window_);
}

LRESULT HiddenWindow::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace fenwisp
