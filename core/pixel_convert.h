// Pixel conversions the readers and the clipboard share: a channel of any
// width scaled to a byte, a bit-field mask checked and taken apart, and
// premultiplied colours turned back into straight ones (and laid over
// white). Pixels are 0xAARRGGBB. No Windows here; the per-pixel functions
// are inline, for the decoders' loops. Premultiplying is the imaging
// component's (wic::Premultiply, picture/wic_reader.h): a picture made in
// memory must come out as the same pixels read from a PNG file would, on
// whatever system's converter reads them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fenwisp::pixel {

// `value` of a channel whose largest value is `max` (2^n - 1 for an n-bit
// channel, a pixel's alpha for its premultiplied colours) scaled exactly
// to 0..255: round(value * 255 / max), halves up; 0 when `max` is 0.
// `value` is at most `max`, or at most 255 (then the result may pass 255).
inline std::uint32_t ScaleToByte(std::uint32_t value, std::uint32_t max) {
  if (max == 255) return value;
  if (max == 0) return 0;
  // Below 2^24 the product fits in 32 bits, which a 32-bit build divides
  // much faster.
  if (max < (std::uint32_t{1} << 24)) return (value * 255 + max / 2) / max;
  return static_cast<std::uint32_t>((std::uint64_t{value} * 255 + max / 2) / max);
}

// Whether `mask` is one run of ones (and not 0), as a bit-field mask must be.
inline bool IsOneRun(std::uint32_t mask) {
  if (mask == 0) return false;
  std::uint64_t m = mask;
  while ((m & 1) == 0) m >>= 1;
  return (m & (m + 1)) == 0;
}

// A channel of a pixel by its bit-field mask: the run of ones from the
// mask's lowest bit (all of a mask that IsOneRun). A zero mask is a channel
// of no bits, always 0.
struct MaskChannel {
  std::uint32_t mask = 0;
  int shift = 0;          // of the lowest bit
  int bits = 0;           // how many ones from there
  std::uint32_t max = 0;  // the channel's largest value, 2^bits - 1

  explicit MaskChannel(std::uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    while ((m >> shift & 1) == 0) ++shift;
    while (bits + shift < 32 && (m >> (shift + bits) & 1) != 0) ++bits;
    max = bits == 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits) - 1;
  }
  // The channel's bits of `pixel`, 0 .. max.
  std::uint32_t Value(std::uint32_t pixel) const { return (pixel & mask) >> shift; }
  // The same scaled to 0..255.
  std::uint32_t Byte(std::uint32_t pixel) const { return ScaleToByte(Value(pixel), max); }
};

// A premultiplied pixel with straight colours, as PNG and a CF_DIBV5 hold
// them: each colour scaled from 0..alpha back to 0..255 (a colour above its
// alpha, which no premultiplied pixel has, gives 255); a wholly transparent
// pixel is 0.
inline std::uint32_t Unpremultiplied(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  const auto straight = [p, a](int shift) {
    const std::uint32_t c = ScaleToByte(p >> shift & 0xFF, a);
    return (c < 255 ? c : 255) << shift;
  };
  return a << 24 | straight(16) | straight(8) | straight(0);
}

// Unpremultiplies `count` pixels in place; true when some pixel is less
// than opaque.
bool Unpremultiply(std::uint32_t* pixels, std::size_t count);

// A straight colour byte of alpha `a` laid over white, rounded.
inline std::uint8_t OverWhite(std::uint32_t colour, std::uint32_t a) {
  return static_cast<std::uint8_t>((colour * a + 255 * (255 - a) + 127) / 255);
}

// `count` pixels with straight alpha as 24-bit B, G, R over white.
void RowOverWhite(const std::uint32_t* in, std::uint8_t* out, std::size_t count);

}  // namespace fenwisp::pixel
