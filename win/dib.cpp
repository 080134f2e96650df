/*
 * Describes and allocates 32-bit bitmaps, whose four-byte pixels leave no padding between rows.
 */
#include "win/dib.h"

namespace fenwisp {

BITMAPINFO Dib32Header(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

UniqueBitmap MakeDib32Section(int width, int height, std::uint32_t*& pixels) {
  // The negated height puts the top row first, so the pixel at (x, y) is pixels[y * width + x].
  const BITMAPINFO info = Dib32Header(width, -height);
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  pixels = dib ? static_cast<std::uint32_t*>(bits) : nullptr;
  return dib;
}

}  // namespace fenwisp
