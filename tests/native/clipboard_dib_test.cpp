/*
 * Packed DIBs are built byte by byte from a short description, decoded, and compared with the
 * pixel formula they were built from. A sink gathers the decoded bands and checks that they arrive
 * in order, so the tests can look at a whole top-down picture. Broken input is made by damaging a
 * good DIB in one place. The 24-bit shortcut that reads stored rows directly is held to the same
 * pixels as the decoder, and the decoder is held to the BMP reader's results on a suite of files.
 */
#include "core/clipboard_dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/native/bmp_test_files.h"

namespace fenwisp::clip {
namespace {

// A packed DIB as a program puts it on the clipboard.
struct DibShape {
  // The size also decides where the masks go: from 52 bytes up the header has room for the colour
  // masks, and from 56 for the alpha mask.
  int header = 40;        // 12, 40, 56, 108 or 124
  int bits = 24;          // 8 (grey palette), 24 or 32
  // 0 is BI_RGB, 3 is BI_BITFIELDS and 6 is BI_ALPHABITFIELDS. MakeDib writes the value as given
  // and does not check it against bits or the masks.
  std::uint32_t compression = 0;
  int width = 3;
  int height = 2;
  bool top_down = false;
  std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};  // red, green, blue, alpha
  bool masks_after = false;    // the colour masks after the header (again, for a later header)
  bool alpha_after = false;    // BI_ALPHABITFIELDS: the alpha mask after them too
};

// Little-endian, as DIB fields are. The buffer must already reach at + 1, and the upper half of v
// is dropped.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Append32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  Put32(b, b.size() - 4, v);
}

// The pixel at (x, y) of the test picture, 0xAARRGGBB, the fourth byte
// written as the DIB's 32-bit pixels hold it.
std::uint32_t Pixel(int x, int y) {
  // Red follows x, green follows y and the fourth byte follows x + y, so a swapped row, column or
  // channel shows up. Pixel(2, 1) is 0xC050B033, and Pixel(0, 0) has a fourth byte of zero.
  return static_cast<std::uint32_t>(0x40 * (x + y) & 0xFF) << 24 | static_cast<std::uint32_t>((0x10 + 0x20 * x) & 0xFF) << 16 |
         static_cast<std::uint32_t>((0x80 + 0x30 * y) & 0xFF) << 8 | static_cast<std::uint32_t>(0x11 * (x + 1) & 0xFF);
}
// This is an index into the palette, not a colour; MakeDib stores it for 8-bit pictures and does
// not use the pixel function's value there.
std::uint8_t Grey(int x, int y) { return static_cast<std::uint8_t>(x * 3 + y); }

