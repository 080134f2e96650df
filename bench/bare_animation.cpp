// The floor of an animation's CPU time at 10 frames a second: a layered
// window that does nothing but what any such window must, a 100 ms timer
// and, at each tick, a picture handed to the system with per-pixel alpha
// (UpdateLayeredWindowIndirect), whole or a part of it, or, through a
// colour key, a part drawn into the window. Nothing is decoded, composed
// or resampled: a few pixels are changed in place. scripts/bench_animation.py
// measures its CPU time beside Fenwisp's.
//
//   bare_animation.exe WIDTH HEIGHT alpha PART_WIDTH PART_HEIGHT SECONDS
//       the part (0 0: the whole picture) handed over at each tick
//   bare_animation.exe WIDTH HEIGHT band BAND_WIDTH 0 SECONDS
//       the whole picture handed over at each tick, a diagonal band of it
//       BAND_WIDTH wide transparent, moved on at each tick as the key
//       colour's band moves in animation_bench's GIF whose every pixel
//       changes (the system works out the window's outline anew each time)
//   bare_animation.exe WIDTH HEIGHT key PART_WIDTH PART_HEIGHT SECONDS
//       the part drawn through the colour key at each tick
//   bare_animation.exe WIDTH HEIGHT timer 0 0 SECONDS
//       the timer alone, nothing drawn
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Bare {
  int width = 0, height = 0, part_width = 0, part_height = 0;
  enum { kAlpha, kBand, kKey, kTimer } way = kTimer;
  HBITMAP picture = nullptr;
  std::uint32_t* pixels = nullptr;
  HDC source = nullptr;
  int tick = 0;
  int band_start = -1;  // where x + y starts in the transparent band shown; -1: none yet
};

Bare bare;

// The part of this tick: moved along a row, as a figure moves over a still
// picture; its pixels changed.
RECT NextPart() {
  ++bare.tick;
  const int w = bare.part_width > 0 ? bare.part_width : bare.width;
  const int h = bare.part_height > 0 ? bare.part_height : bare.height;
  const int left = bare.width > w ? bare.tick * 7 % (bare.width - w) : 0;
  const int top = (bare.height - h) / 2;
  for (int y = top; y < top + h; ++y) {
    for (int x = left; x < left + w; ++x) bare.pixels[y * bare.width + x] ^= 0x00FFFFFFu;
  }
  return RECT{left, top, left + w, top + h};
}

// The whole picture changed, and the transparent band moved on: where the
// GIF's colour index (x + y) / 4 + 25 * frame is 0, at the scale. Row by
// row, as cheaply as the whole picture's change above: the band before
// made opaque again, the new one cleared.
void NextBand() {
  ++bare.tick;
  const int band = bare.part_width;
  const int start = (256 - bare.tick * 25 % 256) % 256 * band;
  const auto span = [&](int from, int y, std::uint32_t value) {
    for (int x = std::max(0, from - y); x < std::min(bare.width, from + band - y); ++x) {
      bare.pixels[y * bare.width + x] = value;
    }
  };
  for (int y = 0; y < bare.height; ++y) {
    for (int x = 0; x < bare.width; ++x) bare.pixels[y * bare.width + x] ^= 0x00FFFFFFu;
    if (bare.band_start >= 0) span(bare.band_start, y, 0xFF808080u);
    span(start, y, 0);
  }
  bare.band_start = start;
}

// Hands over (or draws) this tick's part; `whole`: the whole picture.
void Show(HWND window, bool whole) {
  RECT part{0, 0, bare.width, bare.height};
  if (bare.way == Bare::kBand) {
    NextBand();
  } else {
    part = NextPart();
  }
  if (bare.way == Bare::kKey) {
    HDC dc = GetDC(window);
    BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, bare.source, part.left,
           part.top, SRCCOPY);
    ReleaseDC(window, dc);
    return;
  }
  SIZE size{bare.width, bare.height};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const UPDATELAYEREDWINDOWINFO update{sizeof update, nullptr, nullptr, &size, bare.source, &origin, 0,
                                       &blend, ULW_ALPHA, whole ? nullptr : &part};
  UpdateLayeredWindowIndirect(window, &update);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) {
    if (bare.way != Bare::kTimer) Show(window, bare.way == Bare::kBand || bare.part_width <= 0);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  bare.width = std::atoi(argv[1]);
  bare.height = std::atoi(argv[2]);
  bare.way = std::strcmp(argv[3], "alpha") == 0  ? Bare::kAlpha
             : std::strcmp(argv[3], "band") == 0 ? Bare::kBand
             : std::strcmp(argv[3], "key") == 0  ? Bare::kKey
                                                  : Bare::kTimer;
  bare.part_width = std::atoi(argv[4]);
  bare.part_height = std::atoi(argv[5]);
  const DWORD seconds = static_cast<DWORD>(std::atoi(argv[6]));
  if (bare.width <= 0 || bare.height <= 0 || bare.part_width > bare.width || bare.part_height > bare.height) return 2;
  if (bare.way == Bare::kBand && bare.part_width <= 0) return 2;

  WNDCLASSW wc{};
  wc.lpfnWndProc = Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"FenwispBareAnimation";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST, wc.lpszClassName, L"bare", WS_POPUP, 100, 100,
                                bare.width, bare.height, nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return 1;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), bare.width, -bare.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  bare.picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bare.picture || !bits) return 1;
  bare.pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < bare.width * bare.height; ++i) bare.pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  bare.source = CreateCompatibleDC(nullptr);
  SelectObject(bare.source, bare.picture);
  if (bare.way == Bare::kAlpha || bare.way == Bare::kBand) {
    Show(window, true);  // the first picture whole
  } else {
    SetLayeredWindowAttributes(window, RGB(1, 2, 3), 255, LWA_COLORKEY);
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetTimer(window, 1, 100, nullptr);
  const DWORD end = GetTickCount() + seconds * 1000;
  MSG msg;
  while (static_cast<int>(end - GetTickCount()) > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageW(&msg);
  }
  DestroyWindow(window);
  return 0;
}
