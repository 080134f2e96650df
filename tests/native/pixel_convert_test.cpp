#include "core/pixel_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fenwisp::pixel {
namespace {

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}

TEST(PixelScale, ChannelsOfEveryWidthAtTheirEdges) {
  const struct {
    std::uint32_t value, max, want;
  } cases[] = {
      {0, 0, 0},                        // a zero mask: a channel of no bits
      {0, 1, 0},           {1, 1, 255},
      {1, 3, 85},          {2, 3, 170},
      {15, 31, 123},       {16, 31, 132},  {31, 31, 255},  // 5 bits, 5-5-5 and 5-6-5
      {32, 63, 130},       {63, 63, 255},
      {127, 255, 127},     {255, 255, 255},
      {512, 1023, 128},
      {0xFFFFFF, 0xFFFFFF, 255},        // the largest product still in 32 bits
      {0x800000, 0xFFFFFF, 128},
      {0x1FFFFFF, 0x1FFFFFF, 255},      // past it, in 64 bits
      {0x1000000, 0x1FFFFFF, 128},
      {0x7FFFFFFF, 0xFFFFFFFF, 127},    {0x80000000, 0xFFFFFFFF, 128},
      {0xFFFFFFFF, 0xFFFFFFFF, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.value) + " of " + Hex(c.max));
    EXPECT_EQ(ScaleToByte(c.value, c.max), c.want);
  }
}

// Every value of every channel of 1 to 16 bits is the nearest byte, a half
// rounded up, as computed in floating point.
TEST(PixelScale, EveryValueUpTo16BitsIsTheNearestByte) {
  for (int bits = 1; bits <= 16; ++bits) {
    const std::uint32_t max = (std::uint32_t{1} << bits) - 1;
    for (std::uint32_t v = 0; v <= max; ++v) {
      const auto want = static_cast<std::uint32_t>(std::floor(static_cast<double>(v) * 255.0 / max + 0.5));
      if (ScaleToByte(v, max) != want) {
        ADD_FAILURE() << v << " of " << bits << " bits gives " << ScaleToByte(v, max) << ", not " << want;
        return;
      }
    }
  }
}

TEST(PixelMask, OneRunOfOnes) {
  const struct {
    std::uint32_t mask;
    bool one_run;
  } cases[] = {
      {0, false},          {1, true},           {0x7C00, true},      {0x00FF0000, true},
      {0x80000000, true},  {0xFFFFFFFF, true},  {0x80000001, false}, {0x0F0F, false},
      {0xFF00FF00, false}, {0x00000101, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.mask));
    EXPECT_EQ(IsOneRun(c.mask), c.one_run);
  }
}

TEST(PixelMask, ChannelOfAMask) {
  const struct {
    std::uint32_t mask;
    int shift, bits;
    std::uint32_t max;
    std::uint32_t pixel, byte;
  } cases[] = {
      {0, 0, 0, 0, 0xFFFFFFFF, 0},
      {0x7C00, 10, 5, 31, 0x7C00, 255},      // 5-5-5 red
      {0x7C00, 10, 5, 31, 0xC000 | 0x03FF, 132},  // 16 in it, the bit above and the others ignored
      {0x07E0, 5, 6, 63, 0x0400, 130},       // 5-6-5 green, 32
      {0x001F, 0, 5, 31, 0x0010, 132},
      {0xFF000000, 24, 8, 255, 0x80FFFFFF, 128},
      {0x3FF00000, 20, 10, 1023, 0x20000000, 128},  // 10-10-10 red
      {0xFFFFFFFF, 0, 32, 0xFFFFFFFF, 0x80000000, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.mask) + " " + Hex(c.pixel));
    const MaskChannel channel(c.mask);
    EXPECT_EQ(channel.shift, c.shift);
    EXPECT_EQ(channel.bits, c.bits);
    EXPECT_EQ(channel.max, c.max);
    EXPECT_EQ(channel.Byte(c.pixel), c.byte);
  }
}

TEST(PixelAlpha, PremultipliedToStraight) {
  const struct {
    std::uint32_t premultiplied, straight;
  } cases[] = {
      {0x00000000, 0x00000000},
      {0x00FFFFFF, 0x00000000},  // wholly transparent: no colour kept
      {0xFF123456, 0xFF123456},  // opaque: as it is
      {0x80404040, 0x80808080},
      {0x40102030, 0x404080BF},  // each colour rounded on its own
      {0x7F3F0000, 0x7F7E0000},
      {0x01010101, 0x01FFFFFF},
      {0x10FF0000, 0x10FF0000},  // a colour above its alpha: 255
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.premultiplied));
    EXPECT_EQ(Hex(Unpremultiplied(c.premultiplied)), Hex(c.straight));
  }
}

// Premultiplying a straight colour again, rounded, gives back every
// premultiplied colour a pixel can have: nothing is lost on the way out.
TEST(PixelAlpha, StraightColoursPremultiplyBackExactly) {
  for (std::uint32_t a = 1; a < 255; ++a) {
    for (std::uint32_t c = 0; c <= a; ++c) {
      const std::uint32_t straight = Unpremultiplied(a << 24 | c) & 0xFF;
      if ((straight * a + 127) / 255 != c) {
        ADD_FAILURE() << "colour " << c << " at alpha " << a << " becomes " << straight;
        return;
      }
    }
  }
}

TEST(PixelAlpha, UnpremultiplyTellsWhetherAnyPixelIsTransparent) {
  std::vector<std::uint32_t> opaque = {0xFF000000, 0xFFFFFFFF, 0xFF808080};
  const std::vector<std::uint32_t> before = opaque;
  EXPECT_FALSE(Unpremultiply(opaque.data(), opaque.size()));
  EXPECT_EQ(opaque, before);
  std::vector<std::uint32_t> mixed = {0xFF123456, 0x80404040, 0x00FFFFFF};
  EXPECT_TRUE(Unpremultiply(mixed.data(), mixed.size()));
  EXPECT_EQ(mixed, (std::vector<std::uint32_t>{0xFF123456, 0x80808080, 0x00000000}));
}

TEST(PixelAlpha, OverWhite) {
  const struct {
    std::uint32_t colour, alpha, want;
  } cases[] = {
      {0, 0, 255},   {123, 0, 255},  // see-through: white
      {0, 255, 0},   {200, 255, 200},
      {0, 128, 127}, {255, 128, 255}, {100, 51, 224},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.colour) + " at " + std::to_string(c.alpha));
    EXPECT_EQ(OverWhite(c.colour, c.alpha), c.want);
  }
  // A row's pixels come out as B, G, R, packed.
  const std::uint32_t row[] = {0x80FF0000, 0xFF102030, 0x00123456};
  std::uint8_t out[9] = {};
  RowOverWhite(row, out, 3);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 9), (std::vector<std::uint8_t>{127, 127, 255, 0x30, 0x20, 0x10, 255, 255, 255}));
}

}  // namespace
}  // namespace fenwisp::pixel
