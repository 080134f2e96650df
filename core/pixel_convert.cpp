/*
 * Applies the header's inline per-pixel conversions to runs of pixels, either in place or into
 * packed 24-bit output.
 */
#include "core/pixel_convert.h"

namespace fenwisp::pixel {

bool Unpremultiply(std::uint32_t* pixels, std::size_t count) {
  bool alpha = false;
  for (std::size_t i = 0; i < count; ++i) {
    // An opaque pixel's colours are already straight, so it is left unwritten.
    if (pixels[i] >> 24 == 255) continue;
    alpha = true;
    pixels[i] = Unpremultiplied(pixels[i]);
  }
  return alpha;
}

void RowOverWhite(const std::uint32_t* in, std::uint8_t* out, std::size_t count) {
  for (std::size_t x = 0; x < count; ++x) {
    const std::uint32_t a = in[x] >> 24;
    // Writes exactly 3 * count bytes, no row padding; alpha 0 gives 255 whatever the colour.
    for (int c = 0; c < 3; ++c) out[3 * x + c] = OverWhite(in[x] >> (8 * c) & 0xFF, a);
  }
}

}  // namespace fenwisp::pixel
