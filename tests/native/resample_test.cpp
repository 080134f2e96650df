#include "core/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/resample_passes.h"

namespace fenwisp::resample {
namespace {

using Pixels = std::vector<std::uint32_t>;

// An opaque grey, and any premultiplied pixel, as 0xAARRGGBB.
constexpr std::uint32_t Grey(std::uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }
constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

Pixels Scaled(const Pixels& src, int sw, int sh, int dw, int dh) {
  Pixels dst(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh), 0xDEADBEEF);
  Resize(sw, sh, [&](int top, int) { return src.data() + static_cast<std::size_t>(top) * sw; },
         dst.data(), dw, dh, dw);
  return dst;
}

TEST(Resize, ShrinkingAveragesTheCoveredAreaOfEachPixel) {
  const struct {
    const char* name;
    Pixels src;
    int sw, sh, dw, dh;
    Pixels want;
  } cases[] = {
      {"halves", {Grey(10), Grey(20), Grey(30), Grey(50)}, 4, 1, 2, 1, {Grey(15), Grey(40)}},
      // Each output pixel covers one and a half: 0 + 60/2, 60/2 + 120.
      {"thirds into halves", {Grey(0), Grey(60), Grey(120)}, 3, 1, 2, 1, {Grey(20), Grey(100)}},
      {"a column", {Grey(0), Grey(60), Grey(120)}, 1, 3, 1, 2, {Grey(20), Grey(100)}},
      {"a 2x2 block", {Grey(1), Grey(2), Grey(3), Grey(6)}, 2, 2, 1, 1, {Grey(3)}},
      {"all to one", {Grey(0), Grey(255), Grey(255), Grey(0), Grey(0), Grey(240)}, 3, 2, 1, 1,
       {Grey(125)}},
      {"the same size", {Grey(7), Grey(9)}, 2, 1, 2, 1, {Grey(7), Grey(9)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scaled(c.src, c.sw, c.sh, c.dw, c.dh), c.want);
  }
}

// Premultiplied: an opaque red pixel beside a transparent one averages to
// half-transparent red, with nothing of any other colour in it.
TEST(Resize, SoftEdgesKeepTheirColourAndTakeNoFringe) {
  const Pixels edge = {Argb(255, 255, 0, 0), 0, Argb(255, 200, 0, 0), Argb(128, 128, 0, 0)};
  EXPECT_EQ(Scaled(edge, 4, 1, 2, 1), (Pixels{Argb(128, 128, 0, 0), Argb(192, 164, 0, 0)}));
  EXPECT_EQ(Scaled(edge, 2, 2, 1, 1), (Pixels{Argb(160, 146, 0, 0)}));

  // The colour key turned into alpha first: green becomes nothing at all.
  const std::uint32_t green = 0x0000C800, red = 0x00C81E28;
  const Pixels keyed_in = {green, red, red | 0xFF000000u, green | 0x12000000u, 0x0000C801};
  Pixels out(keyed_in.size());
  OpaqueRow(keyed_in.data(), out.data(), 5, true, green);
  EXPECT_EQ(out, (Pixels{0, red | 0xFF000000u, red | 0xFF000000u, 0, 0xFF00C801u}));
  OpaqueRow(keyed_in.data(), out.data(), 5, false, green);
  EXPECT_EQ(out, (Pixels{green | 0xFF000000u, red | 0xFF000000u, red | 0xFF000000u,
                         green | 0xFF000000u, 0xFF00C801u}));
  // Keyed, then halved: an edge of half-transparent red, no green.
  const Pixels row = {0, red | 0xFF000000u};
  EXPECT_EQ(Scaled(row, 2, 1, 1, 1), (Pixels{Argb(128, 100, 15, 20)}));
}

TEST(Resize, WholeFactorsMakeExactBlocks) {
  const Pixels src = {Argb(255, 1, 2, 3), Argb(128, 4, 5, 6), 0, Grey(200)};
  for (const int k : {2, 3, 4, 6, 8}) {
    SCOPED_TRACE(k);
    const Pixels dst = Scaled(src, 2, 2, 2 * k, 2 * k);
    for (int y = 0; y < 2 * k; ++y) {
      for (int x = 0; x < 2 * k; ++x) {
        ASSERT_EQ(dst[static_cast<std::size_t>(y * 2 * k + x)], src[static_cast<std::size_t>(y / k * 2 + x / k)])
            << x << "," << y;
      }
    }
  }
}

TEST(Resize, OtherEnlargementsAreBilinear) {
  // 150 %: the middle pixel falls half-way between the two.
  EXPECT_EQ(Scaled({Grey(0), Grey(200)}, 2, 1, 3, 1), (Pixels{Grey(0), Grey(100), Grey(200)}));
  EXPECT_EQ(Scaled({0, Argb(200, 200, 0, 0)}, 2, 1, 3, 1),
            (Pixels{0, Argb(100, 100, 0, 0), Argb(200, 200, 0, 0)}));
  // A flat picture stays flat at 125 %.
  const Pixels flat(5 * 4, Argb(77, 50, 60, 70));
  EXPECT_EQ(Scaled(flat, 5, 4, 6, 5), Pixels(6 * 5, Argb(77, 50, 60, 70)));
}

// Every pixel of an enlargement that is not a whole factor is the bilinear
// filter's, worked out here one pixel at a time: each output pixel's centre
// mapped into the source in 1/256 of a pixel, clamped to the outer pixels,
// each channel weighed across (to 1/256) and then down, rounded once. For
// pictures of every kind of pixel (transparent, half-transparent, opaque),
// at widths that leave one, two and three pixels over a group of four, and
// sizes taller or wider only.
std::uint32_t BilinearReference(const Pixels& src, int sw, int sh, int dw, int dh, int x, int y) {
  const auto position = [](int s, int d, int i) {
    const long long pos = (2LL * i + 1) * s * 256 / (2LL * d) - 128;
    return std::clamp<long long>(pos, 0, (s - 1) * 256LL);
  };
  const long long px = position(sw, dw, x), py = position(sh, dh, y);
  const int x0 = static_cast<int>(px >> 8), y0 = static_cast<int>(py >> 8);
  const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
  const auto f = static_cast<std::uint32_t>(px & 255), g = static_cast<std::uint32_t>(py & 255);
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const auto at = [&](int sx, int sy) { return src[static_cast<std::size_t>(sy) * sw + sx] >> (8 * c) & 0xFF; };
    const std::uint32_t upper = at(x0, y0) * (256 - f) + at(x1, y0) * f;
    const std::uint32_t lower = at(x0, y1) * (256 - f) + at(x1, y1) * f;
    out |= ((upper * (256 - g) + lower * g + 32768) >> 16) << (8 * c);
  }
  return out;
}

TEST(Resize, EnlargementsAreTheBilinearFilterAtEveryPixel) {
  const struct {
    int sw, sh, dw, dh;
  } sizes[] = {{320, 24, 480, 36}, {37, 29, 56, 44}, {10, 7, 13, 9},  {10, 7, 14, 10}, {10, 7, 15, 11},
               {9, 8, 25, 8},     {9, 8, 9, 19},    {37, 29, 50, 29}, {2, 2, 3, 3},   {1, 3, 3, 5}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) + "x" +
                 std::to_string(s.dh));
    Pixels src(static_cast<std::size_t>(s.sw) * s.sh);
    for (std::size_t i = 0; i < src.size(); ++i) {
      const auto a = static_cast<std::uint32_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : i * 37 % 256);
      const auto channel = [&](std::uint32_t k) { return static_cast<std::uint32_t>((i * k + 11) % 256) * a / 255; };
      src[i] = Argb(a, channel(73), channel(151), channel(29));
    }
    const Pixels out = Scaled(src, s.sw, s.sh, s.dw, s.dh);
    for (int y = 0; y < s.dh; ++y) {
      for (int x = 0; x < s.dw; ++x) {
        ASSERT_EQ(out[static_cast<std::size_t>(y) * s.dw + x], BilinearReference(src, s.sw, s.sh, s.dw, s.dh, x, y))
            << "at " << x << "," << y;
      }
    }
  }
}

