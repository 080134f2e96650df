#include "core/resample.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/resample_passes.h"

namespace fenwisp::resample {

using detail::BoxStart;
using detail::BoxTaps;
using detail::kEvenHorizontalTaps;
using detail::RowStream;
using detail::Shrink;

namespace {

#if defined(FENWISP_RESAMPLE_SSE2)
// Four source pixels from `in` on as 4 * Kx output pixels, each Kx times,
// stored to every one of `rows` output rows from `out` on.
template <int Kx>
inline void WidenFour(const std::uint32_t* in, std::uint32_t* out, int rows, std::ptrdiff_t stride) {
  const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  __m128i v[Kx];
  // Output lane t of vector m is source pixel (4m + t) / Kx.
  if constexpr (Kx == 2) {
    v[0] = _mm_unpacklo_epi32(four, four);
    v[1] = _mm_unpackhi_epi32(four, four);
  } else if constexpr (Kx == 3) {
    v[0] = _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0));
    v[1] = _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1));
    v[2] = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2));
  } else {
    static_assert(Kx == 4);
    v[0] = _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 0, 0, 0));
    v[1] = _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 1, 1, 1));
    v[2] = _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 2, 2));
    v[3] = _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 3));
  }
  for (int r = 0; r < rows; ++r, out += stride) {
    for (int m = 0; m < Kx; ++m) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * m), v[m]);
  }
}

// The whole groups of four blocks of output row `x` on (a block's first
// pixel) to `right`, to `rows` rows; returns where they end.
template <int Kx>
int WidenRows(const std::uint32_t* in, int x, int right, std::uint32_t* out, int rows, std::ptrdiff_t stride) {
  for (; x + 4 * Kx <= right; x += 4 * Kx, out += 4 * Kx) WidenFour<Kx>(in + x / Kx, out, rows, stride);
  return x;
}
#endif

// Each source pixel an exact kx x ky block: each source row is widened
// once, straight into every output row of its block in the part (the
// vector path for blocks 2, 3 and 4 wide), or into the first of them and
// copied to the others.
void Blocks(int src_width, int src_height, RowStream& rows, std::uint32_t* dst, int dst_width,
            int dst_height, const Part& part, std::ptrdiff_t dst_stride) {
  const int kx = dst_width / src_width, ky = dst_height / src_height;
  for (int y = part.top; y < part.bottom;) {
    const int block_end = std::min(part.bottom, (y / ky + 1) * ky);
    const int count = block_end - y;
    const std::uint32_t* in = rows.Row(y / ky);
    std::uint32_t* const first = dst + static_cast<std::ptrdiff_t>(y - part.top) * dst_stride;
    // The part of a block cut by the part's left edge, then whole blocks,
    // then the part of one cut by its right edge.
    int x = part.left;
    std::uint32_t* o = first;
    const auto single = [&](int to) {
      for (; x < to; ++x, ++o) {
        for (int r = 0; r < count; ++r) o[r * dst_stride] = in[x / kx];
      }
    };
    single(std::min(part.right, (x + kx - 1) / kx * kx));
    int end = x;
#if defined(FENWISP_RESAMPLE_SSE2)
    if (kx == 2) end = WidenRows<2>(in, x, part.right, o, count, dst_stride);
    if (kx == 3) end = WidenRows<3>(in, x, part.right, o, count, dst_stride);
    if (kx == 4) end = WidenRows<4>(in, x, part.right, o, count, dst_stride);
#endif
    o += end - x;
    x = end;
    if (kx > 4 || !VectorPath()) {
      // Whole blocks in the first row, copied to the others.
      std::uint32_t* row_end = o;
      int bx = x;
      for (; bx + kx <= part.right; bx += kx) {
        const std::uint32_t p = in[bx / kx];
        for (int k = 0; k < kx; ++k) *row_end++ = p;
      }
      for (int r = 1; r < count; ++r) {
        std::memcpy(o + r * dst_stride, o, static_cast<std::size_t>(row_end - o) * 4);
      }
      o = row_end;
      x = bx;
    }
    single(part.right);
    y = block_end;
  }
}

// Sample positions for bilinear: the centre of each output pixel mapped
// into the source, in 1/256 of a pixel, clamped to the outer pixels.
struct Taps {
  std::vector<int> index;  // the left (upper) source pixel
  std::vector<int> frac;   // the weight of the next one, 0..255
};

std::int64_t BilinearPosition(int src, int dst, std::int64_t i) {
  const std::int64_t pos = (2 * i + 1) * src * 256 / (2 * static_cast<std::int64_t>(dst)) - 128;
  return std::clamp<std::int64_t>(pos, 0, static_cast<std::int64_t>(src - 1) * 256);
}

