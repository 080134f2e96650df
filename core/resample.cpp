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
  // Whether row y is in the band last read: Row(y) then reads nothing, and
  // the row asked for before stays valid.
  bool Holds(int y) const { return y >= top_ && y < top_ + count_; }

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

#if defined(FENWISP_RESAMPLE_SSE2)
// The horizontal weights as the vector path multiplies them, each weight
// in every 16-bit pair of lanes: per output pixel, for every four taps k to
// k + 3, the vectors (w[k], w[k + 2]) and (w[k + 1], w[k + 3]) (the pairs a
// load of four pixels unpacks into); for two taps left over,
// (w[k], w[k + 1]); for one, (w[k], 0).
int VectorsPerPixel(int taps) { return (taps + 1) / 2; }

// Vectors in memory aligned for them, as the multiply-adds read them: the
// heap of a 32-bit Windows program aligns to 8 bytes only, whatever the
// type asks for.
class Vectors {
 public:
  explicit Vectors(std::size_t count) : storage_(count * 4 + 3) {
    const auto at = reinterpret_cast<std::uintptr_t>(storage_.data());
    data_ = reinterpret_cast<__m128i*>((at + 15) & ~std::uintptr_t{15});
  }
  Vectors(Vectors&&) = default;  // the storage, and so the vectors, stay where they are
  Vectors(const Vectors&) = delete;
  Vectors& operator=(const Vectors&) = delete;

  __m128i* data() { return data_; }
  const __m128i* data() const { return data_; }

 private:
  std::vector<std::int32_t> storage_;
  __m128i* data_;
};

Vectors VectorWeights(const BoxWeights& h) {
  const int per_pixel = VectorsPerPixel(h.taps);
  Vectors vectors(h.start.size() * static_cast<std::size_t>(per_pixel));
  const auto pair = [](std::int16_t low, std::int16_t high) {
    return _mm_set1_epi32(static_cast<int>(static_cast<std::uint16_t>(low) |
                                           static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
  };
  for (std::size_t x = 0; x < h.start.size(); ++x) {
    const std::int16_t* w = &h.weight[x * static_cast<std::size_t>(h.taps)];
    __m128i* v = vectors.data() + x * static_cast<std::size_t>(per_pixel);
    int k = 0;
    for (; k + 3 < h.taps; k += 4) {
      *v++ = pair(w[k], w[k + 2]);
      *v++ = pair(w[k + 1], w[k + 3]);
    }
    if (k + 1 < h.taps) {
      *v++ = pair(w[k], w[k + 1]);
      k += 2;
    }
    if (k < h.taps) *v = pair(w[k], 0);
  }
  return vectors;
}

// One output pixel's four channels added to `sum`, from `taps` source
// pixels from p on; Taps 0 means any number (given at run time), else the
// loops are unrolled for it.
template <int Taps>
inline __m128i BoxPixel(const std::uint32_t* p, const __m128i* w, int taps, __m128i sum) {
  const __m128i zero = _mm_setzero_si128();
  const int n = Taps ? Taps : taps;
  int k = 0;
  for (; k + 3 < n; k += 4, w += 2) {
    // Four pixels as 16-bit channels, the first and third paired channel
    // by channel, and the second and fourth: two multiply-adds weigh all.
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i low = _mm_unpacklo_epi8(four, zero), high = _mm_unpackhi_epi8(four, zero);
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(low, high), *w));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpackhi_epi16(low, high), w[1]));
  }
  if (k + 1 < n) {
    __m128i two = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k)), zero);
    two = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(two, *w++));
    k += 2;
  }
  if (k < n) {
    __m128i one = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p[k])), zero);
    one = _mm_unpacklo_epi16(one, zero);
    sum = _mm_add_epi32(sum, _mm_madd_epi16(one, *w));
  }
  return sum;
}

// How far ahead of the pixels being weighed the horizontal pass asks for
// the source to be fetched: the processor's own prefetching falls behind a
// row streamed at this rate, and the pass then waits on memory for most
// of its time.
constexpr int kPrefetchBytes = 8192;
#endif

// Filtered rows are kept in pairs, an even source row with the odd one
// after it, each channel a 32-bit lane holding the even row's value in its
// low 16 bits and the odd row's in its high 16: as one multiply-add weighs
// two rows, so the vertical pass weighs them as they lie. Which half a
// horizontal pass writes:
enum class Half {
  kLow,        // the even row; the odd row's half becomes 0
  kHigh,       // the odd row, the even one's half becoming 0
  kHighOnLow,  // the odd row, beside the even one already there
  kBoth,       // both rows at once
};