TEST(Resize, OnePixelPhotos) {
  const std::uint32_t p = Argb(90, 80, 70, 60);
  EXPECT_EQ(Scaled({p}, 1, 1, 1, 1), (Pixels{p}));
  EXPECT_EQ(Scaled({p}, 1, 1, 8, 8), Pixels(64, p));
  EXPECT_EQ(Scaled({p}, 1, 1, 2, 1), (Pixels{p, p}));
  EXPECT_EQ(Scaled({Grey(10), Grey(20), Grey(30), Grey(40), Grey(50), Grey(60), Grey(70), Grey(80), Grey(90)},
                9, 1, 1, 1),
            (Pixels{Grey(50)}));
}

// Every pixel of a shrunk ramp is its covered area's average (found here
// by summing over the covered area in floating point) to within one level,
// and a flat picture stays exactly flat.
void ExpectAveragesOfCoveredArea(int sw, int sh, int dw, int dh) {
  SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh) + " to " + std::to_string(dw) + "x" +
               std::to_string(dh));
  Pixels flat(static_cast<std::size_t>(sw) * sh, Argb(200, 10, 100, 190));
  Pixels ramp(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) ramp[static_cast<std::size_t>(y * sw + x)] = Grey(static_cast<std::uint32_t>((x * 4 + y * 5) % 256));
  }
  EXPECT_EQ(Scaled(flat, sw, sh, dw, dh), Pixels(static_cast<std::size_t>(dw * dh), flat[0]));
  const Pixels out = Scaled(ramp, sw, sh, dw, dh);
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      const double x0 = double(x) * sw / dw, x1 = double(x + 1) * sw / dw;
      const double y0 = double(y) * sh / dh, y1 = double(y + 1) * sh / dh;
      double sum = 0;
      for (int j = int(y0); j < sh && j < y1; ++j) {
        for (int i = int(x0); i < sw && i < x1; ++i) {
          const double cover = (std::min(x1, i + 1.0) - std::max(x0, double(i))) *
                               (std::min(y1, j + 1.0) - std::max(y0, double(j)));
          sum += cover * (ramp[static_cast<std::size_t>(j * sw + i)] & 0xFF);
        }
      }
      const double want = sum / ((x1 - x0) * (y1 - y0));
      const auto got = out[static_cast<std::size_t>(y * dw + x)];
      ASSERT_NEAR(double(got & 0xFF), want, 1.0) << x << "," << y;
      ASSERT_EQ(got, Grey(got & 0xFF));
    }
  }
}

