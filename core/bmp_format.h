// The BMP reader's inner parts, shared by its files and by nothing else:
// the checked layout the headers give, and the decoders of the pixel data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/bmp_reader.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The pixel loops load little-endian words directly"
#endif

namespace fenwisp::bmp::detail {

inline constexpr std::size_t kFileHeaderSize = 14;

// Beyond this a side is taken as garbage, not as a large picture; it also
// keeps the size arithmetic far from overflowing 64 bits.
inline constexpr std::int64_t kAbsurdSide = std::int64_t{1} << 24;

// Table entries past the colour table hold this value. Real entries never
// have bits 24..31 set, so OR-ing a row's output and testing those bits
// tells whether any pixel of the row used a missing entry, without a
// per-pixel branch.
inline constexpr std::uint32_t kMissingEntry = 0xFF000000u;

enum class Coding { kRgb, kRle8, kRle4, kBitFields };

inline std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t S32(const std::uint8_t* p) {
  const std::uint32_t u = U32(p);
  return u <= 0x7FFFFFFFu ? static_cast<std::int32_t>(u)
                          : -static_cast<std::int32_t>(~u) - 1;
}

// Everything the pixel loops need, taken from the headers and checked.
struct Layout {
  Info info;
  Coding coding = Coding::kRgb;
  std::size_t pixel_offset = 0;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  int palette_size = 0;
  std::uint32_t palette[256];
};

// Reads and checks the headers, masks and colour table (bmp_headers.cpp).
Status ParseHeaders(const std::uint8_t* data, std::size_t size, Layout& l);

// Receives a decoded band: rows top .. top + count - 1 of the picture.
using BandFlush = std::function<bool(const std::uint32_t* band, int top, int count)>;

// Decodes the uncompressed (or bit-field) stored rows in the order the file
// holds them, `band_rows` at a time, into `band`, and hands each band to
// `flush`: the band holds output rows top .. top + count - 1, top row first
// when `band_top_down`, else bottom row first (a bottom-up DIB's order)
// (bmp_rows.cpp).
Status DecodeRows(const std::uint8_t* data, const Layout& l, std::uint32_t* band, int band_rows,
                  bool band_top_down, const BandFlush& flush);

// One stored row of 24-bit pixels (blue, green, red) as `width` 32-bit
// pixels with a zero fourth byte, as DecodeRows gives them (bmp_rows.cpp).
void WidenRow24(const std::uint8_t* s, std::uint32_t* d, int width);

// Decodes an RLE8 (four == false) or RLE4 stream into a bottom-up picture
// (bmp_rle.cpp).
Status DecodeRle(const std::uint8_t* p, const std::uint8_t* end, const Layout& l, bool four,
                 std::uint32_t* pixels);

}  // namespace fenwisp::bmp::detail