#if defined(FENWISP_RESAMPLE_SSE2)
// The even row's four channels (with the rounding added) in the low
// halves of the lanes, the odd row's in the high ones.
inline __m128i Low(__m128i sum) { return _mm_srai_epi32(sum, kHorizontalBits); }
inline __m128i High(__m128i sum) {
  // sum >> kHorizontalBits << 16, in one shift: the sum is below 2^23.
  return _mm_and_si128(_mm_slli_epi32(sum, 16 - kHorizontalBits), _mm_set1_epi32(-65536));
}

// One output pixel of the even row, the odd one or both (as H says; the
// other is not read), into its place at `out`.
template <int Taps, Half H>
inline void BoxPixelInto(const std::uint32_t* even, const std::uint32_t* odd, const __m128i* w, int taps,
                         __m128i round, std::uint32_t* out) {
  __m128i* at = reinterpret_cast<__m128i*>(out);
  if constexpr (H == Half::kBoth) {
    const __m128i low = Low(BoxPixel<Taps>(even, w, taps, round));
    _mm_storeu_si128(at, _mm_or_si128(low, High(BoxPixel<Taps>(odd, w, taps, round))));
  } else if constexpr (H == Half::kLow) {
    _mm_storeu_si128(at, Low(BoxPixel<Taps>(even, w, taps, round)));
  } else if constexpr (H == Half::kHigh) {
    _mm_storeu_si128(at, High(BoxPixel<Taps>(odd, w, taps, round)));
  } else {
    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), High(BoxPixel<Taps>(odd, w, taps, round))));
  }
}

// Two output pixels whose four taps start at the same source pixel (see
// ShareWindows), of the even row, the odd one or both, from one load and
// one unpacking of those pixels per row.
template <Half H>
inline void SharedPairInto(const std::uint32_t* even, const std::uint32_t* odd, const __m128i* w, __m128i round,
                           std::uint32_t* out) {
  const auto weigh = [&](const std::uint32_t* p, __m128i& a, __m128i& b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_unpacklo_epi8(four, zero), high = _mm_unpackhi_epi8(four, zero);
    const __m128i first_third = _mm_unpacklo_epi16(low, high), second_fourth = _mm_unpackhi_epi16(low, high);
    a = _mm_add_epi32(_mm_add_epi32(round, _mm_madd_epi16(first_third, w[0])), _mm_madd_epi16(second_fourth, w[1]));
    b = _mm_add_epi32(_mm_add_epi32(round, _mm_madd_epi16(first_third, w[2])), _mm_madd_epi16(second_fourth, w[3]));
  };
  __m128i* at = reinterpret_cast<__m128i*>(out);
  __m128i a, b;
  if constexpr (H == Half::kBoth) {
    __m128i odd_a, odd_b;
    weigh(even, a, b);
    weigh(odd, odd_a, odd_b);
    _mm_storeu_si128(at, _mm_or_si128(Low(a), High(odd_a)));
    _mm_storeu_si128(at + 1, _mm_or_si128(Low(b), High(odd_b)));
  } else if constexpr (H == Half::kLow) {
    weigh(even, a, b);
    _mm_storeu_si128(at, Low(a));
    _mm_storeu_si128(at + 1, Low(b));
  } else if constexpr (H == Half::kHigh) {
    weigh(odd, a, b);
    _mm_storeu_si128(at, High(a));
    _mm_storeu_si128(at + 1, High(b));
  } else {
    weigh(odd, a, b);
    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), High(a)));
    _mm_storeu_si128(at + 1, _mm_or_si128(_mm_loadu_si128(at + 1), High(b)));
  }
}

