#include "core/resample.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The vector path wherever the compiler may use SSE2; with
// FENWISP_PLAIN_RESAMPLE the plain path alone, as a compiler without SSE2
// builds it (its tests run it on any machine).
#if defined(__SSE2__) && !defined(FENWISP_PLAIN_RESAMPLE)
#define FENWISP_RESAMPLE_SSE2 1
#include <emmintrin.h>
#endif

namespace fenwisp::resample {

namespace {

// Weights are fixed-point: those of one output pixel add up to kOne
// exactly, so a flat area stays exactly its colour.
constexpr int kWeightBits = 14;
constexpr std::int64_t kOne = 1 << kWeightBits;
// The horizontal pass keeps 7 fractional bits (255 << 7 fits a signed
// 16-bit lane); the vertical pass then adds 14 more.
constexpr int kHorizontalBits = 7;
constexpr int kFinalShift = kHorizontalBits + kWeightBits;

// The caller's bands, one row at a time, in order.
class RowStream {
 public:
  RowStream(const ReadRows& read, int width, int height)
      : read_(read), width_(width), height_(height) {}
  const std::uint32_t* Row(int y) {
    if (y < top_ || y >= top_ + count_) {
      top_ = y;
      count_ = std::min(kBandRows, height_ - y);
      band_ = read_(top_, count_);
    }
    return band_ + static_cast<std::ptrdiff_t>(y - top_) * width_;
  }

 private:
  const ReadRows& read_;
  int width_;
  int height_;
  int top_ = 0;
  int count_ = 0;
  const std::uint32_t* band_ = nullptr;
};

// The box filter along one axis. Output pixel i covers [i*src, (i+1)*src)
// in units where source pixel j spans [j*dst, (j+1)*dst); each source pixel
// weighs what it covers of that. Every output pixel has `taps` weights from
// `start` on (zeros where it covers less), and start + taps <= src, so a
// fixed number of pixels can be read for each without reaching past the row.
struct BoxWeights {
  int taps = 0;
  std::vector<int> start;
  std::vector<std::int16_t> weight;  // taps per output pixel
};

int BoxTaps(int src, int dst, bool even_taps) {
  int taps = 0;
  for (std::int64_t i = 0; i < dst; ++i) {
    const std::int64_t first = i * src / dst, last = ((i + 1) * src - 1) / dst;
    taps = std::max(taps, static_cast<int>(last - first + 1));
  }
  if (even_taps && taps % 2) ++taps;
  return std::min(taps, src);
}

// The first of output pixel i's `taps` source pixels.
int BoxStart(int src, int dst, int taps, std::int64_t i) {
  return std::min(static_cast<int>(i * src / dst), src - taps);
}

// The horizontal pass takes its taps in pairs (BoxPixel).
constexpr bool kEvenHorizontalTaps = true;

BoxWeights Box(int src, int dst, bool even_taps) {
  BoxWeights b;
  b.taps = BoxTaps(src, dst, even_taps);
  b.start.resize(static_cast<std::size_t>(dst));
  b.weight.assign(static_cast<std::size_t>(dst) * static_cast<std::size_t>(b.taps), 0);
  for (std::int64_t i = 0; i < dst; ++i) {
    const std::int64_t first = i * src / dst, last = ((i + 1) * src - 1) / dst;
    const int start = BoxStart(src, dst, b.taps, i);
    b.start[static_cast<std::size_t>(i)] = start;
    std::int16_t* w = &b.weight[static_cast<std::size_t>(i) * static_cast<std::size_t>(b.taps)];
    std::int64_t sum = 0;
    int largest = 0;
    for (std::int64_t j = first; j <= last; ++j) {
      const std::int64_t cover =
          std::min((j + 1) * dst, (i + 1) * src) - std::max(j * dst, i * src);
      const auto value = static_cast<std::int16_t>((cover * kOne + src / 2) / src);
      const int at = static_cast<int>(j) - start;
      w[at] = value;
      sum += value;
      if (value > w[largest]) largest = at;
    }
    // Rounding leaves the sum a little off kOne: the largest weight takes
    // the difference.
    w[largest] = static_cast<std::int16_t>(w[largest] + (kOne - sum));
  }
  return b;
}

// The weights of BoxWeights in pairs, as one multiply-add takes them: the
// low 16 bits weigh the first pixel of a pair, the high 16 the second (an
// odd last weight is paired with 0).
std::vector<std::int32_t> PairedWeights(const BoxWeights& h) {
  const int pairs = (h.taps + 1) / 2;
  std::vector<std::int32_t> paired(h.start.size() * static_cast<std::size_t>(pairs));
  for (std::size_t x = 0; x < h.start.size(); ++x) {
    const std::int16_t* w = &h.weight[x * static_cast<std::size_t>(h.taps)];
    for (int k = 0; k < h.taps; k += 2) {
      const std::uint32_t second = k + 1 < h.taps ? static_cast<std::uint16_t>(w[k + 1]) : 0;
      paired[x * static_cast<std::size_t>(pairs) + static_cast<std::size_t>(k / 2)] =
          static_cast<std::int32_t>(static_cast<std::uint16_t>(w[k]) | second << 16);
    }
  }
  return paired;
}

#if defined(FENWISP_RESAMPLE_SSE2)
// One output pixel from `taps` source pixels from p on; Taps 0 means any
// number (given at run time), else the loop is unrolled for it.
template <int Taps>
inline __m128i BoxPixel(const std::uint32_t* p, const std::int32_t* paired, int taps) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = zero;
  const int n = Taps ? Taps : taps;
  int k = 0;
  for (; k + 1 < n; k += 2) {
    // Two pixels as 16-bit channels, paired channel by channel, so one
    // multiply-add weighs both.
    __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k)), zero);
    two = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(two, _mm_set1_epi32(paired[k / 2])));
  }
  if (k < n) {
    __m128i one = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p[k])), zero);
    one = _mm_unpacklo_epi16(one, zero);
    sum = _mm_add_epi32(sum, _mm_madd_epi16(one, _mm_set1_epi32(paired[k / 2] & 0xFFFF)));
  }
  return sum;
}

