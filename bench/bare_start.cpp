// The floor for the start-up benchmark: the least a program of Fenwisp's
// kind does before its window is on screen. A topmost, colour-keyed layered
// popup filled with one colour, and a notification-area icon; no settings,
// no picture, no menu, no resources. scripts/bench-start.sh times it against
// Fenwisp.exe.
//
//   bare_start.exe    shows the popup and the icon until the popup is closed
#include <windows.h>
#include <shellapi.h>

namespace {

constexpr wchar_t kClass[] = L"FenwispBareStart";
constexpr UINT kMsgTrayNotify = WM_APP + 1;

void RemoveIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      RemoveIcon(window);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)  /* IDC_HAND */);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);

  HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass,
                                L"BareStart", WS_POPUP, 100, 100, 120, 90, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;
  SetLayeredWindowAttributes(window, RGB(0, 0, 0), 255, LWA_COLORKEY);

  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = window;
  data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  data.uCallbackMessage = kMsgTrayNotify;
  data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)  /* IDI_APPLICATION */);
  lstrcpynW(data.szTip, L"BareStart", ARRAYSIZE(data.szTip));
  Shell_NotifyIconW(NIM_ADD, &data);

  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
