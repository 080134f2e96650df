#include "core/decoded_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fenwisp::rows {
namespace {

// A stored picture 3 wide and 2 high:  1 2 3
//                                      4 5 6
const std::vector<std::uint32_t> kStored = {1, 2, 3, 4, 5, 6};

// The stored picture placed in bands of `band_rows`, top band first or, as
// a decoder may hand them over, bottom band first.
std::vector<std::uint32_t> Upright(int orientation, int band_rows, bool bottom_first = false) {
  std::vector<std::uint32_t> out(kStored.size(), 0);
  std::vector<int> tops;
  for (int top = 0; top < 2; top += band_rows) tops.push_back(top);
  if (bottom_first) std::reverse(tops.begin(), tops.end());
  for (const int top : tops) {
    const int count = top + band_rows > 2 ? 2 - top : band_rows;
    PlaceRows(orientation, kStored.data() + top * 3, 3, 2, top, count, out.data());
  }
  return out;
}

TEST(PlaceRows, TurnsTheStoredPictureUprightForEachOrientation) {
  // What a viewer shows for each tag, rows top-down, and the upright
  // picture's sides.
  const struct {
    int orientation;
    int normal;  // the tag as the decoder takes it
    bool swaps;  // 2 x 3 upright rather than 3 x 2
    std::vector<std::uint32_t> want;
  } cases[] = {
      {1, 1, false, {1, 2, 3, 4, 5, 6}},
      {2, 2, false, {3, 2, 1, 6, 5, 4}},
      {3, 3, false, {6, 5, 4, 3, 2, 1}},
      {4, 4, false, {4, 5, 6, 1, 2, 3}},
      {5, 5, true, {1, 4, 2, 5, 3, 6}},
      {6, 6, true, {4, 1, 5, 2, 6, 3}},  // the stored top row becomes the right column
      {7, 7, true, {6, 3, 5, 2, 4, 1}},
      {8, 8, true, {3, 6, 2, 5, 1, 4}},  // the stored top row becomes the left column
      // Not tag values: as stored.
      {0, 1, false, {1, 2, 3, 4, 5, 6}},
      {9, 1, false, {1, 2, 3, 4, 5, 6}},
      {-6, 1, false, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    EXPECT_EQ(NormalOrientation(c.orientation), c.normal);
    EXPECT_EQ(SwapsSides(c.orientation), c.swaps);
    EXPECT_EQ(Upright(c.orientation, 2), c.want);
    EXPECT_EQ(Upright(c.orientation, 1), c.want);  // one row at a time
    EXPECT_EQ(Upright(c.orientation, 1, true), c.want);
  }
}

TEST(AnyTransparent, LooksAtEveryPixelsAlphaOnly) {
  const struct {
    std::vector<std::uint32_t> pixels;
    bool want;
  } cases[] = {
      {{}, false},
      {{0xFF000000u, 0xFFFFFFFFu, 0xFF123456u}, false},  // colours do not count
      {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFEFFFFFFu}, true},   // the last one, barely
      {{0x00000000u}, true},
      {{0x80808080u, 0xFF000000u}, true},
      {{0x7FFFFFFFu, 0x80FFFFFFu}, true},  // no alpha bit is clear in both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pixels));
    EXPECT_EQ(AnyTransparent(c.pixels.data(), c.pixels.size()), c.want);
  }
}

}  // namespace
}  // namespace fenwisp::rows
