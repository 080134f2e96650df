#include "core/key_colour.h"

#include <cstring>
#include <vector>

namespace fenwisp {

namespace {

constexpr std::uint32_t kColour = 0x00FFFFFF;

// One pixel as the window shows it through the key: its colour where it
// is opaque, the key where it is not. An opaque pixel of the key's colour
// is noted in `collision`, not branched on, so the loops stay straight runs
// of selects.
inline std::uint32_t KeyedPixel(std::uint32_t p, std::uint32_t key, std::uint32_t& collision) {
  const std::uint32_t colour = p & kColour;
  const bool opaque = (p >> 24) != 0;
  collision |= static_cast<std::uint32_t>(opaque && colour == key);
  return opaque ? colour : key;
}

}  // namespace

bool PaintKeyed(const std::uint32_t* picture, std::uint32_t* out, std::size_t count, std::uint32_t key) {
  key &= kColour;
  std::uint32_t collision = 0;
  for (std::size_t i = 0; i < count; ++i) out[i] = KeyedPixel(picture[i], key, collision);
  return collision == 0;
}

bool PaintKeyedBlocks(const std::uint32_t* picture, int width, const gif::Composer::Rect& part, int block,
                      std::uint32_t* out, std::uint32_t key) {
  const auto columns = static_cast<std::size_t>(part.right - part.left);
  const std::size_t out_width = static_cast<std::size_t>(width) * static_cast<std::size_t>(block);
  const auto side = static_cast<std::size_t>(block);
  bool key_free = true;
  for (int y = part.top; y < part.bottom; ++y) {
    const std::uint32_t* in = picture + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + part.left;
    std::uint32_t* row = out + static_cast<std::size_t>(y) * side * out_width + static_cast<std::size_t>(part.left) * side;
    if (block == 1) {
      key_free &= PaintKeyed(in, row, columns, key);
      continue;
    }
    // The block row's first line pixel by pixel, the others copies of it.
    key &= kColour;
    std::uint32_t collision = 0;
    for (std::size_t i = 0; i < columns; ++i) {
      const std::uint32_t painted = KeyedPixel(in[i], key, collision);
      for (std::size_t k = 0; k < side; ++k) row[i * side + k] = painted;
    }
    key_free &= collision == 0;
    for (std::size_t line = 1; line < side; ++line) {
      std::memcpy(row + line * out_width, row, columns * side * sizeof *row);
    }
  }
  return key_free;
}

std::uint32_t FreeKeyColour(const std::uint32_t* picture, std::size_t count, std::uint32_t preferred) {
  // One bit for each of the 2^24 colours (2 MB): taken only when the
  // preferred key is in the picture, which a key chosen once rarely is.
  std::vector<bool> used(std::size_t{1} << 24);
  for (std::size_t i = 0; i < count; ++i) {
    if (picture[i] >> 24) used[picture[i] & kColour] = true;
  }
  for (std::uint32_t n = 0; n <= kColour; ++n) {
    const std::uint32_t colour = (preferred + n) & kColour;
    if (!used[colour]) return colour;
  }
  return preferred & kColour;  // every colour taken: not reachable below 2^24 pixels
}

}  // namespace fenwisp