template <int Taps, bool Shared, Half H>
void BoxRowOf(const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h,
              const Vectors& weights, int first, int dst_width, std::uint32_t* out) {
  const int per_pixel = VectorsPerPixel(h.taps);
  const __m128i round = _mm_set1_epi32(1 << (kHorizontalBits - 1));
  const __m128i* w = weights.data() + static_cast<std::ptrdiff_t>(first) * per_pixel;
  const int* start = h.start.data() + first;
  // A hint only, never read: an address past the source is harmless.
  // One row is fetched kPrefetchBytes ahead; two rows, each as far ahead
  // as the next pair's row (the rows of a band lie one after the other).
  const std::uint32_t* one = H == Half::kBoth || H == Half::kLow ? even : odd;
  const std::uintptr_t ahead = H == Half::kBoth ? 2 * (reinterpret_cast<std::uintptr_t>(odd) -
                                                     reinterpret_cast<std::uintptr_t>(even))
                                                : kPrefetchBytes;
  const auto prefetch = [&](const std::uint32_t* p) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) + ahead), _MM_HINT_T0);
  };
  int x = 0;
  for (; x + 1 < dst_width; x += 2, w += 2 * per_pixel) {
    const int a = start[x], b = start[x + 1];
    prefetch(one + a);
    if (H == Half::kBoth) prefetch(odd + a);
    if constexpr (Shared) {
      SharedPairInto<H>(even + a, odd + a, w, round, out + 4 * x);
    } else {
      BoxPixelInto<Taps, H>(even + a, odd + a, w, h.taps, round, out + 4 * x);
      BoxPixelInto<Taps, H>(even + b, odd + b, w + per_pixel, h.taps, round, out + 4 * x + 4);
    }
  }
  if (x < dst_width) BoxPixelInto<Taps, H>(even + start[x], odd + start[x], w, h.taps, round, out + 4 * x);
}

template <int Taps, bool Shared = false>
void BoxRowIn(Half half, const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h,
              const Vectors& weights, int first, int dst_width, std::uint32_t* out) {
  switch (half) {
    // The row not read stands in for the other, so that no null pointer
    // is offset.
    case Half::kLow: return BoxRowOf<Taps, Shared, Half::kLow>(even, even, h, weights, first, dst_width, out);
    case Half::kHigh: return BoxRowOf<Taps, Shared, Half::kHigh>(odd, odd, h, weights, first, dst_width, out);
    case Half::kHighOnLow:
      return BoxRowOf<Taps, Shared, Half::kHighOnLow>(odd, odd, h, weights, first, dst_width, out);
    case Half::kBoth: return BoxRowOf<Taps, Shared, Half::kBoth>(even, odd, h, weights, first, dst_width, out);
  }
}

// Where every two output pixels from `first` on, the one and the next,
// weigh source pixels within the four taps of the one (an output pixel
// covering at most one and a half source pixels: 67 % and larger), the
// next's taps are moved to start where the one's do, weights and all, so
// that the pair is weighed from one load (SharedPairInto). The weights of
// every pixel stay what they are. Returns whether it did.
bool ShareWindows(BoxWeights& b, int first) {
  if (b.taps != 4) return false;
  const auto dst = static_cast<int>(b.start.size());
  const auto fits = [&](int x) {
    const int shift = b.start[static_cast<std::size_t>(x)] - b.start[static_cast<std::size_t>(x - 1)];
    for (int k = 0; k < b.taps; ++k) {
      const int at = k + shift;
      if (b.weight[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(k)] != 0 && (at < 0 || at >= 4)) {
        return false;
      }
    }
    return true;
  };
  for (int x = first + 1; x < dst; x += 2) {
    if (!fits(x)) return false;
  }
  for (int x = first + 1; x < dst; x += 2) {
    const int shift = b.start[static_cast<std::size_t>(x)] - b.start[static_cast<std::size_t>(x - 1)];
    std::int16_t* w = &b.weight[static_cast<std::size_t>(x) * 4];
    std::int16_t moved[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      if (w[k] != 0) moved[k + shift] = w[k];
    }
    std::copy(moved, moved + 4, w);
    b.start[static_cast<std::size_t>(x)] = b.start[static_cast<std::size_t>(x - 1)];
  }
  return true;
}
#endif

// The horizontal pass: the box weights of every output pixel, and what
// the vector path multiplies with.
class Horizontal {
 public:
  // `first` is the first output pixel the passes are asked for.
  Horizontal(int src, int dst, int first)
      : box_(Box(src, dst, kEvenHorizontalTaps))
#if defined(FENWISP_RESAMPLE_SSE2)
        , shared_(ShareWindows(box_, first)), vectors_(VectorWeights(box_))
#endif
  {
    (void)first;
  }

