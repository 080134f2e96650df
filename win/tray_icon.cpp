#include "win/tray_icon.h"

#include <shellapi.h>

#include "core/error.h"
#include "win/popup_menu.h"
#include "win/window_thunk.h"

namespace fenwisp {

namespace {

constexpr char kTrayClass[] = "FenwispTrayIcon";
constexpr char kCreateError[] = "Cannot Create System Shell Notification Icon";

// The icon's data as the shell takes it; `flags` says which members count.
NOTIFYICONDATAA IconData(HWND window, HICON icon, const std::string& hint, UINT flags) {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = window;
  data.uID = 0;
  data.uFlags = flags;
  data.uCallbackMessage = kMsgTrayNotify;
  data.hIcon = icon;
  hint.copy(data.szTip, sizeof data.szTip - 1);
  return data;
}

}  // namespace

TrayIcon::~TrayIcon() {
  Remove();
  if (window_) DestroyWindow(window_);
}

void TrayIcon::Create(HWND form, HICON icon, const std::string& hint) {
  form_ = form;
  icon_ = icon;
  hint_ = hint;
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &WindowThunk<TrayIcon>;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kTrayClass;
    return RegisterClassExA(&wc) != 0;
  }();
  (void)registered;
  // A hidden top-level window, not a message-only one: only top-level
  // windows hear the shell's "TaskbarCreated" broadcast and the end of the
  // session.
  window_ = CreateWindowExA(0, kTrayClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
  taskbar_created_ = RegisterWindowMessageA("TaskbarCreated");
  if (!window_ || !Add()) throw Error(kCreateError);
}

bool TrayIcon::Add() {
  NOTIFYICONDATAA data = IconData(window_, icon_, hint_, NIF_ICON | NIF_TIP | NIF_MESSAGE);
  shown_ = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
  return shown_;
}

void TrayIcon::Remove() {
  if (!shown_) return;
  NOTIFYICONDATAA data = IconData(window_, icon_, hint_, 0);
  Shell_NotifyIconA(NIM_DELETE, &data);
  shown_ = false;
}

void TrayIcon::SetHint(const std::string& hint) {
  hint_ = hint;
  if (!shown_) return;
  NOTIFYICONDATAA data = IconData(window_, icon_, hint_, NIF_TIP);
  Shell_NotifyIconA(NIM_MODIFY, &data);
}

void TrayIcon::OpenMenu() {
  if (!menu) return;
  POINT at;
  GetCursorPos(&at);
  // A menu opened from the notification area closes when the user clicks
  // elsewhere only if the program is in the foreground when it opens.
  HWND active = form_ && IsWindowVisible(form_) ? form_ : window_;
  SetForegroundWindow(active);
  menu->Popup(at.x, at.y);
}

LRESULT TrayIcon::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  // Registered at run time, so it cannot be a case of the switch.
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    TaskbarCreated();
    return 0;
  }
  switch (message) {
    case kMsgTrayNotify:
      TrayNotify(static_cast<UINT>(lparam));
      return 0;
    case WM_ENDSESSION:
      if (wparam) Remove();
      return 0;
    case WM_CLOSE:
      if (on_close) on_close();
      return 0;
    default:
      return DefWindowProcA(window_, message, wparam, lparam);
  }
}

// The shell reports clicks even while the window is disabled, which it is
// while a modal form is up: the icon then takes no clicks, as the program's
// other windows take none.
void TrayIcon::TrayNotify(UINT mouse_message) {
  if (!IsWindowEnabled(window_)) return;
  switch (mouse_message) {
    case WM_LBUTTONUP:
      if (on_click) on_click();
      break;
    case WM_RBUTTONUP:
      OpenMenu();
      break;
    default:
      break;
  }
}

// The shell restarted: put the icon back, or a hidden photo could be
// reached only through the hot key.
void TrayIcon::TaskbarCreated() {
  shown_ = false;
  Add();
}

}  // namespace fenwisp
