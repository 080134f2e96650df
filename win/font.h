// Fonts of forms and controls, and the one rule that turns design units
// into pixels.
#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace fenwisp {

// Designs (control places and sizes, font heights) are written for 96 DPI,
// 100 % scaling. Everything that turns them into pixels goes through
// ScaleToDpi.
inline constexpr int kDesignDpi = 96;

// A length in design units at `dpi`, rounded to the nearest pixel.
int ScaleToDpi(int value, int dpi);

// The DPI of the monitor a window is on (per-monitor aware), or the
// system's on Windows versions without per-monitor DPI.
int DpiOfWindow(HWND window);

// The window rectangle around a client rectangle, with the frame's metrics
// at `dpi` where the system can say them.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi);

// The colour value that stands for the system's window-text colour (no RGB
// value has a high byte, so it cannot be mistaken for one).
inline constexpr COLORREF kWindowTextColor = 0xFF000000;

struct Font {
  std::string name;
  int height = -12;  // design units; negative: the characters' height
  BYTE charset = DEFAULT_CHARSET;
  bool underline = false;
  COLORREF color = kWindowTextColor;
};

// The GDI font for `font` at `dpi`. Raises an error when none can be made.
UniqueFont MakeFont(const Font& font, int dpi);

// The colour text in `font` is drawn in.
COLORREF TextColor(const Font& font);

}  // namespace fenwisp
