#include "win/font.h"

#include "core/error.h"
#include "win/wide.h"

namespace fenwisp {

int ScaleToDpi(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }

namespace {

// Functions of Windows 10 1607 and later, looked up once: the program
// still starts on systems without them.
template <class F>
F* User32Function(const char* name) {
  return reinterpret_cast<F*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int DpiOfWindow(HWND window) {
  static auto* const get_dpi = User32Function<UINT WINAPI(HWND)>("GetDpiForWindow");
  if (get_dpi && window) {
    if (const UINT dpi = get_dpi(window)) return static_cast<int>(dpi);
  }
  ScreenDc screen;
  return GetDeviceCaps(screen.get(), LOGPIXELSX);
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD ex_style, int dpi) {
  static auto* const adjust =
      User32Function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
}

UniqueFont MakeFont(const Font& font, int dpi) {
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