template <int Taps>
void BoxRowOf(const std::uint32_t* row, const BoxWeights& h, const std::vector<std::int32_t>& paired,
              int first, int dst_width, std::int16_t* out) {
  const int pairs = (h.taps + 1) / 2;
  const __m128i round = _mm_set1_epi32(1 << (kHorizontalBits - 1));
  const std::int32_t* w = paired.data() + static_cast<std::ptrdiff_t>(first) * pairs;
  const int* start = h.start.data() + first;
  int x = 0;
  for (; x + 1 < dst_width; x += 2, w += 2 * pairs) {
    __m128i a = BoxPixel<Taps>(row + start[x], w, h.taps);
    __m128i b = BoxPixel<Taps>(row + start[x + 1], w + pairs, h.taps);
    a = _mm_srai_epi32(_mm_add_epi32(a, round), kHorizontalBits);
    b = _mm_srai_epi32(_mm_add_epi32(b, round), kHorizontalBits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(a, b));
  }
  if (x < dst_width) {
    __m128i a = BoxPixel<Taps>(row + start[x], w, h.taps);
    a = _mm_srai_epi32(_mm_add_epi32(a, round), kHorizontalBits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(a, a));
  }
}
#endif

// One source row filtered horizontally: 4 channels per output pixel, with
// kHorizontalBits fractional bits, for the `dst_width` output pixels from
// `first` on.
void BoxRow(const std::uint32_t* row, const BoxWeights& h, const std::vector<std::int32_t>& paired,
            int first, int dst_width, std::int16_t* out) {
#if defined(FENWISP_RESAMPLE_SSE2)
  switch (h.taps) {
    case 2: return BoxRowOf<2>(row, h, paired, first, dst_width, out);
    case 3: return BoxRowOf<3>(row, h, paired, first, dst_width, out);
    case 4: return BoxRowOf<4>(row, h, paired, first, dst_width, out);
    case 6: return BoxRowOf<6>(row, h, paired, first, dst_width, out);
    default: return BoxRowOf<0>(row, h, paired, first, dst_width, out);
  }
#else
  (void)paired;
  const int taps = h.taps;
  const std::int16_t* w = h.weight.data() + static_cast<std::ptrdiff_t>(first) * taps;
  for (int x = 0; x < dst_width; ++x, w += taps) {
    const std::uint32_t* p = row + h.start[static_cast<std::size_t>(first + x)];
    for (int c = 0; c < 4; ++c) {
      std::int32_t sum = 0;
      for (int k = 0; k < taps; ++k) sum += w[k] * static_cast<std::int32_t>((p[k] >> (8 * c)) & 0xFF);
      out[4 * x + c] = static_cast<std::int16_t>((sum + (1 << (kHorizontalBits - 1))) >> kHorizontalBits);
    }
  }
#endif
}

// acc += row * weight, channel by channel; `channels` is a multiple of 8.
void AddWeighted(const std::int16_t* row, int weight, std::int32_t* acc, int channels) {
#if defined(FENWISP_RESAMPLE_SSE2)
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi32(weight);  // (weight, 0) in each pair
  for (int i = 0; i < channels; i += 8) {
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    __m128i* a = reinterpret_cast<__m128i*>(acc + i);
    _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), _mm_madd_epi16(_mm_unpacklo_epi16(h, zero), w)));
    _mm_storeu_si128(a + 1,
                     _mm_add_epi32(_mm_loadu_si128(a + 1), _mm_madd_epi16(_mm_unpackhi_epi16(h, zero), w)));
  }
#else
  for (int i = 0; i < channels; ++i) acc[i] += row[i] * weight;
#endif
}