// 61 x 47 at 33 % and 67 %.
TEST(Resize, OddSizesAverageExactly) {
  ExpectAveragesOfCoveredArea(61, 47, 20, 16);
  ExpectAveragesOfCoveredArea(61, 47, 41, 31);
}

// Every number of source pixels an output pixel covers across and down,
// from one to many more rows than are weighed at once, one side or both.
TEST(Resize, EveryShrinkAveragesExactly) {
  const struct {
    int sw, sh, dw, dh;
  } sizes[] = {{64, 64, 32, 32},  {90, 90, 18, 18},  {99, 97, 11, 9},    {200, 150, 11, 7},
               {301, 5, 7, 5},    {5, 301, 5, 7},    {97, 301, 96, 13},  {37, 80, 36, 79},
               {130, 129, 3, 2},  {7, 3, 1, 1},      {33, 65, 32, 21},   {250, 40, 83, 13}};
  for (const auto& s : sizes) ExpectAveragesOfCoveredArea(s.sw, s.sh, s.dw, s.dh);
}

// The source is read in bands of at most kBandRows, top to bottom, each
// row once, whichever way the picture is scaled.
TEST(Resize, ReadsTheSourceInBandsTopToBottomOnce) {
  const Pixels src(7 * 50, Grey(9));
  const struct {
    int dw, dh;
  } sizes[] = {{2, 13}, {7, 50}, {14, 100}, {9, 61}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.dw) + "x" + std::to_string(s.dh));
    std::vector<std::pair<int, int>> asked;
    Pixels dst(static_cast<std::size_t>(s.dw * s.dh));
    Resize(7, 50, [&](int top, int count) {
      asked.emplace_back(top, count);
      return src.data() + static_cast<std::size_t>(top) * 7;
    }, dst.data(), s.dw, s.dh, s.dw);
    int next = 0;
    for (const auto& [top, count] : asked) {
      EXPECT_EQ(top, next);
      EXPECT_LE(count, kBandRows);
      next = top + count;
    }
    EXPECT_EQ(next, 50);
    EXPECT_EQ(dst, Pixels(dst.size(), Grey(9)));
  }
}

// Rows of the output are `stride` apart; what lies between is left alone.
TEST(Resize, WritesOnlyTheOutputRowsWidth) {
  const Pixels src(4 * 4, Grey(40));
  for (const int dw : {2, 8, 5}) {
    SCOPED_TRACE(dw);
    Pixels dst(static_cast<std::size_t>(10 * dw), 0x01020304);
    Resize(4, 4, [&](int top, int) { return src.data() + top * 4; }, dst.data(), dw, dw, 10);
    for (int y = 0; y < dw; ++y) {
      for (int x = 0; x < 10 && y * 10 + x < 10 * dw; ++x) {
        EXPECT_EQ(dst[static_cast<std::size_t>(y * 10 + x)], x < dw ? Grey(40) : 0x01020304u);
      }
    }
  }
}

