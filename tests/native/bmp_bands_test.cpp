// Every prefix of a file, and decoding in bands.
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

// Every prefix of small files of each kind: a prefix decodes only if it holds
// all the picture, and then to the same picture.
TEST(BmpTruncation, EveryPrefixOfSmallFiles) {
  struct Fixture {
    const char* name;
    FileFields fields;
    std::size_t optional_tail;  // bytes at the end a reader may do without
  };
  // Builds a three-row, bottom-up picture of colour indices. The table holds 2^bits colours but
  // stops at 16, the number TestPalette() can tell apart: 2 entries at 1 bit, 16 at both 4 and 8
  // bits.
  auto indexed = [](std::uint16_t bits, int width, std::uint32_t header) {
    FileFields s;
    s.header_size = header;
    s.width = width;
    s.height = 3;
    s.bits = bits;
    s.palette = TestPalette(std::size_t{1} << std::min<int>(bits, 4));
    // A 12-byte core header has no field for a colour count, so its table must have all 2^bits
    // entries, 256 at 8 bits. The added ones are black.
    if (header == 12) s.palette.resize(std::size_t{1} << bits, 0);
    std::vector<std::vector<std::uint32_t>> rows(3, std::vector<std::uint32_t>(width));
    // The second modulo matters only for the 256-entry core table, where it keeps indices among
    // the 16 real colours: x = 5, y = 2 gives 17, then 1.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) rows[y][x] = (x * 3 + y) % s.palette.size() % 16;
    s.pixels = PackRows(bits, width, rows, false);
    return s;
  };
  // Wraps a shared RLE stream in a file. Compression 1 is RLE8 and 2 is RLE4. The table has twelve
  // colours, so 0xB, which the first RLE4 stream uses, is the highest valid index.
  auto rle = [](const RleCase& c, bool four) {
    FileFields s;
    s.width = c.width;
    s.height = c.height;
    s.bits = four ? 4 : 8;
    s.compression = four ? 2 : 1;
    s.palette = TestPalette(12);
    s.pixels = c.stream;
    return s;
  };
  FileFields rgb24;
  rgb24.width = 5;
  // A negative height says the rows are stored top row first, so it must go with `true` in the
  // PackRows call below.
  rgb24.height = -3;
  rgb24.bits = 24;
  rgb24.pixels = PackRows(24, 5, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}, true);
  FileFields v5;
  v5.header_size = 124;
  v5.width = 3;
  v5.height = 2;
  v5.bits = 32;
  v5.compression = 3;
  v5.masks = {0xFF00, 0xFF0000, 0xFF000000, 0xFF};
  v5.pixels = PackRows(32, 3, {{1, 2, 3}, {4, 5, 6}}, false);
  FileFields fields16;
  fields16.width = 3;
  fields16.height = 2;
  fields16.bits = 16;
  fields16.compression = 3;
  fields16.masks = {0xF800, 0x07E0, 0x001F};
  fields16.pixels = PackRows(16, 3, {{1, 2, 3}, {4, 5, 6}}, false);

  // The tail is the padding of the last stored row, which holds no pixels. Nine 1-bit pixels take
  // 2 bytes of a 4-byte row, leaving 2; five 24-bit pixels take 15 of 16, leaving 1. RLE data has
  // none to spare, since the end-of-bitmap code must be there.
  const Fixture fixtures[] = {
      {"1-bit, 9 wide", indexed(1, 9, 40), 2},
      {"4-bit, 5 wide", indexed(4, 5, 40), 1},
      {"8-bit, 5 wide", indexed(8, 5, 40), 3},
      {"8-bit core header", indexed(8, 6, 12), 2},
      {"24-bit top-down", rgb24, 1},
      {"32-bit V5 bit fields", v5, 0},
      {"16-bit 5-6-5 fields", fields16, 2},
      {"RLE8", rle(Rle8Cases()[0], false), 0},
      {"RLE4", rle(Rle4Cases()[0], true), 0},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.name);
    const Bytes b = Build(f.fields);
    Image full;
    ASSERT_EQ(DecodeBytes(b, full), Status::kOk);
    // For the 24-bit file, 54 header bytes and three 16-byte rows make 102 bytes: lengths 1 to 100
    // must be rejected and 101 must decode.
    for (std::size_t len = 0; len < b.size(); ++len) {
      SCOPED_TRACE("first " + std::to_string(len) + " bytes");
      Image img;
      const Status s = DecodePrefix(b, len, img);
      if (len == 0) {
        EXPECT_EQ(s, Status::kEmpty);
      } else if (len < b.size() - f.optional_tail) {
        EXPECT_EQ(s, Status::kInvalid);
        ExpectEmpty(img);
      } else {
        ASSERT_EQ(s, Status::kOk);
        EXPECT_EQ(Pixels(img), Pixels(full));
      }
    }
  }
}


