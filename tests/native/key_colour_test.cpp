// The key colour for a picture of opaque and transparent pixels: exactly
// the transparent pixels take the key, and a key that an opaque pixel has
// is reported and replaced by one no opaque pixel has.
#include "core/key_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fenwisp {
namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

TEST(KeyColour, TransparentPixelsTakeTheKeyAndACollisionIsReported) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> picture;
    std::vector<std::uint32_t> painted;
    bool key_free;
  } cases[] = {
      {"opaque and transparent", {0xFF102030, 0x00000000, 0xFFFFFFFF}, {0x102030, kKey, 0xFFFFFF}, true},
      {"all transparent", {0, 0, 0}, {kKey, kKey, kKey}, true},
      // A transparent pixel's colour bytes do not count, whatever they hold.
      {"transparent pixel of the key's colour", {0x00FF00FF, 0xFF000000}, {kKey, 0x000000}, true},
      {"opaque pixel of the key's colour", {0xFF000001, 0xFFFF00FF, 0}, {0x000001, kKey, kKey}, false},
      {"empty", {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> out(c.picture.size(), 0xDEADBEEF);
    EXPECT_EQ(PaintKeyed(c.picture.data(), out.data(), out.size(), kKey), c.key_free);
    EXPECT_EQ(out, c.painted);
  }
}

TEST(KeyColour, AFreeKeyIsNoOpaquePixelsColour) {
  // The preferred key and the next two colours are taken by opaque pixels;
  // the colour after them only by a transparent one.
  const std::vector<std::uint32_t> picture = {0xFFFF00FF, 0xFFFF0100, 0xFFFF0101, 0x00FF0102, 0xFF123456};
  EXPECT_EQ(FreeKeyColour(picture.data(), picture.size(), 0xFF00FF), 0xFF0102u);
  EXPECT_EQ(FreeKeyColour(picture.data(), picture.size(), 0x000000), 0x000000u);
  // Past white it wraps round to black.
  const std::vector<std::uint32_t> white = {0xFFFFFFFF};
  EXPECT_EQ(FreeKeyColour(white.data(), white.size(), 0xFFFFFF), 0x000000u);

  std::vector<std::uint32_t> out(picture.size());
  EXPECT_TRUE(PaintKeyed(picture.data(), out.data(), out.size(), 0xFF0102));
}

}  // namespace
}  // namespace fenwisp