// A part of the output, as a window showing only the visible part of a
// zoomed photo draws it: the very pixels of the whole picture there, in
// each of the three ways (shrunk, whole blocks, bilinear), for parts at
// the edges, inside, one pixel and the whole; reading only the source rows
// it needs (and of them only the columns SourceColumns names: the rest is
// garbage here), and writing only inside the part.
TEST(ResizePart, IsThatPartOfTheWholePictureAndReadsOnlyTheRowsItNeeds) {
  const int sw = 37, sh = 29;
  Pixels src(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      src[static_cast<std::size_t>(y) * sw + x] =
          Argb(255 - 3 * x, (7 * x + 11 * y) % 200, (13 * x * y) % 251, (x ^ y) * 3 % 200);
    }
  }
  const struct {
    const char* name;
    int dw, dh;
  } sizes[] = {{"shrunk to a third", 12, 10}, {"shrunk unevenly", 25, 22}, {"the same size", 37, 29},
               {"whole blocks of 4", 148, 116}, {"whole blocks of 3 and 2", 111, 58},
               {"whole blocks of 2 and 3", 74, 87}, {"whole blocks of 5", 185, 145},
               {"bilinear 150 %", 56, 44}, {"bilinear, wider only", 50, 29}};
  for (const auto& size : sizes) {
    const Pixels whole = Scaled(src, sw, sh, size.dw, size.dh);
    const Part parts[] = {{0, 0, size.dw, size.dh},
                          {0, 0, 5, 4},
                          {size.dw - 7, size.dh - 3, size.dw, size.dh},
                          {3, 2, size.dw - 4, size.dh / 2},
                          {size.dw / 2, size.dh / 3, size.dw / 2 + 1, size.dh / 3 + 1}};
    for (const Part& part : parts) {
      SCOPED_TRACE(std::string(size.name) + " part " + std::to_string(part.left) + "," +
                   std::to_string(part.top) + " to " + std::to_string(part.right) + "," +
                   std::to_string(part.bottom));
      const int pw = part.right - part.left, ph = part.bottom - part.top;
      const int stride = pw + 3;  // a margin on the right that must stay as it is
      Pixels out(static_cast<std::size_t>(stride) * ph, 0xDEADBEEF);
      const Columns columns = SourceColumns(sw, sh, size.dw, size.dh, part);
      ASSERT_TRUE(0 <= columns.left && columns.left < columns.right && columns.right <= sw);
      // Within a few source columns of the part's own span.
      EXPECT_GE(columns.left, part.left * sw / size.dw - 1);
      EXPECT_LE(columns.right, (part.right * sw + size.dw - 1) / size.dw + 2);
      Pixels masked = src;
      for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
          if (x < columns.left || x >= columns.right) masked[static_cast<std::size_t>(y) * sw + x] = 0x7F00FF00;
        }
      }
      int lowest = sh, highest = -1;
      ResizePart(
          sw, sh,
          [&](int top, int count) {
            lowest = std::min(lowest, top);
            highest = std::max(highest, top + count - 1);
            return masked.data() + static_cast<std::size_t>(top) * sw;
          },
          out.data(), size.dw, size.dh, part, stride);
      for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < stride; ++x) {
          const std::uint32_t got = out[static_cast<std::size_t>(y) * stride + x];
          if (x >= pw) {
            ASSERT_EQ(got, 0xDEADBEEFu) << "written past the part at " << x << "," << y;
          } else {
            ASSERT_EQ(got, whole[static_cast<std::size_t>(part.top + y) * size.dw + part.left + x])
                << "at " << x << "," << y;
          }
        }
      }
      // The rows a part needs lie within a few source rows of its own span
      // (one more either side for bilinear, a band's worth below at most).
      const int first_needed = part.top * sh / size.dh;
      EXPECT_GE(lowest, first_needed - 1);
      EXPECT_LE(highest, (part.bottom * sh + size.dh - 1) / size.dh + kBandRows);
    }
  }
}

