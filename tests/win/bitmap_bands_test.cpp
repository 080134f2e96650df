// A bitmap's rows read a band at a time (picture/bitmap_bands.h): a device
// bitmap's, a DIB section's of either direction, a part of the columns,
// down to the last short band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/band.h"
#include "picture/bitmap_bands.h"
#include "win/dib.h"
#include "win/handles.h"

namespace fenwisp {
namespace {

// Two whole bands and a short one.
constexpr int kBandsWidth = 7;
constexpr int kBandsHeight = 2 * kBandRows + 5;

// Each pixel a colour of its own, 0x00RRGGBB, exact at any display depth of
// 24 bits or more.
std::uint32_t BandsPixel(int x, int y) {
  return static_cast<std::uint32_t>(x * 36) << 16 | static_cast<std::uint32_t>(y * 6) << 8 |
         static_cast<std::uint32_t>(0x5A + x + y);
}

std::vector<std::uint32_t> BandsPicture(std::uint32_t alpha) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kBandsHeight; ++y) {
    for (int x = 0; x < kBandsWidth; ++x) pixels.push_back(alpha << 24 | BandsPixel(x, y));
  }
  return pixels;
}

UniqueBitmap DeviceBitmap() {
  const WindowDc screen;
  UniqueBitmap ddb(CreateCompatibleBitmap(screen.get(), kBandsWidth, kBandsHeight));
  const std::vector<std::uint32_t> pixels = BandsPicture(0);
  const BITMAPINFO top_down = Dib32Header(kBandsWidth, -kBandsHeight);
  EXPECT_EQ(SetDIBits(screen.get(), ddb.get(), 0, kBandsHeight, pixels.data(), &top_down, DIB_RGB_COLORS),
            kBandsHeight);
  return ddb;
}

// A 32-bit DIB section as another program may make one: rows bottom-up
// (a positive height) or top-down.
UniqueBitmap Section(bool bottom_up, std::uint32_t alpha) {
  const BITMAPINFO info = Dib32Header(kBandsWidth, bottom_up ? kBandsHeight : -kBandsHeight);
  void* bits = nullptr;
  UniqueBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) return section;
  const std::vector<std::uint32_t> pixels = BandsPicture(alpha);
  auto* rows = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < kBandsHeight; ++y) {
    const int stored = bottom_up ? kBandsHeight - 1 - y : y;
    std::copy_n(pixels.data() + y * kBandsWidth, kBandsWidth, rows + stored * kBandsWidth);
  }
  return section;
}

std::string BandsHex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}

// Reads every band of columns left .. right - 1 of the opened `bands` and
// compares them with the picture: the colours, and with `alpha` the fourth
// byte too.
void ExpectBands(BitmapBands& bands, int left, int right, bool alpha, std::uint32_t want_alpha) {
  int rows_read = 0;
  for (int top = 0; top < kBandsHeight; top += kBandRows) {
    const int count = std::min(kBandRows, kBandsHeight - top);
    const std::uint32_t* rows = bands.Rows(top, count);
    ASSERT_NE(rows, nullptr) << "band at " << top;
    for (int row = 0; row < count; ++row) {
      for (int x = left; x < right; ++x) {
        SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(top + row));
        const std::uint32_t got = rows[row * kBandsWidth + x];
        const std::uint32_t want = want_alpha << 24 | BandsPixel(x, top + row);
        EXPECT_EQ(BandsHex(alpha ? got : got & 0xFFFFFF), BandsHex(alpha ? want : want & 0xFFFFFF));
      }
      ++rows_read;
    }
  }
  EXPECT_EQ(rows_read, kBandsHeight);
}

TEST(BitmapBands, ADeviceBitmapsBandsAreItsRowsTopToBottom) {
  const UniqueBitmap ddb = DeviceBitmap();
  ASSERT_TRUE(ddb);
  for (const auto sections : {BitmapBands::Sections::kCopied, BitmapBands::Sections::kOwnInPlace}) {
    BitmapBands bands(ddb.get(), kBandsWidth, sections);
    ASSERT_TRUE(bands.Open());
    ExpectBands(bands, 0, kBandsWidth, false, 0);
    EXPECT_FALSE(bands.InPlace());
  }
}

TEST(BitmapBands, OnlyTheColumnsAskedForAreFetched) {
  const UniqueBitmap ddb = DeviceBitmap();
  ASSERT_TRUE(ddb);
  BitmapBands bands(ddb.get(), kBandsWidth, BitmapBands::Sections::kCopied, 2, 5);
  ASSERT_TRUE(bands.Open());
  // What the band held before: no column outside the part is written.
  std::fill_n(bands.Band(), kBandsWidth * kBandRows, 0xDEADBEEFu);
  ExpectBands(bands, 2, 5, false, 0);
  for (int row = 0; row < kBandRows; ++row) {
    for (const int x : {0, 1, 5, 6}) EXPECT_EQ(BandsHex(bands.Band()[row * kBandsWidth + x]), "DEADBEEF");
  }
}

// A section from elsewhere is copied, whichever way its rows run; the
// program's own (top-down) is read in place, alpha as it is.
TEST(BitmapBands, DibSectionsOfEitherDirection) {
  const struct {
    bool bottom_up;
    BitmapBands::Sections sections;
    bool in_place;
  } cases[] = {
      {true, BitmapBands::Sections::kCopied, false},
      {false, BitmapBands::Sections::kCopied, false},
      {false, BitmapBands::Sections::kOwnInPlace, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bottom_up ? "bottom-up" : "top-down") + (c.in_place ? ", in place" : ", copied"));
    const UniqueBitmap section = Section(c.bottom_up, 0x80);
    ASSERT_TRUE(section);
    BitmapBands bands(section.get(), kBandsWidth, c.sections);
    ASSERT_TRUE(bands.Open());
    ExpectBands(bands, 0, kBandsWidth, c.in_place, 0x80);
    EXPECT_EQ(bands.InPlace(), c.in_place);
    if (c.in_place) {
      DIBSECTION dib{};
      ASSERT_EQ(GetObjectW(section.get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
      EXPECT_EQ(bands.Rows(kBandRows, kBandRows), static_cast<const std::uint32_t*>(dib.dsBm.bmBits) + kBandRows * kBandsWidth);
      EXPECT_EQ(bands.Band(), nullptr);
    }
  }
}

// A bitmap another DC holds cannot be copied from: Open says so, with the
// band made (so the cause is not memory).
TEST(BitmapBands, ABitmapAnotherDcHoldsDoesNotOpen) {
  const UniqueBitmap ddb = DeviceBitmap();
  ASSERT_TRUE(ddb);
  UniqueMemoryDc holder(CreateCompatibleDC(nullptr));
  SelectGuard held(holder.get(), ddb.get());
  ASSERT_TRUE(held.Selected());
  BitmapBands bands(ddb.get(), kBandsWidth, BitmapBands::Sections::kCopied);
  EXPECT_FALSE(bands.Open());
  EXPECT_NE(bands.Band(), nullptr);
}

}  // namespace
}  // namespace fenwisp