  // The even source row, the odd one or both (as `half` says; the other
  // may be null), for the `width` output pixels from `first` on, into
  // their halves of a pair of filtered rows.
  void Rows(Half half, const std::uint32_t* even, const std::uint32_t* odd, int first, int width,
            std::uint32_t* out) const {
#if defined(FENWISP_RESAMPLE_SSE2)
    switch (box_.taps) {
      case 2: return BoxRowIn<2>(half, even, odd, box_, vectors_, first, width, out);
      case 3: return BoxRowIn<3>(half, even, odd, box_, vectors_, first, width, out);
      case 4:
        if (shared_) return BoxRowIn<4, true>(half, even, odd, box_, vectors_, first, width, out);
        return BoxRowIn<4>(half, even, odd, box_, vectors_, first, width, out);
      case 6: return BoxRowIn<6>(half, even, odd, box_, vectors_, first, width, out);
      case 8: return BoxRowIn<8>(half, even, odd, box_, vectors_, first, width, out);
      default: return BoxRowIn<0>(half, even, odd, box_, vectors_, first, width, out);
    }
#else
    if (half == Half::kBoth || half == Half::kLow) PlainRow(even, first, width, 0, out);
    if (half == Half::kHigh) std::fill(out, out + 4 * width, 0);
    if (half != Half::kLow) PlainRow(odd, first, width, 16, out);
#endif
  }

 private:
#if !defined(FENWISP_RESAMPLE_SSE2)
  // One row's channels into the half of the lanes from bit `shift` on
  // (the low half is written, the high one added to it).
  void PlainRow(const std::uint32_t* row, int first, int width, int shift, std::uint32_t* out) const {
    const int taps = box_.taps;
    const std::int16_t* w = box_.weight.data() + static_cast<std::ptrdiff_t>(first) * taps;
    for (int x = 0; x < width; ++x, w += taps) {
      const std::uint32_t* p = row + box_.start[static_cast<std::size_t>(first + x)];
      for (int c = 0; c < 4; ++c) {
        std::int32_t sum = 0;
        for (int k = 0; k < taps; ++k) sum += w[k] * static_cast<std::int32_t>((p[k] >> (8 * c)) & 0xFF);
        const auto value = static_cast<std::uint32_t>((sum + (1 << (kHorizontalBits - 1))) >> kHorizontalBits);
        std::uint32_t& lane = out[4 * x + c];
        lane = shift == 0 ? value : lane | value << shift;
      }
    }
  }
#endif


 private:
  BoxWeights box_;
#if defined(FENWISP_RESAMPLE_SSE2)
  bool shared_;
  Vectors vectors_;
#endif
};

// A pair of filtered rows and the vertical weights of its two rows (0 for
// a row the output row does not weigh) in one 32-bit word, the even row's
// in the low 16 bits.
struct WeighedPair {
  const std::uint32_t* lanes;
  std::uint32_t weights;
};

// The vertical pass weighs up to this many pairs at once: four rows in a
// row lie in three pairs at most, as many as a shrink to a quarter or more
// weighs for an output row, so the usual shrinks write each output row
// straight from its pairs; more add up in 32-bit sums between groups.
constexpr int kGroupPairs = 3;

// Filtered rows hold their channels in multiples of this (4 pixels), the
// vertical pass's step; the channels past the part's are 0.
constexpr int kChannelStep = 16;

#if defined(FENWISP_RESAMPLE_SSE2)
// Four channels of the pairs weighed into `sum`.
template <int Pairs>
inline __m128i AddPairs(const WeighedPair* pairs, const __m128i* w, int c, __m128i sum) {
  const auto lanes = [&](int p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs[p].lanes + c)); };
  sum = _mm_add_epi32(sum, _mm_madd_epi16(lanes(0), w[0]));
  if constexpr (Pairs > 1) sum = _mm_add_epi32(sum, _mm_madd_epi16(lanes(1), w[1]));
  if constexpr (Pairs > 2) sum = _mm_add_epi32(sum, _mm_madd_epi16(lanes(2), w[2]));
  return sum;
}