// Shrinks where an output pixel covers hundreds of source pixels, each of
// which weighs less than the rounding of all of them leaves over: 180:1 to
// 1000:1 across and down, and a camera photo to a 16-pixel thumbnail.
struct LargeShrink {
  int sw, sh, dw, dh;
};
constexpr LargeShrink kLargeShrinks[] = {
    {180, 1, 1, 1},   {1, 180, 1, 1},   {541, 2, 3, 2},    {2, 541, 2, 3},   {250, 3, 1, 3},
    {3, 250, 3, 1},   {270, 1, 1, 1},   {1, 270, 1, 1},    {811, 2, 3, 2},   {2, 811, 2, 3},
    {1000, 2, 1, 2},  {2, 1000, 2, 1},  {3001, 1, 3, 1},   {1, 3001, 1, 3},  {540, 540, 2, 2},
    {4000, 3000, 16, 12}, {3000, 4000, 12, 16}};

std::string SizeName(int sw, int sh, int dw, int dh) {
  return std::to_string(sw) + "x" + std::to_string(sh) + " to " + std::to_string(dw) + "x" + std::to_string(dh);
}

// Every output pixel's weights are 0 or more and add up to the fixed-point
// one, for the sizes above and for shrinks of 100:1 to 1300:1 of every
// output width that fits a few source pixels more or less.
TEST(BoxWeights, NoneIsBelowZeroAndEachPixelsAddUpToOne) {
  std::vector<std::pair<int, int>> sizes;
  for (const LargeShrink& s : kLargeShrinks) {
    sizes.emplace_back(s.sw, s.dw);
    sizes.emplace_back(s.sh, s.dh);
  }
  for (const int dst : {1, 2, 3, 5, 12, 16}) {
    for (int ratio = 100; ratio <= 1300; ratio += 7) {
      for (const int more : {0, 1, dst / 2, dst - 1}) sizes.emplace_back(dst * ratio + more, dst);
    }
  }
  for (const auto& [src, dst] : sizes) {
    for (const bool even_taps : {false, true}) {
      SCOPED_TRACE(std::to_string(src) + " to " + std::to_string(dst) + (even_taps ? " even taps" : ""));
      const detail::BoxWeights b = detail::Box(src, dst, even_taps);
      for (int i = 0; i < dst; ++i) {
        std::int64_t sum = 0;
        for (int k = 0; k < b.taps; ++k) {
          const std::int16_t w = b.weight[static_cast<std::size_t>(i) * b.taps + k];
          ASSERT_GE(w, 0) << "output pixel " << i << ", tap " << k;
          sum += w;
        }
        ASSERT_EQ(sum, detail::kOne) << "output pixel " << i;
      }
    }
  }
}

// What both passes give from the box weights, the plain and the vector
// path alike: each source row weighed across and rounded to kHorizontalBits
// fractional bits, those rows weighed down and rounded to a byte.
Pixels FromTheWeights(const Pixels& src, int sw, int sh, int dw, int dh) {
  const detail::BoxWeights h = detail::Box(sw, dw, detail::kEvenHorizontalTaps), v = detail::Box(sh, dh, false);
  std::vector<std::int64_t> across(static_cast<std::size_t>(sh) * dw * 4);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < dw; ++x) {
      for (int c = 0; c < 4; ++c) {
        std::int64_t sum = 0;
        for (int k = 0; k < h.taps; ++k) {
          const std::uint32_t p = src[static_cast<std::size_t>(y) * sw + h.start[x] + k];
          sum += h.weight[static_cast<std::size_t>(x) * h.taps + k] * static_cast<std::int64_t>(p >> (8 * c) & 0xFF);
        }
        across[(static_cast<std::size_t>(y) * dw + x) * 4 + c] = (sum + (1 << (detail::kHorizontalBits - 1))) >> detail::kHorizontalBits;
      }
    }
  }
  Pixels out(static_cast<std::size_t>(dw) * dh, 0);
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      for (int c = 0; c < 4; ++c) {
        std::int64_t sum = std::int64_t{1} << (detail::kFinalShift - 1);
        for (int k = 0; k < v.taps; ++k) {
          sum += v.weight[static_cast<std::size_t>(y) * v.taps + k] *
                 across[(static_cast<std::size_t>(v.start[y] + k) * dw + x) * 4 + c];
        }
        out[static_cast<std::size_t>(y) * dw + x] |= static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum >> detail::kFinalShift, 0, 255)) << (8 * c);
      }
    }
  }
  return out;
}

// A premultiplied pattern: every channel no more than its pixel's alpha.
Pixels Pattern(int sw, int sh, int seed) {
  Pixels p(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      const auto a = static_cast<std::uint32_t>((x * 7 + y * 13 + seed * 29) % 256);
      p[static_cast<std::size_t>(y) * sw + x] =
          Argb(a, a * static_cast<std::uint32_t>((x + seed) % 5) / 4, a * static_cast<std::uint32_t>((y * 3 + x) % 7) / 6, (x * y + seed) % 2 ? a : 0);
    }
  }
  return p;
}

