// What the bare start-up programs (bare_start.cpp, bare_photos.cpp) share:
// their window class, their one notification-area icon and their message
// loop. Inline, so each program holds only the calls it makes.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace bare {

inline constexpr UINT kMsgTrayNotify = WM_APP + 1;

// A class of the program's own with the hand cursor.
inline void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)  /* IDC_HAND */);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// The icon, the system's own, with `tip`; and taking it away.
inline void AddIcon(HWND window, const wchar_t* tip) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = kMsgTrayNotify;
  data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)  /* IDI_APPLICATION */);
  lstrcpynW(data.szTip, tip, ARRAYSIZE(data.szTip));
  Shell_NotifyIconW(NIM_ADD, &data);
}
inline void RemoveIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// Until WM_QUIT.
inline void RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace bare
