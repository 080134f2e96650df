// The key colour for a picture of opaque and transparent pixels: exactly
// the transparent pixels take the key, also in whole blocks of an
// enlarged picture, and a key that an opaque pixel has is reported and
// replaced by one no opaque pixel has.
#include "core/key_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// Pictures written as rows of letters, '|' between rows: R, G, B opaque
// colours, K opaque in the key's own colour, '.' transparent; painted
// pictures read k where the key is and '-' where nothing was painted.
std::vector<std::uint32_t> Letters(const std::string& rows) {
  std::vector<std::uint32_t> pixels;
  for (const char c : rows) {
    switch (c) {
      case 'R': pixels.push_back(0xFFFF0000); break;
      case 'G': pixels.push_back(0xFF00FF00); break;
      case 'B': pixels.push_back(0xFF0000FF); break;
      case 'K': pixels.push_back(0xFF000000 | kKey); break;
      case '.': pixels.push_back(0x00000000); break;
      default: break;
    }
  }
  return pixels;
}

std::string Painted(const std::vector<std::uint32_t>& out, int width) {
  std::string rows;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0 && i % static_cast<std::size_t>(width) == 0) rows += '|';
    switch (out[i]) {
      case 0xFF0000: rows += 'R'; break;
      case 0x00FF00: rows += 'G'; break;
      case 0x0000FF: rows += 'B'; break;
      case kKey: rows += 'k'; break;
      case 0xDEADBEEF: rows += '-'; break;
      default: rows += '?'; break;
    }
  }
  return rows;
}

TEST(KeyColour, AnEnlargedPartIsPaintedInExactBlocksAndNothingElse) {
  const std::string picture = "R.G|.BR";  // 3 x 2
  const struct {
    const char* name;
    gif::Composer::Rect part;
    int block;
    const char* painted;
    bool key_free;
  } cases[] = {
      {"whole, at its own size", {0, 0, 3, 2}, 1, "RkG|kBR", true},
      {"a part, at its own size", {1, 1, 3, 2}, 1, "---|-BR", true},
      {"whole, twice the size", {0, 0, 3, 2}, 2, "RRkkGG|RRkkGG|kkBBRR|kkBBRR", true},
      {"a part, three times the size", {1, 0, 2, 2}, 3,
       "---kkk---|---kkk---|---kkk---|---BBB---|---BBB---|---BBB---", true},
      {"an empty part", {2, 1, 2, 2}, 2, "------|------|------|------", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> out(6u * c.block * c.block, 0xDEADBEEF);
    EXPECT_EQ(PaintKeyedBlocks(Letters(picture).data(), 3, c.part, c.block, out.data(), kKey), c.key_free);
    EXPECT_EQ(Painted(out, 3 * c.block), c.painted);
  }
}

// An opaque pixel of the key's colour is reported only when it is in the
// part painted; it is painted all the same, and the caller paints again.
TEST(KeyColour, AnEnlargedPartReportsAnOpaquePixelOfTheKeysColourInIt) {
  const std::vector<std::uint32_t> picture = Letters("RK|..");
  for (const int block : {1, 2, 4}) {
    SCOPED_TRACE(block);
    std::vector<std::uint32_t> out(4u * block * block, 0xDEADBEEF);
    EXPECT_TRUE(PaintKeyedBlocks(picture.data(), 2, {0, 0, 1, 2}, block, out.data(), kKey));
    EXPECT_FALSE(PaintKeyedBlocks(picture.data(), 2, {1, 0, 2, 1}, block, out.data(), kKey));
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