// White stays white and a constant colour (with alpha) that colour; a white
// first pixel on nothing and a pattern come out as their weights give, on
// the plain path and the vector one alike.
TEST(Resize, LargeShrinksKeepFlatPicturesAndGiveWhatTheirWeightsDo) {
  for (const LargeShrink& s : kLargeShrinks) {
    SCOPED_TRACE(SizeName(s.sw, s.sh, s.dw, s.dh));
    const auto area = static_cast<std::size_t>(s.sw) * s.sh, out = static_cast<std::size_t>(s.dw) * s.dh;
    for (const std::uint32_t flat : {0xFFFFFFFFu, Argb(200, 10, 100, 190), Argb(1, 1, 0, 1), Argb(255, 0, 255, 0)}) {
      ASSERT_EQ(Scaled(Pixels(area, flat), s.sw, s.sh, s.dw, s.dh), Pixels(out, flat)) << std::hex << flat;
    }
    Pixels first_white(area, 0);
    first_white[0] = 0xFFFFFFFF;
    EXPECT_EQ(Scaled(first_white, s.sw, s.sh, s.dw, s.dh), FromTheWeights(first_white, s.sw, s.sh, s.dw, s.dh));
    const Pixels pattern = Pattern(s.sw, s.sh, 1);
    EXPECT_EQ(Scaled(pattern, s.sw, s.sh, s.dw, s.dh), FromTheWeights(pattern, s.sw, s.sh, s.dw, s.dh));
  }
}

// Two source rows are weighed together in pairs: a row shrunk beside
// another is that row shrunk alone, across (rows weighed at once) and down
// (columns side by side, and pictures one above the other).
TEST(Resize, LargeShrinksWeighEachRowAsIfAlone) {
  const struct {
    int src, dst;
  } reaches[] = {{180, 1}, {541, 3}, {250, 1}, {811, 3}, {1000, 1}, {3001, 3}, {4000, 16}};
  for (const auto& r : reaches) {
    SCOPED_TRACE(std::to_string(r.src) + " to " + std::to_string(r.dst));
    Pixels a(static_cast<std::size_t>(r.src), 0), b = Pattern(r.src, 1, 2);
    a[0] = 0xFFFFFFFF;
    const Pixels a_alone = Scaled(a, r.src, 1, r.dst, 1), b_alone = Scaled(b, r.src, 1, r.dst, 1);
    Pixels rows = a, both = a_alone;
    rows.insert(rows.end(), b.begin(), b.end());
    both.insert(both.end(), b_alone.begin(), b_alone.end());
    EXPECT_EQ(Scaled(rows, r.src, 2, r.dst, 2), both) << "across";
    EXPECT_EQ(Scaled(rows, 1, 2 * r.src, 1, 2 * r.dst), both) << "one above the other";
    Pixels columns, side_by_side;
    for (int i = 0; i < r.src; ++i) columns.insert(columns.end(), {a[i], b[i]});
    for (int i = 0; i < r.dst; ++i) side_by_side.insert(side_by_side.end(), {a_alone[i], b_alone[i]});
    EXPECT_EQ(Scaled(columns, 2, r.src, 2, r.dst), side_by_side) << "down";
  }
}

// The same tests run twice, on the path this build resamples with and, in
// resample_plain_tests, on the plain one: a build that left the vector path
// out everywhere would pass both unseen, and be several times slower.
TEST(Resample, TheVectorPathIsBuiltWhereverTheCompilerMayUseSse2) {
#if defined(__SSE2__) && !defined(FENWISP_PLAIN_RESAMPLE)
  EXPECT_TRUE(VectorPath());
#else
  EXPECT_FALSE(VectorPath());
#endif
}

// ... and the horizontal pass's four taps with SSSE3's byte shuffles where
// the processor runs them; resample_sse2_tests run the same tests on SSE2
// alone, the path of a processor without them.
TEST(Resample, TheByteShufflesAreTakenWhereTheProcessorRunsThem) {
#if defined(__SSE2__) && !defined(FENWISP_PLAIN_RESAMPLE) && !defined(FENWISP_SSE2_RESAMPLE)
  EXPECT_EQ(detail::BoxRowsByteShuffles(), __builtin_cpu_supports("ssse3") != 0);
#else
  EXPECT_FALSE(detail::BoxRowsByteShuffles());
#endif
}

}  // namespace
}  // namespace fenwisp::resample