// The accumulated channels, rounded, as pixels.
void StoreRow(const std::int32_t* acc, std::uint32_t* out, int width) {
  constexpr std::int32_t kRound = 1 << (kFinalShift - 1);
  int x = 0;
#if defined(FENWISP_RESAMPLE_SSE2)
  const __m128i round = _mm_set1_epi32(kRound);
  for (; x + 1 < width; x += 2) {
    const __m128i* a = reinterpret_cast<const __m128i*>(acc + 4 * x);
    const __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm_loadu_si128(a), round), kFinalShift);
    const __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm_loadu_si128(a + 1), round), kFinalShift);
    const __m128i words = _mm_packs_epi32(lo, hi);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
  }
#endif
  for (; x < width; ++x) {
    std::uint32_t p = 0;
    for (int c = 0; c < 4; ++c) {
      const auto v = static_cast<std::uint32_t>((acc[4 * x + c] + kRound) >> kFinalShift);
      p |= std::min<std::uint32_t>(v, 255) << (8 * c);
    }
    out[x] = p;
  }
}

// Horizontal pass per source row (each row once, as it streams by), then
// the vertical weights over the rows of each output row. The one filtered
// row kept is the one an output row shares with the next.
void Shrink(int src_width, int src_height, RowStream& rows, std::uint32_t* dst, int dst_width,
            int dst_height, const Part& part, std::ptrdiff_t dst_stride) {
  const BoxWeights h = Box(src_width, dst_width, kEvenHorizontalTaps);
  const BoxWeights v = Box(src_height, dst_height, false);
  const std::vector<std::int32_t> paired = PairedWeights(h);
  const int width = part.right - part.left;
  const int channels = (4 * width + 7) / 8 * 8;
  std::vector<std::int16_t> filtered(static_cast<std::size_t>(channels), 0);
  std::vector<std::int32_t> acc(static_cast<std::size_t>(channels));
  int filtered_row = -1;
  for (int y = part.top; y < part.bottom; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    const std::int16_t* w = &v.weight[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.taps)];
    for (int k = 0; k < v.taps; ++k) {
      if (w[k] == 0) continue;
      const int sy = v.start[static_cast<std::size_t>(y)] + k;
      if (sy != filtered_row) {
        BoxRow(rows.Row(sy), h, paired, part.left, width, filtered.data());
        filtered_row = sy;
      }
      AddWeighted(filtered.data(), w[k], acc.data(), channels);
    }
    StoreRow(acc.data(), dst + static_cast<std::ptrdiff_t>(y - part.top) * dst_stride, width);
  }
}

// Each source pixel an exact kx x ky block: a row is widened once and
// copied to the block's other rows.
void Blocks(int src_width, int src_height, RowStream& rows, std::uint32_t* dst, int dst_width,
            int dst_height, const Part& part, std::ptrdiff_t dst_stride) {
  const int kx = dst_width / src_width, ky = dst_height / src_height;
  const int width = part.right - part.left;
  int widened = -1;  // the output row the source row was last widened into
  for (int y = part.top; y < part.bottom; ++y) {
    std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y - part.top) * dst_stride;
    if (widened >= 0 && y / ky == widened / ky) {
      std::memcpy(out, dst + static_cast<std::ptrdiff_t>(widened - part.top) * dst_stride,
                  static_cast<std::size_t>(width) * 4);
      continue;
    }
    const std::uint32_t* in = rows.Row(y / ky);
    std::uint32_t* o = out;
    int x = part.left;
    // The part of a block cut by the part's left edge, then whole blocks,
    // then the part of one cut by its right edge.
    for (; x < part.right && x % kx != 0; ++x) *o++ = in[x / kx];
    for (; x + kx <= part.right; x += kx) {
      const std::uint32_t p = in[x / kx];
#if defined(FENWISP_RESAMPLE_SSE2)
      if (kx % 4 == 0) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(p));
        for (int k = 0; k < kx; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), four);
        o += kx;
        continue;
      }
#endif
      for (int k = 0; k < kx; ++k) *o++ = p;
    }
    for (; x < part.right; ++x) *o++ = in[x / kx];
    widened = y;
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

void BilinearRow(const std::uint32_t* row, const Taps& t, int src_width, int first, int width,
                 std::uint16_t* out) {
  for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
    const int i = t.index[first + x], f = t.frac[first + x];
    const std::uint32_t a = row[i], b = row[std::min(i + 1, src_width - 1)];
    for (int c = 0; c < 4; ++c) {
      const auto pa = (a >> (8 * c)) & 0xFF, pb = (b >> (8 * c)) & 0xFF;
      out[4 * x + static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(pa * (256 - f) + pb * f);
    }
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
    std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y - part.top) * dst_stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) {
        const std::size_t i = 4 * static_cast<std::size_t>(x) + static_cast<std::size_t>(c);
        const std::uint32_t v = (upper[i] * static_cast<std::uint32_t>(256 - g) + lower[i] * static_cast<std::uint32_t>(g) + 32768) >> 16;
        p |= v << (8 * c);
      }
      out[x] = p;
    }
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
  return true;
#else
  return false;
#endif
}

}  // namespace fenwisp::resample