// Puts the bands back together as one top-down picture.
Status Reassemble(const Bytes& file, int band_rows, std::vector<std::uint32_t>& out, int& bands) {
  Info info;
  if (ReadInfo(file.data(), file.size(), info) != Status::kOk) return Status::kInvalid;
  // Copied pixels have their top byte cleared below, so a row that is never handed on keeps 0xDE
  // there and cannot pass for a decoded one.
  out.assign(static_cast<std::size_t>(info.width) * info.height, 0xDEADBEEFu);
  bands = 0;
  std::vector<bool> seen(static_cast<std::size_t>(info.height), false);
  const Status s = DecodeBands(
      file.data(), file.size(), band_rows,
      [&](const void* rows, int top, int count, bool bottom_up) {
        ++bands;
        // `top` is the band's uppermost picture row whichever way the band is stored. In a
        // bottom-up band with top 1 and count 2, picture row 1 is the second row in memory and row
        // 2 the first.
        for (int i = 0; i < count; ++i) {
          const int y = top + i;
          EXPECT_FALSE(seen[static_cast<std::size_t>(y)]) << "row " << y << " handed on twice";
          seen[static_cast<std::size_t>(y)] = true;
          const auto* row = static_cast<const std::uint8_t*>(rows) +
                            static_cast<std::size_t>(bottom_up ? count - 1 - i : i) * info.width * 4;
          auto* dst = out.data() + static_cast<std::size_t>(y) * info.width;
          std::memcpy(dst, row, static_cast<std::size_t>(info.width) * 4);
          for (int x = 0; x < info.width; ++x) dst[x] &= 0xFFFFFFu;  // the fourth byte means nothing
        }
        return true;
      });
  return s;
}

TEST(BmpBands, BandsPutTogetherGiveTheSamePictureAsAWholeDecode) {
  ASSERT_SUITE_PRESENT();
  for (const char* dir : {"g", "b"}) {
    for (const auto& f : BmpFiles(SuiteDir() / dir)) {
      const Bytes file = ReadFile(f);
      Image whole;
      const Status want = Decode(file.data(), file.size(), whole);
      for (const int band_rows : {1, 7, 64, 100000}) {
        SCOPED_TRACE(f.filename().string() + " bands of " + std::to_string(band_rows));
        std::vector<std::uint32_t> pixels;
        int bands = 0;
        // The status has to agree for bad files too. Pixels are compared only after success,
        // because a failed decode may leave the picture empty or partly filled.
        EXPECT_EQ(Reassemble(file, band_rows, pixels, bands), want);
        if (want == Status::kOk) {
          EXPECT_EQ(pixels, Pixels(whole));
        }
      }
    }
  }
}

TEST(BmpBands, BandsComeInFileOrderAndASinkCanStop) {
  // A 3-row bottom-up 24-bit picture in bands of 2: rows 1..2, then row 0.
  const std::vector<std::vector<std::uint32_t>> rows = {{0x010203}, {0x040506}, {0x070809}};
  FileFields f;
  f.bits = 24;
  f.width = 1;
  f.height = 3;
  f.pixels = PackRows(24, 1, rows, false);
  const Bytes file = Build(f);
  std::vector<std::pair<int, int>> seen;
  EXPECT_EQ(DecodeBands(file.data(), file.size(), 2,
                        [&](const void*, int top, int count, bool) {
                          seen.emplace_back(top, count);
                          return true;
                        }),
            Status::kOk);
  // The bottom row is stored first, so the short band is the one at the top of the picture.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {0, 1}}));
  // A sink that stops the decode gives the same status as a broken file, so a caller that needs to
  // tell them apart must remember that it stopped.
  EXPECT_EQ(DecodeBands(file.data(), file.size(), 2,
                        [](const void*, int, int, bool) { return false; }),
            Status::kInvalid);
}


}  // namespace
}  // namespace fenwisp::bmp
