#include "core/decoded_rows.h"

#include <cstring>

namespace fenwisp::rows {

int NormalOrientation(int tag) { return tag >= 1 && tag <= 8 ? tag : 1; }

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Stored pixel (x, y) goes to upright index base + x * step_x + y * step_y:
// every orientation is one corner to start from and two steps, so a band
// costs one multiply-free walk whatever the tag.
void PlaceRows(int orientation, const std::uint32_t* rows, int width, int height, int top,
               int count, std::uint32_t* upright) {
  using Index = std::ptrdiff_t;
  const Index w = width, h = height;
  const Index uw = SwapsSides(orientation) ? h : w;  // upright row length
  Index base = 0, step_x = 1, step_y = uw;
  switch (NormalOrientation(orientation)) {
    case 1: break;
    case 2: base = w - 1, step_x = -1, step_y = uw; break;
    case 3: base = (h - 1) * uw + w - 1, step_x = -1, step_y = -uw; break;
    case 4: base = (h - 1) * uw, step_x = 1, step_y = -uw; break;
    case 5: base = 0, step_x = uw, step_y = 1; break;
    case 6: base = h - 1, step_x = uw, step_y = -1; break;
    case 7: base = (w - 1) * uw + h - 1, step_x = -uw, step_y = -1; break;
    case 8: base = (w - 1) * uw, step_x = -uw, step_y = 1; break;
  }
  for (Index y = top; y < top + count; ++y) {
    const std::uint32_t* source = rows + (y - top) * w;
    if (step_x == 1) {  // upright rows are stored rows: copy whole
      std::memcpy(upright + base + y * step_y, source, static_cast<std::size_t>(w) * 4);
      continue;
    }
    Index to = base + y * step_y;
    for (Index x = 0; x < w; ++x, to += step_x) upright[to] = source[x];
  }
}

// An alpha below 255 has some bit clear, and then so does the AND of all the
// alphas: one AND per pixel, no branch.
bool AnyTransparent(const std::uint32_t* pixels, std::size_t count) {
  std::uint32_t all = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) all &= pixels[i];
  return (all >> 24) != 0xFFu;
}

}  // namespace fenwisp::rows
