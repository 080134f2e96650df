// Headers, sizes and colour tables: what is read, what is rejected, and that
// nothing is allocated before the sizes are checked.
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

// The same 3 x 2 picture is written behind seven header sizes and must give the same pixels each
// time, so a field read from the wrong place for one size shows up as a difference. The expected
// colours are worked out once from the palette, top row first.
TEST(BmpHeaders, EveryKnownHeaderSizeIsRead) {
  const auto palette = TestPalette(4);
  const std::vector<std::vector<std::uint32_t>> indices = {{0, 1, 2}, {3, 2, 1}};
  std::vector<std::uint32_t> want;
  for (std::uint32_t i : Flatten(indices)) want.push_back(palette[i]);
  for (const std::uint32_t size : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    SCOPED_TRACE("header of " + std::to_string(size) + " bytes");
    FileFields s;
    s.header_size = size;
    s.width = 3;
    s.height = 2;
    s.bits = 8;
    s.palette = palette;
    // A 12-byte header has no field for the number of colours, so its table is written out to the
    // full 256 entries that 8 bits can index.
    if (size == 12) s.palette.resize(256, 0);
    else s.colours_used = 4;
    // At 8 bits a row of 3 pixels takes 3 bytes and 1 of padding, and the bottom row is stored
    // first: 3, 2, 1, pad, then 0, 1, 2, pad.
    s.pixels = PackRows(8, 3, indices, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    EXPECT_EQ(Pixels(img), want);
  }
}

// A valid 4 x 2 8-bit picture that the cases below break one field at a time.
FileFields SmallPicture() {
  FileFields s;
  s.width = 4;
  s.height = 2;
  s.bits = 8;
  s.palette = TestPalette(4);
  // The number of table entries. Left at 0 it would mean the full 256 for this depth.
  s.colours_used = 4;
  // Four 8-bit pixels fill a row of four bytes exactly, so there is no padding and all 8 pixel
  // bytes are needed. That is why dropping the last one, in a case below, leaves the file short.
  s.pixels = PackRows(8, 4, {{0, 1, 2, 3}, {3, 2, 1, 0}}, false);
  return s;
}

// Each case starts from the sound picture and spoils it. The first table changes fields before the
// file is built, so the builder still derives the offset and file size from what it writes. The
// second patches finished bytes, to reach values the builder does not produce by itself.
TEST(BmpHeaders, BrokenHeadersAreRejected) {
  const struct {
    const char* name;
    void (*change)(FileFields&);
  } field_cases[] = {
      {"header size 0", [](FileFields& s) { s.header_size = 0; }},
      {"header size 16 (short OS/2 2.x)", [](FileFields& s) { s.header_size = 16; }},
      {"header size 39", [](FileFields& s) { s.header_size = 39; }},
      {"header size 41", [](FileFields& s) { s.header_size = 41; }},
      {"header size 66", [](FileFields& s) { s.header_size = 66; }},
      {"header size 128", [](FileFields& s) { s.header_size = 128; }},
      {"planes 0", [](FileFields& s) { s.planes = 0; }},
      {"planes 2", [](FileFields& s) { s.planes = 2; }},
      {"width 0", [](FileFields& s) { s.width = 0; }},
      {"width -4", [](FileFields& s) { s.width = -4; }},
      {"height 0", [](FileFields& s) { s.height = 0; }},
      {"bits 0", [](FileFields& s) { s.bits = 0; }},
      {"bits 2", [](FileFields& s) { s.bits = 2; }},
      {"bits 7", [](FileFields& s) { s.bits = 7; }},
      {"bits 15", [](FileFields& s) { s.bits = 15; }},
      {"bits 48", [](FileFields& s) { s.bits = 48; }},
      {"bits 64", [](FileFields& s) { s.bits = 64; }},
      {"BI_JPEG", [](FileFields& s) { s.compression = 4; }},
      {"BI_PNG", [](FileFields& s) { s.compression = 5; }},
      {"compression 7", [](FileFields& s) { s.compression = 7; }},
      {"BI_CMYK", [](FileFields& s) { s.compression = 11; }},
      {"compression 0xFFFFFFFF", [](FileFields& s) { s.compression = 0xFFFFFFFF; }},
      {"RLE8 at 4 bits", [](FileFields& s) { s.compression = 1; s.bits = 4; }},
      {"RLE4 at 8 bits", [](FileFields& s) { s.compression = 2; }},
      {"RLE8 top-down", [](FileFields& s) { s.compression = 1; s.height = -2; s.pixels = {0, 1}; }},
      {"RLE4 top-down", [](FileFields& s) { s.compression = 2; s.bits = 4; s.height = -2; s.pixels = {0, 1}; }},
      {"OS/2 2.x Huffman", [](FileFields& s) { s.header_size = 64; s.compression = 3; s.bits = 1; s.colours_used = 2; }},
      {"OS/2 2.x RLE24", [](FileFields& s) { s.header_size = 64; s.compression = 4; s.bits = 24; }},
      {"core header at 16 bits", [](FileFields& s) { s.header_size = 12; s.bits = 16; s.palette.clear(); }},
      {"core header at 32 bits", [](FileFields& s) { s.header_size = 12; s.bits = 32; s.palette.clear(); }},
      {"more colours than 8 bits allow", [](FileFields& s) { s.colours_used = 257; }},
      {"more colours than 1 bit allows", [](FileFields& s) { s.colours_used = 3; s.bits = 1; }},
      {"colours used 0xFFFFFFFF", [](FileFields& s) { s.colours_used = 0xFFFFFFFF; }},
      {"no colour table", [](FileFields& s) { s.palette.clear(); }},
      {"pixel offset at the end of the file", [](FileFields& s) { s.pixels.clear(); }},
      {"pixel data one byte short", [](FileFields& s) { s.pixels.pop_back(); }},
  };
  for (const auto& c : field_cases) {
    SCOPED_TRACE(c.name);
    FileFields s = SmallPicture();
    c.change(s);
    Image img;
    img.width = 9;  // must be cleared on failure
    EXPECT_EQ(DecodeBytes(Build(s), img), Status::kInvalid);
    ExpectEmpty(img);
    Info info;
    // ReadInfo must reject the same files as the full decode. One of them only lacks its last
    // pixel byte, so reading the header fields is not enough: the sizes they imply have to be
    // compared with the length of the file.
    const Bytes b = Build(s);
    EXPECT_EQ(ReadInfo(b.data(), b.size(), info), Status::kInvalid);
  }

  // Fields the builder always writes sanely.
  const struct {
    const char* name;
    // These cases address bytes by their place in the file: the pixel offset is at 10, the header
    // size at 14, the width at 18 and the height at 22. The headers take 14 + 40 = 54 bytes, so 53
    // is the last offset that still falls inside them. 0x80000000 is INT_MIN, whose positive
    // counterpart does not fit in 32 signed bits.
    void (*change)(Bytes&);
  } byte_cases[] = {
      {"no BM", [](Bytes& b) { b[0] = 'X'; }},
      {"BA (OS/2 bitmap array)", [](Bytes& b) { b[1] = 'A'; }},
      {"MB", [](Bytes& b) { b[0] = 'M'; b[1] = 'B'; }},
      {"bm", [](Bytes& b) { b[0] = 'b'; b[1] = 'm'; }},
      {"pixel offset past the end", [](Bytes& b) { Set32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }},
      {"pixel offset at the end", [](Bytes& b) { Set32(b, 10, static_cast<std::uint32_t>(b.size())); }},
      {"pixel offset 0xFFFFFFFF", [](Bytes& b) { Set32(b, 10, 0xFFFFFFFF); }},
      {"pixel offset 0", [](Bytes& b) { Set32(b, 10, 0); }},
      {"pixel offset inside the header", [](Bytes& b) { Set32(b, 10, 40); }},
      {"pixel offset just before the end of the header", [](Bytes& b) { Set32(b, 10, 53); }},
      {"header size past the end", [](Bytes& b) { Set32(b, 14, static_cast<std::uint32_t>(b.size())); }},
      {"header size 0xFFFFFFFF", [](Bytes& b) { Set32(b, 14, 0xFFFFFFFF); }},
      {"height INT_MIN", [](Bytes& b) { Set32(b, 22, 0x80000000u); }},
      {"width INT_MIN", [](Bytes& b) { Set32(b, 18, 0x80000000u); }},
  };
  for (const auto& c : byte_cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that one patch does not carry over into the next.
    Bytes b = Build(SmallPicture());
    c.change(b);
    Image img;
    EXPECT_EQ(DecodeBytes(b, img), Status::kInvalid);
    ExpectEmpty(img);
  }
}

// Each patch hits a fixed place in a file with a 40-byte header, and the picture must stay the
// same as from the untouched file. A reader that starts to check or use one of these fields fails
// here.
TEST(BmpHeaders, FieldsTheReaderDoesNotUseAreIgnored) {
  const Bytes good = Build(SmallPicture());
  Image want;
  ASSERT_EQ(DecodeBytes(good, want), Status::kOk);
  const struct {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"file size far too large", 2, 0xFFFFFFF0u},
      {"file size 0", 2, 0},
      {"reserved fields", 6, 0xDEADBEEF},
      {"image size far too large", 34, 0x7FFFFFFF},
      {"odd pixels per metre", 38, 0xFFFFFFFF},
      {"colours important", 50, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    Set32(b, c.at, c.value);
    Image img;
    ASSERT_EQ(DecodeBytes(b, img), Status::kOk);
    EXPECT_EQ(Pixels(img), Pixels(want));
  }
}

// The length decides, not the pointer: zero bytes give kEmpty for a null pointer and for a real
// one, while a single byte is already a broken file, since it cannot hold the headers.
TEST(BmpHeaders, EmptyInputIsAnEmptyPicture) {
  Image img;
  // A stale width, to show that the empty case clears the picture too.
  img.width = 3;
  EXPECT_EQ(Decode(nullptr, 0, img), Status::kEmpty);
  ExpectEmpty(img);
  const std::uint8_t byte = 'B';
  EXPECT_EQ(Decode(&byte, 0, img), Status::kEmpty);
  EXPECT_EQ(Decode(&byte, 1, img), Status::kInvalid);
  Info info;
  EXPECT_EQ(ReadInfo(nullptr, 0, info), Status::kEmpty);
}

// The expected values are width, height, bits, top_down and run_length, in that order. A stored
// height of -3 must come back as 3 with top_down set. Each file is also decoded, so that the two
// functions have to agree on the size.
TEST(BmpHeaders, ReadInfoReportsWhatDecodeReads) {
  const struct {
    const char* name;
    FileFields fields;
    Info want;
  } cases[] = {
      {"8-bit bottom-up", SmallPicture(), {4, 2, 8, false, false}},
      {"24-bit top-down", [] { FileFields s; s.bits = 24; s.width = 2; s.height = -3; s.pixels = Bytes(24); return s; }(),
       {2, 3, 24, true, false}},
      {"RLE4", [] { FileFields s; s.bits = 4; s.compression = 2; s.width = 5; s.height = 7; s.palette = TestPalette(2);
                    // The stream 0, 1 ends the bitmap at once, which is enough for a sound 5 x 7
                    // picture made of background only.
                    s.pixels = {0, 1}; return s; }(),
       {5, 7, 4, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes b = Build(c.fields);
    Info info;
    ASSERT_EQ(ReadInfo(b.data(), b.size(), info), Status::kOk);
    EXPECT_EQ(info.width, c.want.width);
    EXPECT_EQ(info.height, c.want.height);
    EXPECT_EQ(info.bits_per_pixel, c.want.bits_per_pixel);
    EXPECT_EQ(info.top_down, c.want.top_down);
    EXPECT_EQ(info.run_length, c.want.run_length);
    Image img;
    ASSERT_EQ(DecodeBytes(b, img), Status::kOk);
    EXPECT_EQ(img.width, c.want.width);
    EXPECT_EQ(img.height, c.want.height);
  }
}

// ---- sizes ---------------------------------------------------------------------

TEST(BmpSizes, ImpossibleOrTooLargeSizesAreRejectedBeforeAllocating) {
  // The order of the checks matters here. An uncompressed file that is both too large and too
  // short must be called kInvalid, so the missing data has to be noticed before the limit is
  // reported. At 3000000 x 2000000 and 24 bits the pixel data would be 18000000000000 bytes, which
  // 32-bit arithmetic cannot hold.
  const struct {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bits;
    std::uint32_t compression;
    Status want;
  } cases[] = {
      // Over a limit and broken too (the pixel data is missing): broken.
      {"wider than the side limit", kMaxSide + 1, 1, 8, 0, Status::kInvalid},
      {"taller than the side limit", 1, kMaxSide + 1, 8, 0, Status::kInvalid},
      {"top-down, taller than the side limit", 1, -(kMaxSide + 1), 8, 0, Status::kInvalid},
      {"both sides at the limit", kMaxSide, kMaxSide, 1, 0, Status::kInvalid},
      {"one pixel over the pixel limit", 16384, 8193, 1, 0, Status::kInvalid},
      {"3000000 x 2000000", 3000000, 2000000, 24, 0, Status::kInvalid},
      {"INT_MAX wide", INT_MAX, 1, 32, 0, Status::kInvalid},
      {"at the pixel limit but pixel data missing", 16384, 8192, 24, 0, Status::kInvalid},
      {"at the pixel limit, 1 bit, data missing", 16384, 8192, 1, 0, Status::kInvalid},
      {"at the side limit but pixel data missing", kMaxSide, 1, 32, 0, Status::kInvalid},
      // A run-length stream cannot be checked before it is decoded: a sound
      // header over a limit is only too large.
      {"RLE8 over the pixel limit", 16384, 8193, 8, 1, Status::kTooLarge},
      {"RLE4 at the widest and tallest", kMaxSide, kMaxSide, 4, 2, Status::kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFields s;
    s.width = c.width;
    s.height = c.height;
    s.bits = c.bits;
    s.compression = c.compression;
    if (c.bits <= 8) s.palette = TestPalette(2);
    // Far too little data for the uncompressed cases, but a complete stream for the run-length
    // ones, where 0, 1 means end of bitmap.
    s.pixels = {0, 1, 0, 0};
    const Bytes b = Build(s);
    Image img;
    // Reset for each case, because the value is a maximum and would otherwise carry over. The
    // watch is on only around the decode, so that building the file and checking the results stay
    // outside it.
    g_largest_allocation = 0;
    g_watch_allocations = true;
    const Status status = DecodeBytes(b, img);
    g_watch_allocations = false;
    EXPECT_EQ(status, c.want);
    EXPECT_EQ(g_largest_allocation, 0u) << "allocated before rejecting";
    ExpectEmpty(img);
  }
}

// A whole, sound file too large to hold is told apart from a broken one, so
// the user hears that memory, not the file, is the trouble.
TEST(BmpSizes, SoundFilesOverTheLimitsAreTooLargeNotInvalid) {
  // Here the pixel data is complete, so size is the only thing left to object to, and both
  // ReadInfo and the decode must answer kTooLarge.
  const struct {
    const char* name;
    std::int32_t width;
    std::int32_t height;
  } cases[] = {
      {"one pixel over the pixel limit", 16384, 8193},
      {"one wider than the side limit", kMaxSide + 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFields s;
    s.width = c.width;
    s.height = c.height;
    s.bits = 1;
    s.palette = TestPalette(2);
    // One bit per pixel keeps these files small: a row of 16384 pixels takes 2048 bytes, and 8193
    // rows take 16779264.
    const std::size_t stride = (static_cast<std::size_t>(c.width) + 31) / 32 * 4;
    // All zero bits, so each pixel uses index 0, which the two-entry table holds.
    s.pixels.assign(stride * static_cast<std::size_t>(c.height), 0);
    const Bytes b = Build(s);
    Info info;
    EXPECT_EQ(ReadInfo(b.data(), b.size(), info), Status::kTooLarge);
    Image img;
    g_largest_allocation = 0;
    g_watch_allocations = true;
    const Status status = DecodeBytes(b, img);
    g_watch_allocations = false;
    EXPECT_EQ(status, Status::kTooLarge);
    EXPECT_EQ(g_largest_allocation, 0u);
    ExpectEmpty(img);
  }
}

// The limit itself is still allowed. One picture is a single row and the other a single column, so
// each side is tried at its largest without a large number of pixels.
TEST(BmpSizes, PicturesAtTheSideLimitAreRead) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "widest" : "tallest");
    FileFields s;
    s.width = wide ? kMaxSide : 1;
    s.height = wide ? 1 : kMaxSide;
    s.bits = 8;
    s.palette = TestPalette(2);
    std::vector<std::vector<std::uint32_t>> rows(s.height, std::vector<std::uint32_t>(s.width));
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = (x + y) % 2;
    s.pixels = PackRows(8, s.width, rows, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    ASSERT_EQ(img.width, s.width);
    ASSERT_EQ(img.height, s.height);
    EXPECT_EQ(img.pixels[0], s.palette[0]);
    // Both shapes hold kMaxSide pixels, so this is the last pixel of either one. Its x + y is
    // kMaxSide - 1, which gives the index on the right.
    EXPECT_EQ(img.pixels[static_cast<std::size_t>(kMaxSide) - 1], s.palette[(kMaxSide - 1) % 2]);
  }
}

// ---- colour tables --------------------------------------------------------------

TEST(BmpColourTables, IndicesPastTheTableAreRejected) {
  // An index is valid only if its entry is really in the file. A count of 0 stands for the full
  // table of the depth, and a pixel offset that falls inside the table shortens it, whatever the
  // count says.
  const struct {
    const char* name;
    std::uint16_t bits;
    std::size_t table;         // entries written
    std::uint32_t colours_used;
    std::optional<std::uint32_t> offset_cut;  // pixel offset that cuts the table to this many entries
    std::uint32_t index;       // index used by one pixel
    Status want;
  } cases[] = {
      {"8-bit, last entry", 8, 12, 12, {}, 11, Status::kOk},
      {"8-bit, one past", 8, 12, 12, {}, 12, Status::kInvalid},
      {"8-bit, 255 with a full table", 8, 256, 0, {}, 255, Status::kOk},
      {"8-bit, 255 with 255 entries", 8, 255, 255, {}, 255, Status::kInvalid},
      {"4-bit, last entry", 4, 3, 3, {}, 2, Status::kOk},
      {"4-bit, one past", 4, 3, 3, {}, 3, Status::kInvalid},
      {"4-bit, 15 of a full table", 4, 16, 0, {}, 15, Status::kOk},
      {"1-bit, one entry, index 1", 1, 1, 1, {}, 1, Status::kInvalid},
      {"1-bit, two entries, index 1", 1, 2, 0, {}, 1, Status::kOk},
      {"table cut by the pixel offset, inside", 8, 8, 8, 4, 3, Status::kOk},
      {"table cut by the pixel offset, past", 8, 8, 8, 4, 4, Status::kInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int x = 0; x < 11; ++x) {  // the bad pixel at each place in a row
      SCOPED_TRACE("at x = " + std::to_string(x));
      FileFields s;
      s.width = 11;
      s.height = 2;
      s.bits = c.bits;
      s.colours_used = c.colours_used;
      s.palette = TestPalette(16);
      // Cuts the sixteen test colours down to the wanted size, or extends them with one filler
      // colour for the large tables.
      s.palette.resize(c.table, 0x345678);
      std::vector<std::vector<std::uint32_t>> rows(2, std::vector<std::uint32_t>(11, 0));
      // Row 1 is the bottom row, so it is stored first but ends up at 11 + x in the top-down
      // result.
      rows[1][x] = c.index;
      s.pixels = PackRows(c.bits, 11, rows, false);
      // With a cut of 4 the pixels start at 14 + 40 + 16 = 70, although 8 entries would reach to
      // 86. Index 3 is then the last usable one.
      if (c.offset_cut) s.offset = 14 + 40 + 4 * *c.offset_cut;
      Image img;
      ASSERT_EQ(DecodeBytes(Build(s), img), c.want);
      if (c.want == Status::kOk) {
        EXPECT_EQ(img.pixels[11 + x], s.palette[c.index]);
      }
    }
  }
}

// Entries of a 12-byte header are blue, green, red with no fourth byte. Read as four bytes each,
// the second colour would come out wrong, and the first pixel uses it.
TEST(BmpColourTables, CoreHeadersUseThreeByteEntries) {
  FileFields s;
  s.header_size = 12;
  s.width = 2;
  s.bits = 1;
  s.palette = {0x102030, 0xA0B0C0};
  s.pixels = PackRows(1, 2, {{1, 0}}, false);
  Image img;
  ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
  EXPECT_EQ(Pixels(img), (std::vector<std::uint32_t>{0xA0B0C0, 0x102030}));
}

// The 16 entries put 64 bytes between the header and the pixels, so the reader must go by the
// pixel offset instead of starting right after the header.
TEST(BmpColourTables, TrueColourFilesMayCarryATable) {
  for (const std::uint16_t bits : {16, 24, 32}) {
    SCOPED_TRACE("bits " + std::to_string(bits));
    FileFields s;
    s.width = 1;
    s.bits = bits;
    s.colours_used = 300;  // meaningless at these depths, and not checked
    s.palette = TestPalette(16);
    // White at each depth: 0x7FFF has all five bits of each channel set, and the 32-bit word
    // leaves its unused top byte at 0.
    s.pixels = PackRows(bits, 1, {{bits == 16 ? 0x7FFFu : 0xFFFFFFu}}, false);
    Image img;
    ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
    EXPECT_EQ(img.pixels[0], 0xFFFFFFu);
  }
}

}  // namespace
}  // namespace fenwisp::bmp
