// Uncompressed rows of every depth, orientation and bit-field mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/bmp_reader.h"
#include "tests/native/bmp_test_files.h"

namespace fenwisp::bmp {
namespace {

using namespace test_files;

// Random indices are packed into a file, decoded, and compared with the same indices looked up in
// the palette. Widths up to 35 end a 1-bit row at every bit position of a byte and also go past 32
// pixels, where a row needs a second 4-byte word.
TEST(BmpRows, IndexedRowsOfEveryWidthAndOrientation) {
  Lcg rng{1};
  for (const int bits : {1, 4, 8}) {
    for (const std::uint32_t header : {12u, 40u}) {
      for (const bool top_down : {false, true}) {
        if (header == 12 && top_down) continue;  // core headers cannot say so
        for (int width = 1; width <= 35; ++width) {
          SCOPED_TRACE("bits " + std::to_string(bits) + ", header " + std::to_string(header) +
                       (top_down ? ", top-down" : ", bottom-up") + ", width " + std::to_string(width));
          // A 12-byte header has no field for the number of colours, so its table must hold all
          // 2^bits entries. The 40-byte header can declare a shorter one: at 8 bits the tables
          // have 256 and 16 entries.
          const std::size_t colours = header == 12 ? (std::size_t{1} << bits) : std::min<std::size_t>(std::size_t{1} << bits, 16);
          const auto palette = TestPalette(std::min<std::size_t>(colours, 16));
          std::vector<std::vector<std::uint32_t>> indices(3, std::vector<std::uint32_t>(width));
          // Indices stay below the palette size, so each one names a real colour and the file must
          // decode.
          for (auto& row : indices)
            for (auto& v : row) v = rng.Next() % palette.size();
          FileFields s;
          s.header_size = header;
          s.width = width;
          // A negative height marks rows stored top first; the decoded height must still come out
          // as 3.
          s.height = top_down ? -3 : 3;
          s.bits = static_cast<std::uint16_t>(bits);
          s.palette = palette;
          // Pads the table to its full length, which matters only at 8 bits, where 16 colours grow
          // to 256. No index reaches the filler, so a filler colour in the result means a wrong
          // lookup.
          if (header == 12) s.palette.resize(colours, 0x123456);
          if (header != 12) s.colours_used = static_cast<std::uint32_t>(palette.size());
          s.pixels = PackRows(bits, width, indices, top_down);
          Image img;
          ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
          ASSERT_EQ(img.width, width);
          ASSERT_EQ(img.height, 3);
          std::vector<std::uint32_t> want;
          // The indices are held top row first, so the expected picture is the same for both
          // orientations; only the packing differs.
          for (std::uint32_t i : Flatten(indices)) want.push_back(palette[i]);
          EXPECT_EQ(Pixels(img), want);
        }
      }
    }
  }
}

// Widths 1 to 35 take the vector loops (16 and 8 pixels at a time on x86)
// and every tail length of the portable loops that finish each row.
TEST(BmpRows, TrueColourRowsOfEveryWidthAndOrientation) {
  Lcg rng{2};
  for (const int bits : {24, 32}) {
    for (const bool top_down : {false, true}) {
      for (int width = 1; width <= 35; ++width) {
        SCOPED_TRACE("bits " + std::to_string(bits) + (top_down ? ", top-down" : ", bottom-up") + ", width " +
                     std::to_string(width));
        std::vector<std::vector<std::uint32_t>> stored(4, std::vector<std::uint32_t>(width));
        std::vector<std::uint32_t> want;
        for (auto& row : stored) {
          for (auto& v : row) {
            // Next gives 24 bits, so the draw shifted left by 8 is the one that reaches the top
            // byte.
            v = rng.Next() ^ (rng.Next() << 8);  // 32-bit files also get a random unused byte
            if (bits == 24) v &= 0xFFFFFF;
          }
        }
        // Decoded pixels are 0xRRGGBB with a zero top byte: a stored 0xAB123456 must come back as
        // 0x123456.
        for (std::uint32_t v : Flatten(stored)) want.push_back(v & 0xFFFFFF);
        FileFields s;
        s.width = width;
        s.height = top_down ? -4 : 4;
        s.bits = static_cast<std::uint16_t>(bits);
        s.pixels = PackRows(bits, width, stored, top_down);
        Image img;
        ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
        EXPECT_EQ(Pixels(img), want);
      }
    }
  }
}

// 16- and 32-bit pixels through bit masks, every 16-bit value for the 16-bit
// cases, each channel scaled exactly to 8 bits.
TEST(BmpRows, BitFieldMasksScaleEachChannelExactly) {
  // The two mask lists differ where the reader must not use all that the file holds: with
  // compression 0 the header's masks are ignored in favour of the defaults, and a fourth, alpha
  // mask has no effect on the pixels. Masks are in the order red, green, blue, and a zero mask
  // makes its channel 0.
  const struct {
    const char* name;
    std::uint16_t bits;
    std::uint32_t compression;
    std::uint32_t header_size;
    std::vector<std::uint32_t> file_masks;  // as stored in the file
    std::vector<std::uint32_t> used_masks;  // what the pixels must be read with
  } cases[] = {
      {"16-bit default 5-5-5", 16, 0, 40, {}, {0x7C00, 0x03E0, 0x001F}},
      {"16-bit 5-5-5 fields", 16, 3, 40, {0x7C00, 0x03E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}},
      {"16-bit 5-6-5", 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F}},
      {"16-bit 4-4-4", 16, 3, 40, {0x0F00, 0x00F0, 0x000F}, {0x0F00, 0x00F0, 0x000F}},
      {"16-bit 1-bit channels", 16, 3, 40, {0x8000, 0x0100, 0x0001}, {0x8000, 0x0100, 0x0001}},
      {"16-bit 16-bit red only", 16, 3, 40, {0xFFFF, 0, 0}, {0xFFFF, 0, 0}},
      {"16-bit 6-5-5 reversed order", 16, 3, 40, {0x001F, 0x07E0, 0xF800}, {0x001F, 0x07E0, 0xF800}},
      {"16-bit masks in a V3 header", 16, 3, 56, {0xF800, 0x07E0, 0x001F, 0}, {0xF800, 0x07E0, 0x001F}},
      {"16-bit alpha fields", 16, 6, 40, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x0F00, 0x00F0, 0x000F}},
      {"16-bit BI_RGB ignores V5 masks", 16, 0, 124, {0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}},
      {"32-bit default", 32, 0, 40, {}, {0xFF0000, 0xFF00, 0xFF}},
      {"32-bit fields default order", 32, 3, 40, {0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0xFF00, 0xFF}},
      {"32-bit fields other byte order", 32, 3, 40, {0xFF, 0xFF000000, 0xFF00}, {0xFF, 0xFF000000, 0xFF00}},
      {"32-bit 10-10-10", 32, 3, 40, {0x3FF00000, 0xFFC00, 0x3FF}, {0x3FF00000, 0xFFC00, 0x3FF}},
      {"32-bit wide and narrow", 32, 3, 40, {0xFFFFF000, 0xF00, 0xFF}, {0xFFFFF000, 0xF00, 0xFF}},
      {"32-bit one 32-bit channel", 32, 3, 40, {0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 0, 0}},
      {"32-bit masks in a V4 header", 32, 3, 108, {0xFF00, 0xFF0000, 0xFF000000, 0xFF}, {0xFF00, 0xFF0000, 0xFF000000}},
      {"32-bit masks in a V5 header", 32, 3, 124, {0x3FF, 0xFFC00, 0x3FF00000, 0}, {0x3FF, 0xFFC00, 0x3FF00000}},
      {"32-bit masks in a V2 header", 32, 3, 52, {0xFF000000, 0xFF0000, 0xFF00}, {0xFF000000, 0xFF0000, 0xFF00}},
      {"32-bit BI_RGB ignores V4 masks", 32, 0, 108, {0xFF, 0xFF00, 0xFF0000}, {0xFF0000, 0xFF00, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lcg rng{3};
    // 16-bit: every value once, 256 x 256 (bottom-up); 32-bit: random words
    // plus the extremes.
    const int width = c.bits == 16 ? 256 : 37;
    const int height = c.bits == 16 ? 256 : 9;
    std::vector<std::vector<std::uint32_t>> stored(height, std::vector<std::uint32_t>(width));
    std::uint32_t n = 0;
    for (auto& row : stored) {
      // For 16 bits, n runs from 0 to 65535 and fills the 256 x 256 picture exactly. For 32 bits,
      // the 24-bit draw is multiplied, wrapping modulo 2^32, so that the top byte varies too.
      for (auto& v : row) v = c.bits == 16 ? n++ : rng.Next() * 2654435761u;
    }
    if (c.bits == 32) {
      // All bits clear must give 0 in each channel and all bits set must give 255 in each channel
      // with a nonzero mask, whatever its width.
      stored[0][0] = 0;
      stored[0][1] = 0xFFFFFFFF;
    }
    FileFields s;
    s.header_size = c.header_size;
    s.width = width;
    s.height = height;
    s.bits = c.bits;
    s.compression = c.compression;
    s.masks = c.file_masks;
    s.pixels = PackRows(c.bits, width, stored, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    std::vector<std::uint32_t> want;
    // ExpectedFromMasks reads three masks through the pointer, so each used_masks list needs at
    // least three entries.
    for (std::uint32_t v : Flatten(stored)) want.push_back(ExpectedFromMasks(v, c.used_masks.data()));
    EXPECT_EQ(Pixels(img), want);
  }
}

// Neither masks nor a compression are set here, so the pixels are read as 5-5-5. 0x7FFF holds 31
// in each channel and must reach 255; merely shifting left by three would stop at 248.
TEST(BmpRows, SixteenBitFiveBitChannelsReachFullWhite) {
  FileFields s;
  s.width = 2;
  s.bits = 16;
  s.pixels = PackRows(16, 2, {{0x7FFF, 0x4210}}, false);
  Image img;
  ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
  EXPECT_EQ(img.pixels[0], 0xFFFFFFu);
  EXPECT_EQ(img.pixels[1], 0x848484u);  // 16 of 31 -> 131.6 -> 132
}

// A mask must be one unbroken run of bits that lies within the pixel, and bit fields are accepted
// only at 16 and 32 bits. Each case breaks one of these rules and must be refused with the image
// left empty.
TEST(BmpRows, UnusableMasksAreRejected) {
  const struct {
    const char* name;
    std::uint16_t bits;
    std::vector<std::uint32_t> masks;
  } cases[] = {
      {"red mask with a gap", 16, {0xF0F0, 0x000F, 0}},
      {"green mask with a gap", 32, {0xFF0000, 0x8001, 0xFF}},
      {"16-bit mask outside the pixel", 16, {0x1F0000, 0x07E0, 0x001F}},
      {"bit fields at 24 bits", 24, {0xFF0000, 0xFF00, 0xFF}},
      {"bit fields at 8 bits", 8, {0xE0, 0x1C, 0x03}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFields s;
    s.width = 4;
    s.bits = c.bits;
    s.compression = 3;
    s.masks = c.masks;
    // An indexed file needs a colour table; supplying one keeps its absence from being the reason
    // for the rejection.
    if (c.bits == 8) s.palette = TestPalette();
    // Sixteen bytes hold a row of four pixels even at 32 bits, the widest case, so a short row is
    // not what gets the file refused.
    s.pixels = Bytes(16, 0);
    Image img;
    EXPECT_EQ(DecodeBytes(Build(s), img), Status::kInvalid);
    ExpectEmpty(img);
  }
}

}  // namespace
}  // namespace fenwisp::bmp
