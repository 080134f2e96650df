#include "win/hidden_window.h"

#include "core/error.h"
#include "win/window_thunk.h"

namespace fenwisp {

// Never shown, so its frame is never seen; the application's window has
// the same. A window with a caption is made sooner than a bare popup: the
// display's window manager takes a captioned window for a frame of its own
// at once, where a bare popup is first measured against every monitor and
// every window that might be its owned popup (under Wine, 2 of the 5 ms
// of making one).
void HiddenWindow::Create(const wchar_t* class_name, HWND owner) {
  Make(class_name, WS_POPUP | WS_CAPTION | WS_SYSMENU, owner);
}

void HiddenWindow::CreateMessageOnly(const wchar_t* class_name) { Make(class_name, 0, HWND_MESSAGE); }

void HiddenWindow::Make(const wchar_t* class_name, DWORD style, HWND parent) {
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
  if (!CreateWindowExW(0, class_name, L"", style, 0, 0, 0, 0, parent, nullptr, instance, this)) {
    throw Error("CreateWindowEx failed");
  }
}

LRESULT HiddenWindow::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window_.get(), message, wparam, lparam);
}

}  // namespace fenwisp
