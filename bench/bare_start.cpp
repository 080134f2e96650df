// The floor for the start-up benchmark: the least a program of Fenwisp's
// kind does before its window is on screen. A topmost, colour-keyed layered
// popup filled with one colour, and a notification-area icon; no settings,
// no picture, no menu, no resources. scripts/bench-start.sh times it against
// Fenwisp.exe.
//
//   bare_start.exe    shows the popup and the icon until the popup is closed
#include "bench/bare_window.h"

namespace {

constexpr wchar_t kClass[] = L"FenwispBareStart";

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
      bare::RemoveIcon(window);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  bare::RegisterWindowClass(instance, kClass, WindowProc);

  HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass,
                                L"BareStart", WS_POPUP, 100, 100, 120, 90, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;
  SetLayeredWindowAttributes(window, RGB(0, 0, 0), 255, LWA_COLORKEY);

  bare::AddIcon(window, L"BareStart");

  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  bare::RunMessageLoop();
  return 0;
}
