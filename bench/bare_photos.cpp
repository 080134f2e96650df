// The floor for starting with many photos: the least a program of
// Fenwisp's kind does before its photos are on screen. One topmost,
// colour-keyed layered popup per picture file named on the command line,
// each picture read as Fenwisp reads it (Bitmap::LoadFromFile) and keyed
// on its top-left pixel, the n-th at (40n, 30n); and one notification-area
// icon. No settings, no menu, no resources. scripts/bench_start.py times it
// against Fenwisp.exe with the same pictures saved as its photos.
//
//   bare_photos.exe PICTURE...   shows them until one of them is closed
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_window.h"
#include "picture/bitmap.h"
#include "win/wide.h"

namespace {

constexpr wchar_t kClass[] = L"FenwispBarePhotos";

std::vector<std::unique_ptr<fenwisp::Bitmap>> g_pictures;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      const auto* picture = reinterpret_cast<const fenwisp::Bitmap*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (picture) picture->Draw(dc, 0, 0);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  bare::RegisterWindowClass(instance, kClass, WindowProc);

  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  HWND first = nullptr;
  for (int i = 1; i < count; ++i) {
    auto picture = std::make_unique<fenwisp::Bitmap>();
    try {
      picture->LoadFromFile(fenwisp::Utf8(arguments[i]));
    } catch (...) {
      return 1;
    }
    const int n = i - 1;
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"BarePhotos", WS_POPUP,
                                  40 * n, 30 * n, picture->Width(), picture->Height(), nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return 1;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture.get()));
    SetLayeredWindowAttributes(window, picture->KeyColour(), 255, LWA_COLORKEY);
    g_pictures.push_back(std::move(picture));
    if (!first) {
      first = window;
      bare::AddIcon(window, L"BarePhotos");
    }
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
  }
  LocalFree(arguments);
  if (!first) return 1;

  bare::RunMessageLoop();
  bare::RemoveIcon(first);
  return 0;
}