Taps Bilinear(int src, int dst) {
  Taps t;
  t.index.resize(static_cast<std::size_t>(dst));
  t.frac.resize(static_cast<std::size_t>(dst));
  for (std::int64_t i = 0; i < dst; ++i) {
    const std::int64_t pos = BilinearPosition(src, dst, i);
    t.index[static_cast<std::size_t>(i)] = static_cast<int>(pos >> 8);
    t.frac[static_cast<std::size_t>(i)] = static_cast<int>(pos & 255);
  }
  return t;
}

// A row filtered across, 0..255 << 8 a channel, is held less 32768 on the
// vector path, where it then fits a signed 16-bit lane for the vertical
// pass's multiply-adds (exclusive or with the top bit: the same thing on
// 16 bits); as it is on the plain path.
#if defined(FENWISP_RESAMPLE_SSE2)
constexpr std::uint16_t kRowBias = 0x8000;
#else
constexpr std::uint16_t kRowBias = 0;
#endif

// One output pixel's four channels filtered across, as held.
inline void BilinearPixel(const std::uint32_t* row, const Taps& t, int src_width, std::size_t at,
                          std::uint16_t* out) {
  const int i = t.index[at], f = t.frac[at];
  const std::uint32_t a = row[i], b = row[std::min(i + 1, src_width - 1)];
  for (int c = 0; c < 4; ++c) {
    const auto pa = (a >> (8 * c)) & 0xFF, pb = (b >> (8 * c)) & 0xFF;
    out[c] = static_cast<std::uint16_t>((pa * (256 - f) + pb * f) ^ kRowBias);
  }
}

void BilinearRow(const std::uint32_t* row, const Taps& t, int src_width, int first, int width,
                 std::uint16_t* out) {
  std::size_t x = 0;
  const auto count = static_cast<std::size_t>(width);
  const auto first_at = static_cast<std::size_t>(first);
#if defined(FENWISP_RESAMPLE_SSE2)
  // Two output pixels at a time: each one's two source pixels read as one
  // eight-byte load (while the right one is still in the row: the last
  // columns, which repeat the row's last pixel, go one by one), their
  // channels paired and weighed in one multiply-add.
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi32(32768);
  const auto weighed = [&](std::size_t at) {
    const int i = t.index[first_at + at], f = t.frac[first_at + at];
    const __m128i ab = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i));
    const __m128i paired = _mm_unpacklo_epi8(_mm_unpacklo_epi8(ab, _mm_srli_si128(ab, 4)), zero);
    return _mm_sub_epi32(_mm_madd_epi16(paired, _mm_set1_epi32((f << 16) | (256 - f))), bias);
  };
  for (; x + 2 <= count && t.index[first_at + x + 1] + 1 < src_width; x += 2) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(weighed(x), weighed(x + 1)));
  }
#endif
  for (; x < count; ++x) BilinearPixel(row, t, src_width, first_at + x, out + 4 * x);
}

// The held row's channel as it is, 0..255 << 8.
inline std::uint32_t Unbiased(std::uint16_t held) { return static_cast<std::uint32_t>(held ^ kRowBias); }

// An output row between two filtered rows, `g` (0..255) of the way to the
// lower: each channel a byte, in the order the pixels hold them (blue,
// green, red, alpha: a 32-bit pixel's bytes from the lowest).
void BlendRows(const std::uint16_t* upper, const std::uint16_t* lower, int g, std::size_t channels,
               std::uint8_t* out) {
  const auto up = static_cast<std::uint32_t>(256 - g), down = static_cast<std::uint32_t>(g);
  std::size_t i = 0;
#if defined(FENWISP_RESAMPLE_SSE2)
  // Sixteen channels at a time: upper and lower paired, weighed in one
  // multiply-add on the rows as held (less 32768 each, so 32768 * 256 is
  // added back), rounded, and packed to bytes.
  const __m128i weights = _mm_set1_epi32(static_cast<int>(down << 16 | up));
  const __m128i back = _mm_set1_epi32((32768 << 8) + 32768);
  const auto eight = [&](std::size_t at) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
    const __m128i lo = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(u, l), weights), back), 16);
    const __m128i hi = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(u, l), weights), back), 16);
    return _mm_packs_epi32(lo, hi);
  };
  for (; i + 16 <= channels; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(eight(i), eight(i + 8)));
  }
#endif
  for (; i < channels; ++i) {
    out[i] = static_cast<std::uint8_t>((Unbiased(upper[i]) * up + Unbiased(lower[i]) * down + 32768) >> 16);
  }
}

