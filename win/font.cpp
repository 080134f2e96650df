/*
 * Turns design lengths, window frames and fonts into pixels for a given DPI. The per-monitor
 * functions are looked up at run time, and an older call stands in where one is absent or fails.
 */
#include "win/font.h"

#include "core/error.h"
#include "win/wide.h"
#include "win/system_library.h"

namespace fenwisp {

// MulDiv keeps a 64-bit product and rounds: 15 at 120 DPI is 18.75, giving 19.
int ScaleToDpi(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }

int DpiOfWindow(HWND window) {
  auto* const get_dpi = user32::GetDpiForWindow.Find();
  if (get_dpi && window) {
    if (const UINT dpi = get_dpi(window)) return static_cast<int>(dpi);
  }
  WindowDc screen;
  return GetDeviceCaps(screen.get(), LOGPIXELSX);
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  auto* const adjust = user32::AdjustWindowRectExForDpi.Find();
  // The fallback takes no DPI, so the frame then has the metrics the system gives by default.
  if (!adjust || !adjust(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
}

UniqueFont MakeFont(const Font& font, int dpi) {
  // Scaling keeps the sign, so a height of -12 at 144 DPI becomes -18 and still means character
  // height.
  UniqueFont made(CreateFontW(ScaleToDpi(font.height, dpi), 0, 0, 0, FW_NORMAL, FALSE,
                              font.underline ? TRUE : FALSE, FALSE, font.charset,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, Wide(font.name).c_str()));
  if (!made) throw Error("CreateFont failed");
  return made;
}

COLORREF TextColor(const Font& font) {
  return font.color == kWindowTextColor ? GetSysColor(COLOR_WINDOWTEXT) : font.color;
}

}  // namespace fenwisp