// Four pixels at a time, for 1 to 3 pairs; each combination of first and
// last group has a loop of its own.
template <int Pairs, bool First, bool Last>
void WeighPairs(const WeighedPair* pairs, std::int32_t* sums, int channels, std::uint32_t* out, int width) {
  static_assert(Pairs >= 1 && Pairs <= kGroupPairs);
  __m128i w[kGroupPairs];
  for (int p = 0; p < Pairs; ++p) w[p] = _mm_set1_epi32(static_cast<int>(pairs[p].weights));
  const __m128i round = _mm_set1_epi32(1 << (kFinalShift - 1));
  const auto from = [&](int c) {
    return First ? round : _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + c));
  };
  for (int c = 0; c < channels; c += kChannelStep) {
    const __m128i s0 = AddPairs<Pairs>(pairs, w, c, from(c));
    const __m128i s1 = AddPairs<Pairs>(pairs, w, c + 4, from(c + 4));
    const __m128i s2 = AddPairs<Pairs>(pairs, w, c + 8, from(c + 8));
    const __m128i s3 = AddPairs<Pairs>(pairs, w, c + 12, from(c + 12));
    if constexpr (!Last) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c), s0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c + 4), s1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c + 8), s2);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c + 12), s3);
    } else {
      const __m128i pixels =
          _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(s0, kFinalShift), _mm_srai_epi32(s1, kFinalShift)),
                           _mm_packs_epi32(_mm_srai_epi32(s2, kFinalShift), _mm_srai_epi32(s3, kFinalShift)));
      const int x = c / 4;
      if (x + 4 <= width) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixels);
      } else {
        alignas(16) std::uint32_t four[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(four), pixels);
        std::copy(four, four + (width - x), out + x);
      }
    }
  }
}

template <int Pairs>
void WeighPairsOf(const WeighedPair* pairs, bool first, bool last, std::int32_t* sums, int channels,
                  std::uint32_t* out, int width) {
  if (first && last) return WeighPairs<Pairs, true, true>(pairs, sums, channels, out, width);
  if (first) return WeighPairs<Pairs, true, false>(pairs, sums, channels, out, width);
  if (last) return WeighPairs<Pairs, false, true>(pairs, sums, channels, out, width);
  WeighPairs<Pairs, false, false>(pairs, sums, channels, out, width);
}
#endif

// One group of pairs weighed into an output row: `sums` starts from the
// rounding (`first`) or from the groups before, and the last group writes
// the rounded pixels to `out` instead of adding to `sums`. `channels` is a
// multiple of kChannelStep, `width` the pixels written.
void WeighGroup(const WeighedPair* pairs, int count, bool first, bool last, std::int32_t* sums, int channels,
                std::uint32_t* out, int width) {
#if defined(FENWISP_RESAMPLE_SSE2)
  switch (count) {
    case 1: return WeighPairsOf<1>(pairs, first, last, sums, channels, out, width);
    case 2: return WeighPairsOf<2>(pairs, first, last, sums, channels, out, width);
    default: return WeighPairsOf<3>(pairs, first, last, sums, channels, out, width);
  }
#else
  constexpr std::int32_t kRound = 1 << (kFinalShift - 1);
  for (int c = 0; c < channels; ++c) {
    std::int32_t sum = first ? kRound : sums[c];
    for (int p = 0; p < count; ++p) {
      const std::uint32_t lanes = pairs[p].lanes[c], w = pairs[p].weights;
      sum += static_cast<std::int32_t>((w & 0xFFFF) * (lanes & 0xFFFF) + (w >> 16) * (lanes >> 16));
    }
    if (!last) {
      sums[c] = sum;
    } else if (c / 4 < width) {
      if (c % 4 == 0) out[c / 4] = 0;
      out[c / 4] |= std::min<std::uint32_t>(static_cast<std::uint32_t>(sum >> kFinalShift), 255) << (8 * (c % 4));
    }
  }
#endif
}

// The pairs of filtered rows the vertical pass weighs, in slots: a row is
// filtered once, when it is first asked for, and kept while the output
// rows that weigh it may still ask (a shared row serves two output rows).
class FilteredRows {
 public:
  // `needed` tells for each source row whether it is weighed at all.
  FilteredRows(const Horizontal& horizontal, RowStream& rows, const std::vector<bool>& needed, int first,
               int width, int channels)
      : horizontal_(horizontal), rows_(rows), needed_(needed), first_(first), width_(width), channels_(channels),
        buffer_(static_cast<std::size_t>(kSlots) * static_cast<std::size_t>(channels), 0) {
    std::fill(std::begin(pair_), std::end(pair_), -1);
    std::fill(std::begin(filled_), std::end(filled_), 0);
  }

