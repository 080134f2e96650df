/*
 * Turns a Font description into a GDI font sized for a given DPI, and picks the colour its text is
 * drawn in.
 */
#include "platform/font.h"

#include "platform/error.h"

namespace fenwisp {

// MulDiv keeps a 64-bit intermediate and rounds to the nearest integer; a negative height keeps
// its sign.
int ScaleToDpi(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }

UniqueFont MakeFont(const Font& font, int dpi) {
  UniqueFont made(CreateFontA(ScaleToDpi(font.height, dpi), 0, 0, 0, FW_NORMAL, FALSE,
                              font.underline ? TRUE : FALSE, FALSE, font.charset,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, font.name.c_str()));
  if (!made) throw Error("CreateFont failed");
  return made;
}

COLORREF TextColor(const Font& font) {
  return font.color == kWindowTextColor ? GetSysColor(COLOR_WINDOWTEXT) : font.color;
}

}  // namespace fenwisp
