#include "core/key_colour.h"

#include <vector>

namespace fenwisp {

namespace {

constexpr std::uint32_t kColour = 0x00FFFFFF;

}  // namespace

bool PaintKeyed(const std::uint32_t* picture, std::uint32_t* out, std::size_t count, std::uint32_t key) {
  key &= kColour;
  // One pass; the collision is noted, not branched on, so the loop stays
  // a straight run of selects.
  std::uint32_t collision = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = picture[i];
    const std::uint32_t colour = p & kColour;
    const bool opaque = (p >> 24) != 0;
    collision |= static_cast<std::uint32_t>(opaque && colour == key);
    out[i] = opaque ? colour : key;
  }
  return collision == 0;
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
