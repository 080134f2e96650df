// The bitmap picture: read from a BMP file straight into a device-dependent
// bitmap (DDB) in the display's own format, for fast drawing.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles.h"

namespace fenwisp {

class Bitmap {
 public:
  // Reads a BMP file into a DDB compatible with the screen. A file that
  // cannot be opened raises "ファイル <path> は開けません"; one that is not
  // a sound bitmap raises "ビットマップイメージが不正です"; an empty file
  // gives an empty picture. On an error the picture is left as it was.
  void LoadFromFile(const std::string& path);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // The colour of a pixel as the display holds it; CLR_INVALID when the
  // picture is empty or the point is outside it.
  COLORREF Pixel(int x, int y) const;
  // Draws the picture with its top-left corner at (x, y).
  void Draw(HDC dc, int x, int y) const;

 private:
  UniqueBitmap ddb_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace fenwisp