// The parts are appended in the order a packed DIB has them: header, masks, palette, rows. Nothing
// in the data says where the pixels start, so a reader has to work that out from the header. The
// pixel source is a plain function pointer, so a lambda passed here cannot capture.
std::vector<std::uint8_t> MakeDib(const DibShape& s, std::uint32_t (*pixel)(int, int) = &Pixel) {
  std::vector<std::uint8_t> b(static_cast<std::size_t>(s.header), 0);
  Put32(b, 0, static_cast<std::uint32_t>(s.header));
  // The 12-byte core header has 16-bit sizes and no compression field, and top_down has no effect
  // on its height.
  if (s.header == 12) {
    Put16(b, 4, static_cast<std::uint32_t>(s.width));
    Put16(b, 6, static_cast<std::uint32_t>(s.height));
    Put16(b, 8, 1);
    Put16(b, 10, static_cast<std::uint32_t>(s.bits));
  } else {
    Put32(b, 4, static_cast<std::uint32_t>(s.width));
    // A negative height marks rows stored top to bottom. The cast keeps its two's complement bits:
    // -2 is written as 0xFFFFFFFE.
    Put32(b, 8, static_cast<std::uint32_t>(s.top_down ? -s.height : s.height));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<std::uint32_t>(s.bits));
    Put32(b, 16, s.compression);
    if (s.header >= 52) {
      for (int i = 0; i < 3; ++i) Put32(b, 40 + 4 * i, s.masks[i]);
    }
    if (s.header >= 56) Put32(b, 52, s.masks[3]);
  }
  if (s.masks_after) {
    for (int i = 0; i < 3; ++i) Append32(b, s.masks[i]);
    if (s.alpha_after) Append32(b, s.masks[3]);
  }
  // The palette runs backwards, index i giving the grey 255 - i, so a decoder that took the index
  // for the colour would fail. Entries have four bytes, or three after a core header.
  if (s.bits == 8) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      for (int k = 0; k < (s.header == 12 ? 3 : 4); ++k) b.push_back(k < 3 ? static_cast<std::uint8_t>(255 - i) : 0);
    }
  }
  // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits; (120 + 31) /
  // 32 is 4 words, so 16 bytes, the last one padding.
  const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bits + 31) / 32 * 4;
  for (int r = 0; r < s.height; ++r) {
    // r counts rows as stored and y as seen. Bottom-up, the first stored row is the picture's
    // last.
    const int y = s.top_down ? r : s.height - 1 - r;
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t p = pixel(x, y);
      if (s.bits == 8) {
        row[x] = Grey(x, y);
      } else if (s.bits == 24) {
        row[3 * x] = static_cast<std::uint8_t>(p);
        row[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(p >> 16);
      } else {
        row[4 * x] = static_cast<std::uint8_t>(p);
        row[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
        row[4 * x + 2] = static_cast<std::uint8_t>(p >> 16);
        // The fourth byte is written whether or not a mask claims it, so a decoder that wrongly
        // took it for alpha is caught.
        row[4 * x + 3] = static_cast<std::uint8_t>(p >> 24);
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

struct Decoded {
  bmp::Status status = bmp::Status::kInvalid;
  DibPicture picture;
  std::vector<std::uint32_t> pixels;  // top-down
  std::vector<int> band_tops;
};

// Runs the decoder and joins its bands into one picture. Bands must follow each other without gap
// or overlap and hold at most band_rows rows.
Decoded Decode(const std::vector<std::uint8_t>& dib, int band_rows = 1) {
  Decoded d;
  int next = 0;
  d.status = DecodePackedDib(dib.data(), dib.size(), band_rows, d.picture,
                             [&](const std::uint32_t* rows, int top, int count) {
                               EXPECT_EQ(top, next);  // in order, top to bottom
                               EXPECT_LE(count, band_rows);
                               next = top + count;
                               d.band_tops.push_back(top);
                               // The width is read from the picture while decoding still runs, so
                               // DecodePackedDib must have filled it in before the first band
                               // arrives.
                               d.pixels.insert(d.pixels.end(), rows, rows + static_cast<std::size_t>(count) * d.picture.width);
                               return true;
                             });
  return d;
}

// Most shapes are copies of another with one or two fields changed, so a change to v5_alpha
// carries over to the shapes made from it.
TEST(ClipboardDib, EachKindDecodesTopDownWithAlphaKeptOnlyWhereItIsReal) {
  DibShape v5_alpha;
  v5_alpha.header = 124;
  v5_alpha.bits = 32;
  v5_alpha.compression = 3;
  v5_alpha.masks[3] = 0xFF000000;
  DibShape v5_alpha_rgb = v5_alpha;
  v5_alpha_rgb.compression = 0;
  DibShape v5_masks_twice = v5_alpha;
  v5_masks_twice.masks_after = true;
  DibShape v5_top_down = v5_alpha;
  v5_top_down.top_down = true;
  DibShape v5_no_alpha_mask = v5_alpha;
  v5_no_alpha_mask.masks[3] = 0;
  DibShape v5_overlapping_alpha = v5_alpha;
  // This mask shares its bits with green and blue. It is not taken as alpha, and the picture comes
  // out opaque.
  v5_overlapping_alpha.masks[3] = 0x0000FFFF;
  DibShape v3_alpha = v5_alpha;
  v3_alpha.header = 56;
  DibShape info32;
  info32.bits = 32;
  DibShape info32_fields = info32;
  info32_fields.compression = 3;
  // A 40-byte header has no room for masks, so with bit fields they have to follow it.
  info32_fields.masks_after = true;
  DibShape info32_alpha_fields = info32_fields;
  info32_alpha_fields.compression = 6;
  info32_alpha_fields.alpha_after = true;
  info32_alpha_fields.masks[3] = 0xFF000000;
  DibShape info24_top_down;
  info24_top_down.top_down = true;
  DibShape wide24;
  wide24.width = 5;  // rows padded to four bytes
  wide24.height = 7;

  const struct {
    const char* name;
    DibShape shape;
    bool alpha;
  } cases[] = {
      {"BITMAPINFOHEADER, 24 bits, bottom-up", DibShape{}, false},
      {"BITMAPINFOHEADER, 24 bits, top-down", info24_top_down, false},
      {"BITMAPINFOHEADER, 24 bits, padded rows", wide24, false},
      {"BITMAPINFOHEADER, 32 bits: the fourth byte is no alpha", info32, false},
      {"BITMAPINFOHEADER, bit fields after it", info32_fields, false},
      {"BITMAPINFOHEADER, alpha bit fields after it", info32_alpha_fields, true},
      {"BITMAPV5HEADER, bit fields with alpha", v5_alpha, true},
      {"BITMAPV5HEADER, BI_RGB with an alpha mask", v5_alpha_rgb, true},
      {"BITMAPV5HEADER, its masks again after it", v5_masks_twice, true},
      {"BITMAPV5HEADER, top-down", v5_top_down, true},
      {"BITMAPV5HEADER, no alpha mask", v5_no_alpha_mask, false},
      {"BITMAPV5HEADER, an alpha mask over the colours", v5_overlapping_alpha, false},
      {"BITMAPV3INFOHEADER, alpha mask", v3_alpha, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bands of two rows leave the picture of seven rows with a last band of one.
    const Decoded d = Decode(MakeDib(c.shape), 2);
    ASSERT_EQ(d.status, bmp::Status::kOk);
    EXPECT_EQ(d.picture.width, c.shape.width);
    EXPECT_EQ(d.picture.height, c.shape.height);
    EXPECT_EQ(d.picture.alpha, c.alpha);
    ASSERT_EQ(d.pixels.size(), static_cast<std::size_t>(c.shape.width * c.shape.height));
    for (int y = 0; y < c.shape.height; ++y) {
      for (int x = 0; x < c.shape.width; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        // The colours must match in each case; the top byte is the stored one where alpha is real
        // and 0xFF elsewhere.
        const std::uint32_t want = (Pixel(x, y) & 0x00FFFFFF) | (c.alpha ? Pixel(x, y) & 0xFF000000 : 0xFF000000);
        EXPECT_EQ(d.pixels[static_cast<std::size_t>(y) * c.shape.width + x], want);
      }
    }
  }
}

// The header declares an alpha mask here, yet alpha of zero throughout would make the picture
// invisible, so it counts as none.
TEST(ClipboardDib, AlphaAllZeroIsAnOpaquePicture) {
  DibShape shape;
  shape.header = 124;
  shape.bits = 32;
  shape.compression = 3;
  shape.masks[3] = 0xFF000000;
  const Decoded d = Decode(MakeDib(shape, [](int x, int y) { return Pixel(x, y) & 0x00FFFFFFu; }));
  ASSERT_EQ(d.status, bmp::Status::kOk);
  EXPECT_FALSE(d.picture.alpha);
  for (const std::uint32_t p : d.pixels) EXPECT_EQ(p >> 24, 0xFFu);
  // One pixel's alpha that is not zero, the last one read, makes it real.
  const Decoded one = Decode(MakeDib(shape, [](int x, int y) {
    // The rows are stored bottom-up, so pixel (2, 0) lies at the very end of the data although it
    // belongs to the first band handed out. The decoder must know about it before that band, or
    // pixel 0 would have come out opaque.
    return (Pixel(x, y) & 0x00FFFFFFu) | (x == 2 && y == 0 ? 0x01000000u : 0u);
  }));
  EXPECT_TRUE(one.picture.alpha);
  EXPECT_EQ(one.pixels[2] >> 24, 0x01u);
  EXPECT_EQ(one.pixels[0] >> 24, 0u);
}

// Each colour has ten bits here and alpha the top two. The pixel function puts x in those two
// bits, and they scale by 255 / 3: 1 gives 85 and 2 gives 170.
TEST(ClipboardDib, AnAlphaMaskOfOtherThanEightBitsIsScaled) {
  DibShape shape;
  shape.header = 124;
  shape.bits = 32;
  shape.compression = 3;
  shape.masks[0] = 0x3FF00000;
  shape.masks[1] = 0x000FFC00;
  shape.masks[2] = 0x000003FF;
  shape.masks[3] = 0xC0000000;  // two bits: 0, 85, 170, 255
  const Decoded d = Decode(MakeDib(shape, [](int x, int) { return static_cast<std::uint32_t>(x) << 30; }));
  ASSERT_EQ(d.status, bmp::Status::kOk);
  EXPECT_TRUE(d.picture.alpha);
  EXPECT_EQ(d.pixels[0] >> 24, 0u);
  EXPECT_EQ(d.pixels[1] >> 24, 85u);
  EXPECT_EQ(d.pixels[2] >> 24, 170u);
}

TEST(ClipboardDib, PalettePicturesAndBandsOfAnySize) {
  DibShape shape;
  shape.bits = 8;
  shape.width = 4;
  shape.height = 5;
  for (const int band_rows : {1, 2, 5, 64}) {
    SCOPED_TRACE(band_rows);
    const Decoded d = Decode(MakeDib(shape), band_rows);
    ASSERT_EQ(d.status, bmp::Status::kOk);
    EXPECT_FALSE(d.picture.alpha);
    // The band count is the height divided by band_rows, rounded up: five rows in twos make three
    // bands, and 64 makes one short band.
    EXPECT_EQ(d.band_tops.size(), static_cast<std::size_t>((5 + band_rows - 1) / band_rows));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Undoes the reversed palette: Grey(1, 2) is 5, so the pixel is 250 in each channel,
        // 0xFFFAFAFA.
        const std::uint32_t v = 255u - Grey(x, y);
        EXPECT_EQ(d.pixels[static_cast<std::size_t>(y) * 4 + x], 0xFF000000u | v << 16 | v << 8 | v);
      }
    }
  }
}

// The sink must not run for any of these, so a caller never gets rows of a picture that is then
// refused.
TEST(ClipboardDib, DataThatIsNoDibIsRefusedAndALargeOneIsTooLarge) {
  const std::vector<std::uint8_t> good = MakeDib(DibShape{});
  std::vector<std::uint8_t> odd_header = good;
  odd_header[0] = 41;
  // The last row has nine bytes of pixels and three of padding. Taking five bytes cuts into the
  // pixels; missing padding alone would be accepted.
  std::vector<std::uint8_t> short_pixels(good.begin(), good.end() - 5);
  std::vector<std::uint8_t> header_only(good.begin(), good.begin() + 40);
  std::vector<std::uint8_t> too_many_colours = MakeDib([] {
    DibShape s;
    s.bits = 8;
    return s;
  }());
  // Offset 32 is the header's count of colours used, here one more than the 256 that 8 bits can
  // index.
  Put32(too_many_colours, 32, 257);
  std::vector<std::uint8_t> core_header = MakeDib([] {
    DibShape s;
    s.header = 12;
    return s;
  }());
  std::vector<std::uint8_t> huge_header = good;
  // So near the top of 32 bits that adding an offset to it in that width would wrap to a small
  // number.
  Put32(huge_header, 0, 0xFFFFFFF0u);
  std::vector<std::uint8_t> no_planes = good;
  Put16(no_planes, 12, 0);
  DibShape wide;
  wide.bits = 24;
  // The row is really there in full, so the width alone is the reason for the refusal, and the
  // status is kTooLarge instead of kInvalid.
  wide.width = 70000;
  wide.height = 1;
  const std::vector<std::uint8_t> too_wide = MakeDib(wide);

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bmp::Status want;
  } cases[] = {
      {"nothing", {}, bmp::Status::kInvalid},
      {"three bytes", {40, 0, 0}, bmp::Status::kInvalid},
      {"a header of no known size", odd_header, bmp::Status::kInvalid},
      {"pixels cut short", short_pixels, bmp::Status::kInvalid},
      {"the header alone", header_only, bmp::Status::kInvalid},
      {"more colours than 8 bits hold", too_many_colours, bmp::Status::kInvalid},
      {"an OS/2 core header, which the clipboard never holds", core_header, bmp::Status::kInvalid},
      {"a header larger than the data", huge_header, bmp::Status::kInvalid},
      {"no planes", no_planes, bmp::Status::kInvalid},
      {"wider than the picture limits", too_wide, bmp::Status::kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool called = false;
    DibPicture picture;
    EXPECT_EQ(DecodePackedDib(c.bytes.data(), c.bytes.size(), 16, picture,
                              [&](const std::uint32_t*, int, int) { return called = true; }),
              c.want);
    EXPECT_FALSE(called);
  }
}

TEST(ClipboardDib, TheLastStoredRowMayLackItsPadding) {
  DibShape shape;
  shape.width = 5;  // 15 bytes of pixels, one of padding
  shape.height = 3;
  for (const bool top_down : {false, true}) {
    SCOPED_TRACE(top_down);
    // The short row is the picture's bottom one when stored top-down and its top one when stored
    // bottom-up, so both ends are tried.
    shape.top_down = top_down;
    std::vector<std::uint8_t> dib = MakeDib(shape);
    dib.pop_back();
    const Decoded d = Decode(dib, 2);
    ASSERT_EQ(d.status, bmp::Status::kOk);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(d.pixels[static_cast<std::size_t>(y) * 5 + x], Pixel(x, y) | 0xFF000000u);
      }
    }
  }
}

// Six rows in bands of two would take three calls. The sink refuses the second, so the third must
// not come, and the status is kInvalid although the data is sound.
TEST(ClipboardDib, ASinkThatStopsEndsTheDecoding) {
  DibShape shape;
  shape.height = 6;
  const std::vector<std::uint8_t> dib = MakeDib(shape);
  DibPicture picture;
  int calls = 0;
  EXPECT_EQ(DecodePackedDib(dib.data(), dib.size(), 2, picture, [&](const std::uint32_t*, int, int) {
              return ++calls < 2;
            }),
            bmp::Status::kInvalid);
  EXPECT_EQ(calls, 2);
}

// What FindStoredRgbRows gives back, read as a paste reads it: every row
// widened, top to bottom.
std::vector<std::uint32_t> StoredPixels(const StoredRgbRows& stored) {
  // Row is asked for picture rows, counted from the top whichever way they are stored, so the
  // result can be compared directly with the decoder's pixels.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stored.width) * stored.height);
  for (int y = 0; y < stored.height; ++y) {
    WidenRgbRow(stored.Row(y), pixels.data() + static_cast<std::size_t>(y) * stored.width, stored.width);
  }
  return pixels;
}

// The stored rows are taken exactly where DecodePackedDib reads a 24-bit
// DIB, and give its pixels; every other DIB, sound or not, is left to it.
TEST(ClipboardDib, Only24BitDibsTheDecoderReadsAreTakenFromTheirStoredRows) {
  const auto shape = [](int header, int bits, int width, int height, bool top_down) {
    DibShape s;
    s.header = header;
    s.bits = bits;
    s.width = width;
    s.height = height;
    s.top_down = top_down;
    if (bits == 32) s.compression = 3;
    return s;
  };
  std::vector<std::uint8_t> unpadded = MakeDib(shape(40, 24, 5, 3, false));
  unpadded.pop_back();
  std::vector<std::uint8_t> short_pixels = MakeDib(shape(40, 24, 5, 3, true));
  // A row of five pixels has one byte of padding, so removing two also takes a byte of the last
  // pixel.
  short_pixels.resize(short_pixels.size() - 2);
  std::vector<std::uint8_t> bit_fields = MakeDib(shape(40, 24, 4, 2, false));
  Put32(bit_fields, 16, 3);
  std::vector<std::uint8_t> rle = MakeDib(shape(40, 24, 4, 2, false));
  Put32(rle, 16, 1);
  std::vector<std::uint8_t> no_planes = MakeDib(shape(40, 24, 3, 2, false));
  Put16(no_planes, 12, 0);
  std::vector<std::uint8_t> with_palette = MakeDib(shape(40, 24, 3, 2, true));
  Put32(with_palette, 32, 2);  // two entries for displays of fewer colours
  // The eight bytes are the two palette entries, which move the pixels from offset 40 to 48.
  // Taking the pixels from right after the header would read 0x7F bytes as colours.
  with_palette.insert(with_palette.begin() + 40, 8, 0x7F);

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool taken;
  } cases[] = {
      {"bottom-up, an odd width", MakeDib(shape(40, 24, 7, 5, false)), true},
      {"top-down, an odd width", MakeDib(shape(40, 24, 7, 5, true)), true},
      {"a version 5 header", MakeDib(shape(124, 24, 6, 3, false)), true},
      {"a version 4 header, top-down", MakeDib(shape(108, 24, 1, 4, true)), true},
      {"a palette before the pixels", with_palette, true},
      {"the last stored row without its padding", unpadded, true},
      {"pixels cut short", short_pixels, false},
      {"bit fields, no coding of 24 bits", bit_fields, false},
      {"run-length coding", rle, false},
      {"no planes", no_planes, false},
      {"too wide", MakeDib(shape(40, 24, 70000, 1, false)), false},
      {"32 bits", MakeDib(shape(40, 32, 3, 2, false)), false},
      {"8 bits", MakeDib(shape(40, 8, 3, 2, false)), false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoredRgbRows stored;
    ASSERT_EQ(FindStoredRgbRows(c.bytes.data(), c.bytes.size(), stored), c.taken);
    if (!c.taken) continue;
    const Decoded want = Decode(c.bytes, 3);
    ASSERT_EQ(want.status, bmp::Status::kOk);
    EXPECT_EQ(stored.width, want.picture.width);
    EXPECT_EQ(stored.height, want.picture.height);
    EXPECT_FALSE(want.picture.alpha);
    // The comparison includes the top byte, so widening a row has to set it to 0xFF as the decoder
    // does for an opaque picture.
    EXPECT_EQ(StoredPixels(stored), want.pixels);
  }
}

// Every file of the BMP suite whose pixels follow its colour table, as a
// packed DIB has them, decodes as the BMP reader decodes the file: the same
// status, and the same colours, whatever the band's height (the DIB is read
// a band of its stored rows at a time, bottom-up ones from the end).
TEST(ClipboardDib, TheBmpSuiteDecodesAsTheReaderDecodesItsFiles) {
  ASSERT_SUITE_PRESENT();
  namespace files = bmp::test_files;
  int compared = 0;
  for (const char* folder : {"g", "b"}) {
    for (const files::fs::path& path : files::BmpFiles(files::SuiteDir() / folder)) {
      SCOPED_TRACE(path.string());
      const files::Bytes file = files::ReadFile(path);
      // A BMP file starts with a 14-byte file header, and the DIB is what follows. The check also
      // covers the reads of bytes 10 to 13 below.
      if (file.size() <= 14) continue;
      const std::vector<std::uint8_t> dib(file.begin() + 14, file.end());
      DibLayout layout;
      // The file header's little-endian offset of the pixels. The last byte is widened first,
      // because 0x80 or more shifted by 24 does not fit a signed int.
      const std::uint32_t offset = file[10] | file[11] << 8 | file[12] << 16 | std::uint32_t{file[13]} << 24;
      // A packed DIB has no such offset, so files with a gap or other data before their pixels
      // cannot be compared and are passed over.
      if (!ReadDibLayout(dib.data(), dib.size(), layout) || 14 + layout.pixel_offset != offset) continue;
      bmp::Image image;
      const bmp::Status want = bmp::Decode(file.data(), file.size(), image);
      for (const int band_rows : {1, 7}) {
        SCOPED_TRACE(band_rows);
        const Decoded got = Decode(dib, band_rows);
        // Refusals are compared too: where the reader rejects the file, the decoder must give the
        // same status.
        ASSERT_EQ(got.status, want);
        if (want != bmp::Status::kOk) continue;
        ASSERT_EQ(got.picture.width, image.width);
        ASSERT_EQ(got.picture.height, image.height);
        ASSERT_EQ(got.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
        for (std::size_t i = 0; i < got.pixels.size(); ++i) {
          // The top byte is left out, since this test compares colours and not alpha.
          ASSERT_EQ(got.pixels[i] & 0xFFFFFFu, image.pixels[i] & 0xFFFFFFu) << i;
        }
      }
      ++compared;
    }
  }
  // Files can be passed over above, so without this count the test could succeed having compared
  // none. It counts files, not bands.
  EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace fenwisp::clip
