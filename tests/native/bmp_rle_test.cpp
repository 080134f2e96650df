// RLE8 and RLE4 streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/bmp_reader.h"
#include "tests/native/bmp_test_files.h"

namespace fenwisp::bmp {
namespace {

using namespace test_files;

// An empty want list means the stream must be rejected and the image left empty. Otherwise the
// decoded picture must equal the rows in want, each hex digit looked up in the palette.
void CheckRle(const RleCase& c, bool four, std::size_t palette_size) {
  SCOPED_TRACE(c.name);
  const auto palette = TestPalette(palette_size);
  FileFields s;
  s.width = c.width;
  s.height = c.height;
  s.bits = four ? 4 : 8;
  s.compression = four ? 2 : 1;
  s.palette = palette;
  s.colours_used = static_cast<std::uint32_t>(palette_size);
  s.pixels = c.stream;
  Image img;
  const Status status = DecodeBytes(Build(s), img);
  if (c.want.empty()) {
    EXPECT_EQ(status, Status::kInvalid);
    ExpectEmpty(img);
    return;
  }
  ASSERT_EQ(status, Status::kOk);
  std::vector<std::uint32_t> want;
  for (const char* row : c.want) {
    ASSERT_EQ(std::strlen(row), static_cast<std::size_t>(c.width));
    // Digits are parsed in base 16, so 'a' expects palette[10]; a digit must stay below
    // palette_size.
    for (const char* p = row; *p; ++p) want.push_back(palette[std::stoul(std::string(1, *p), nullptr, 16)]);
  }
  EXPECT_EQ(Pixels(img), want);
}

TEST(BmpRle, Rle8) {
  // Twelve colours make 0 to b the legal indices, so the cases that use 12 or 13 run past the
  // table.
  for (const auto& c : Rle8Cases()) CheckRle(c, false, 12);
}

TEST(BmpRle, Rle4) {
  for (const auto& c : Rle4Cases()) CheckRle(c, true, 12);
}

TEST(BmpRle, LargeBackgroundFromATinyStream) {
  // Deltas and end-of-line codes let a few bytes describe a large picture;
  // the untouched pixels are colour index 0.
  FileFields s;
  s.width = 2048;
  s.height = 2048;
  s.bits = 8;
  s.compression = 1;
  s.palette = TestPalette(2);
  // Moves 255 right and 255 up, writes one pixel of index 1, then ends the bitmap.
  s.pixels = {0, 2, 255, 255, 1, 1, 0, 1};
  Image img;
  ASSERT_EQ(DecodeBytes(Build(s), img), Status::kOk);
  // Rows are stored bottom-up but img.pixels starts with the top row, so stored row 255 is image
  // row 1792.
  const std::size_t stored_row_255_from_top = 2048 - 1 - 255;
  EXPECT_EQ(img.pixels[stored_row_255_from_top * 2048 + 255], s.palette[1]);
  EXPECT_EQ(img.pixels[stored_row_255_from_top * 2048 + 256], s.palette[0]);
  EXPECT_EQ(std::count(img.pixels.get(), img.pixels.get() + 2048 * 2048, s.palette[0]), 2048 * 2048 - 1);
}

}  // namespace
}  // namespace fenwisp::bmp
