// 32-bit device-independent bitmaps: B, G, R and a fourth byte per pixel,
// as menus draw with alpha and as the pictures with an outline are held.
#pragma once

#include <windows.h>

#include <cstdint>

#include "win/handles.h"

namespace fenwisp {

// The header of a 32-bit BI_RGB DIB; a negative `height` means top-down
// rows, a positive one bottom-up.
BITMAPINFO Dib32Header(int width, int height);

// A top-down 32-bit DIB section and its pixels, row after row; null (and
// `pixels` null) when it cannot be made.
UniqueBitmap MakeDib32Section(int width, int height, std::uint32_t*& pixels);

// A colour as a DIB pixel's colour bits, 0x00RRGGBB, and back: COLORREF
// holds the same colour as 0x00BBGGRR.
inline std::uint32_t PixelOfColor(COLORREF color) {
  return static_cast<std::uint32_t>(GetRValue(color)) << 16 |
         static_cast<std::uint32_t>(GetGValue(color)) << 8 | GetBValue(color);
}
inline COLORREF ColorOfPixel(std::uint32_t pixel) {
  return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

}  // namespace fenwisp