void Smooth(int src_width, int src_height, RowStream& rows, std::uint32_t* dst, int dst_width,
            int dst_height, const Part& part, std::ptrdiff_t dst_stride) {
  const Taps tx = Bilinear(src_width, dst_width), ty = Bilinear(src_height, dst_height);
  const int width = part.right - part.left;
  const auto channels = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint16_t> upper(channels), lower(channels);
  int upper_row = -1, lower_row = -1;
  for (int y = part.top; y < part.bottom; ++y) {
    const int sy = ty.index[static_cast<std::size_t>(y)], g = ty.frac[static_cast<std::size_t>(y)];
    const int sy1 = std::min(sy + 1, src_height - 1);
    if (sy != upper_row) {
      if (sy == lower_row) {
        upper.swap(lower);
      } else {
        BilinearRow(rows.Row(sy), tx, src_width, part.left, width, upper.data());
      }
      upper_row = sy;
    }
    if (sy1 != lower_row) {
      if (sy1 == upper_row) {
        lower = upper;
      } else {
        BilinearRow(rows.Row(sy1), tx, src_width, part.left, width, lower.data());
      }
      lower_row = sy1;
    }
    BlendRows(upper.data(), lower.data(), g, channels,
              reinterpret_cast<std::uint8_t*>(dst + static_cast<std::ptrdiff_t>(y - part.top) * dst_stride));
  }
}

// Which of the three ways a size is resampled in.
enum class Way { kBlocks, kShrink, kSmooth };

Way WayOf(int src_width, int src_height, int dst_width, int dst_height) {
  if (dst_width % src_width == 0 && dst_height % src_height == 0) return Way::kBlocks;
  if (dst_width <= src_width && dst_height <= src_height) return Way::kShrink;
  return Way::kSmooth;
}

}  // namespace

void Resize(int src_width, int src_height, const ReadRows& read, std::uint32_t* dst,
            int dst_width, int dst_height, std::ptrdiff_t dst_stride) {
  ResizePart(src_width, src_height, read, dst, dst_width, dst_height, Part{0, 0, dst_width, dst_height},
             dst_stride);
}

void ResizePart(int src_width, int src_height, const ReadRows& read, std::uint32_t* dst,
                int dst_width, int dst_height, const Part& part, std::ptrdiff_t dst_stride) {
  RowStream rows(read, src_width, src_height);
  switch (WayOf(src_width, src_height, dst_width, dst_height)) {
    case Way::kBlocks:
      return Blocks(src_width, src_height, rows, dst, dst_width, dst_height, part, dst_stride);
    case Way::kShrink:
      return Shrink(src_width, src_height, rows, dst, dst_width, dst_height, part, dst_stride);
    case Way::kSmooth:
      return Smooth(src_width, src_height, rows, dst, dst_width, dst_height, part, dst_stride);
  }
}

Columns SourceColumns(int src_width, int src_height, int dst_width, int dst_height, const Part& part) {
  switch (WayOf(src_width, src_height, dst_width, dst_height)) {
    case Way::kBlocks: {
      const int kx = dst_width / src_width;
      return {part.left / kx, (part.right - 1) / kx + 1};
    }
    case Way::kShrink: {
      const int taps = BoxTaps(src_width, dst_width, kEvenHorizontalTaps);
      return {BoxStart(src_width, dst_width, taps, part.left),
              BoxStart(src_width, dst_width, taps, part.right - 1) + taps};
    }
    case Way::kSmooth:
      break;
  }
  const int first = static_cast<int>(BilinearPosition(src_width, dst_width, part.left) >> 8);
  const int last = static_cast<int>(BilinearPosition(src_width, dst_width, part.right - 1) >> 8);
  return {first, std::min(last + 1, src_width - 1) + 1};
}

void OpaqueRow(const std::uint32_t* in, std::uint32_t* out, int count, bool keyed,
               std::uint32_t key) {
  int i = 0;
#if defined(FENWISP_RESAMPLE_SSE2)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i k = _mm_set1_epi32(static_cast<int>(key & 0x00FFFFFF));
  for (; i + 3 < count; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    __m128i r = _mm_or_si128(p, opaque);
    if (keyed) r = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(p, colour), k), r);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t p = in[i];
    out[i] = keyed && (p & 0x00FFFFFF) == (key & 0x00FFFFFF) ? 0 : p | 0xFF000000u;
  }
}

bool VectorPath() {
#if defined(FENWISP_RESAMPLE_SSE2)
  return detail::ShrinkVectorPath() && detail::BoxRowsVectorPath();
#else
  return false;
#endif
}

}  // namespace fenwisp::resample