  // The pair holding source row sy, filtered; the slots in `keep` (those
  // of the group being weighed) stay as they are.
  const std::uint32_t* Row(int sy, unsigned keep) {
    const int pair = sy / 2;
    int slot = -1;
    for (int s = 0; s < kSlots; ++s) {
      if (pair_[s] == pair) slot = s;
    }
    if (slot < 0) {
      // The slot of the lowest pair outside the group: rows are asked for
      // top to bottom, so that one is not asked for again.
      for (int s = 0; s < kSlots; ++s) {
        if (!(keep >> s & 1) && (slot < 0 || pair_[s] < pair_[slot])) slot = s;
      }
      pair_[slot] = pair;
      filled_[slot] = 0;
    }
    const unsigned half = 1u << (sy & 1);
    if (!(filled_[slot] & half)) {
      std::uint32_t* lanes = Slot(slot);
      if (sy % 2 == 0) {
        // With the odd row in the same band, both in one pass.
        const std::uint32_t* even = rows_.Row(sy);
        if (sy + 1 < static_cast<int>(needed_.size()) && needed_[static_cast<std::size_t>(sy + 1)] &&
            rows_.Holds(sy + 1)) {
          horizontal_.Rows(Half::kBoth, even, rows_.Row(sy + 1), first_, width_, lanes);
          filled_[slot] = 3;
        } else {
          horizontal_.Rows(Half::kLow, even, nullptr, first_, width_, lanes);
          filled_[slot] = 1;
        }
      } else {
        horizontal_.Rows(filled_[slot] & 1 ? Half::kHighOnLow : Half::kHigh, nullptr, rows_.Row(sy), first_,
                         width_, lanes);
        filled_[slot] |= 2;
      }
    }
    return Slot(slot);
  }

  int SlotOf(const std::uint32_t* lanes) const {
    return static_cast<int>((lanes - buffer_.data()) / channels_);
  }

 private:
  // Three pairs for a group, and the one before it.
  static constexpr int kSlots = kGroupPairs + 1;

  std::uint32_t* Slot(int s) { return buffer_.data() + static_cast<std::ptrdiff_t>(s) * channels_; }

  const Horizontal& horizontal_;
  RowStream& rows_;
  const std::vector<bool>& needed_;
  int first_;
  int width_;
  int channels_;
  std::vector<std::uint32_t> buffer_;
  int pair_[kSlots];
  unsigned filled_[kSlots];
};

// Horizontal pass per source row (each row once, as it streams by), then
// the vertical weights over the rows of each output row, a group of pairs
// of filtered rows at a time.
void Shrink(int src_width, int src_height, RowStream& rows, std::uint32_t* dst, int dst_width,
            int dst_height, const Part& part, std::ptrdiff_t dst_stride) {
  const Horizontal h(src_width, dst_width, part.left);
  const BoxWeights v = Box(src_height, dst_height, false);
  const int width = part.right - part.left;
  const int channels = (4 * width + kChannelStep - 1) / kChannelStep * kChannelStep;
  std::vector<bool> needed(static_cast<std::size_t>(src_height), false);
  for (int y = part.top; y < part.bottom; ++y) {
    for (int k = 0; k < v.taps; ++k) {
      if (v.weight[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.taps) + static_cast<std::size_t>(k)]) {
        needed[static_cast<std::size_t>(v.start[static_cast<std::size_t>(y)] + k)] = true;
      }
    }
  }
  FilteredRows filtered(h, rows, needed, part.left, width, channels);
  std::vector<std::int32_t> sums;
  for (int y = part.top; y < part.bottom; ++y) {
    std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(y - part.top) * dst_stride;
    const std::int16_t* w = &v.weight[static_cast<std::size_t>(y) * static_cast<std::size_t>(v.taps)];
    const int start = v.start[static_cast<std::size_t>(y)];
    WeighedPair group[kGroupPairs];
    int count = 0, last_pair = -1;
    unsigned keep = 0;
    bool first = true;
    for (int k = 0; k < v.taps; ++k) {
      if (w[k] == 0) continue;
      const int sy = start + k;
      if (sy / 2 != last_pair && count == kGroupPairs) {
        if (sums.empty()) sums.resize(static_cast<std::size_t>(channels));
        WeighGroup(group, count, first, false, sums.data(), channels, out, width);
        first = false;
        count = 0;
        keep = 0;
      }
      const std::uint32_t* lanes = filtered.Row(sy, keep);
      if (sy / 2 != last_pair) {
        group[count++] = {lanes, 0};
        keep |= 1u << filtered.SlotOf(lanes);
        last_pair = sy / 2;
      }
      group[count - 1].weights |= static_cast<std::uint32_t>(static_cast<std::uint16_t>(w[k])) << (16 * (sy & 1));
    }
    WeighGroup(group, count, first, true, sums.data(), channels, out, width);
  }
}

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
