// BMP reader: RLE8 and RLE4 streams.
#include <algorithm>

#include "core/bmp_format.h"

namespace fenwisp::bmp::detail {

// Decodes an RLE8 (four == false) or RLE4 stream into a bottom-up picture.
//
// The stream only ever moves forward through the stored rows (runs and
// end-of-line go right or up, deltas go right and up), so a pixel it passes
// without setting can never be set later. Such pixels are given colour
// index 0 as the stream passes them, instead of clearing the whole picture
// first: each pixel is written once.
Status DecodeRle(const std::uint8_t* p, const std::uint8_t* end, const Layout& l, bool four,
                 std::uint32_t* pixels) {
  const int width = l.info.width;
  const int height = l.info.height;
  const std::uint32_t* pal = l.palette;
  const std::uint32_t background = pal[0];

  std::uint32_t seen = 0;
  int x = 0;
  int y = 0;  // stored row, counted from the bottom
  std::uint32_t* row = pixels + static_cast<std::size_t>(height - 1) * width;
  // Gives index 0 to the rest of row y and the `rows` rows after it, and
  // moves to the start of the row after those (if there is one).
  auto finish_rows = [&](int rows) {
    std::fill(row + x, row + width, background);
    for (int i = 0; i < rows; ++i) {
      row -= width;
      std::fill(row, row + width, background);
    }
    x = 0;
    y += rows + 1;
    if (y < height) row -= width;
  };
  auto done = [&] { return (seen & kMissingEntry) ? Status::kInvalid : Status::kOk; };

  for (;;) {
    if (end - p < 2) return Status::kInvalid;  // ended before the picture did
    const unsigned count = p[0];
    const unsigned value = p[1];
    p += 2;
    if (count != 0) {  // a run of `count` pixels
      if (count > static_cast<unsigned>(width - x)) return Status::kInvalid;
      std::uint32_t* d = row + x;
      if (!four) {
        const std::uint32_t c = pal[value];
        seen |= c;
        std::fill(d, d + count, c);
      } else {
        const std::uint32_t c0 = pal[value >> 4];
        const std::uint32_t c1 = count > 1 ? pal[value & 15] : c0;
        seen |= c0 | c1;
        unsigned i = 0;
        for (; i + 2 <= count; i += 2) {
          d[i] = c0;
          d[i + 1] = c1;
        }
        if (i < count) d[i] = c0;
      }
      x += static_cast<int>(count);
      continue;
    }
    switch (value) {
      case 0:  // end of line
        finish_rows(0);
        if (y == height) return done();
        break;
      case 1:  // end of bitmap
        finish_rows(height - 1 - y);
        return done();
      case 2: {  // delta: move right and up
        if (end - p < 2) return Status::kInvalid;
        const int dx = p[0];
        const int dy = p[1];
        p += 2;
        if (dx > width - x || dy >= height - y) return Status::kInvalid;
        const int to_x = x + dx;
        if (dy > 0) finish_rows(dy - 1);
        std::fill(row + x, row + to_x, background);
        x = to_x;
        break;
      }
      default: {  // absolute: `value` literal pixels, padded to a 16-bit word
        const unsigned n = value;
        if (n > static_cast<unsigned>(width - x)) return Status::kInvalid;
        const std::size_t bytes = four ? (n + 1) / 2 : n;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (static_cast<std::size_t>(end - p) < padded) return Status::kInvalid;
        std::uint32_t* d = row + x;
        if (!four) {
          for (unsigned i = 0; i < n; ++i) {
            const std::uint32_t c = pal[p[i]];
            seen |= c;
            d[i] = c;
          }
        } else {
          for (unsigned i = 0; i < n; ++i) {
            const unsigned b = p[i / 2];
            const std::uint32_t c = pal[(i & 1) ? (b & 15) : (b >> 4)];
            seen |= c;
            d[i] = c;
          }
        }
        x += static_cast<int>(n);
        p += padded;
        break;
      }
    }
  }
}

}  // namespace fenwisp::bmp::detail
