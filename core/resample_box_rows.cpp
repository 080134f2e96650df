// The box filter's weights and the shrink's horizontal pass: each source
// row weighed into its half of a pair of filtered rows (core/resample_passes.h).
#include <cstring>

#include "core/resample_passes.h"

namespace fenwisp::resample::detail {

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

namespace {

// What source pixel j covers of output pixel i, in units where the output
// pixel spans src.
std::int64_t Cover(int src, int dst, std::int64_t i, std::int64_t j) {
  return std::min((j + 1) * dst, (i + 1) * src) - std::max(j * dst, i * src);
}

// Takes `excess` units off the weights of output pixel i, one each off
// those rounded up the most (the first of equals first). Their rounding
// added at most half a unit each and `excess` units in all, so at least
// twice as many were rounded up, each to 1 or more: none goes below 0.
void TakeExcess(int src, int dst, std::int64_t i, std::int64_t first, std::int64_t last, std::int64_t excess,
                std::int16_t* w) {
  struct Rounded {
    std::int64_t up;  // how far the rounding raised it, in 1/src of a unit
    int at;
  };
  std::vector<Rounded> rounded;
  for (std::int64_t j = first; j <= last; ++j) {
    const int at = static_cast<int>(j - first);
    rounded.push_back({w[at] * static_cast<std::int64_t>(src) - Cover(src, dst, i, j) * kOne, at});
  }
  const auto more = [](const Rounded& a, const Rounded& b) { return a.up > b.up || (a.up == b.up && a.at < b.at); };
  std::nth_element(rounded.begin(), rounded.begin() + excess - 1, rounded.end(), more);
  for (std::int64_t k = 0; k < excess; ++k) --w[rounded[static_cast<std::size_t>(k)].at];
}

}  // namespace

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
      const auto value = static_cast<std::int16_t>((Cover(src, dst, i, j) * kOne + src / 2) / src);
      const int at = static_cast<int>(j) - start;
      w[at] = value;
      sum += value;
      if (value > w[largest]) largest = at;
    }
    // Rounding leaves the sum a little off kOne: the largest weight takes
    // the difference, unless that would leave it below 0 (an output pixel
    // covering some 180 source pixels or more, each weighing less than the
    // rounding's excess); the excess is then spread over the weights.
    if (w[largest] + (kOne - sum) >= 0) {
      w[largest] = static_cast<std::int16_t>(w[largest] + (kOne - sum));
    } else {
      TakeExcess(src, dst, i, first, last, sum - kOne, w + (first - start));
    }
  }
  return b;
}

namespace {

#if defined(FENWISP_RESAMPLE_SSE2)
// The horizontal weights as the vector path multiplies them, each weight
// in every 16-bit pair of lanes: per output pixel, for every four taps k to
// k + 3, the vectors (w[k], w[k + 2]) and (w[k + 1], w[k + 3]) (the pairs a
// load of four pixels unpacks into); for two taps left over,
// (w[k], w[k + 1]); for one, (w[k], 0).
int VectorsPerPixel(int taps) { return (taps + 1) / 2; }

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
    // The first two pixels' bytes interleaved with the last two's are
    // those pairs already; widening them to 16 bits is all that is left.
    const __m128i pairs = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k + 2)));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), *w));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), w[1]));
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

#if defined(FENWISP_RESAMPLE_SSE2)
// The even row's four channels (with the rounding added) in the low
// halves of the lanes, the odd row's in the high ones.
inline __m128i Low(__m128i sum) { return _mm_srai_epi32(sum, kHorizontalBits); }
inline __m128i High(__m128i sum) {
  // sum >> kHorizontalBits << 16, in one shift: the sum is below 2^23.
  return _mm_and_si128(_mm_slli_epi32(sum, 16 - kHorizontalBits), _mm_set1_epi32(-65536));
}
// Both rows from sums without the rounding: (s + 64) >> 7 is
// ((s >> 6) + 1) >> 1, and s >> 6 fits 16 bits (s is not below 0 and at
// most 255 << 14: see BoxWeights),
// so the even row's s >> 6 in the low halves (0 in the high ones) and
// the odd row's in the high halves (0 in the low ones): one rounding
// average of the two gives both, each half averaged with the 0 beside it.
inline __m128i Both(__m128i even_sum, __m128i odd_sum) {
  constexpr int kHalf = kHorizontalBits - 1;
  const __m128i low = _mm_srli_epi32(even_sum, kHalf);
  const __m128i high = _mm_and_si128(_mm_slli_epi32(odd_sum, 16 - kHalf), _mm_set1_epi32(-65536));
  return _mm_avg_epu16(low, high);
}

// One output pixel's sums of the even row, the odd one or both (as H
// says; the other is not used) into its place at `out`: both rows' sums
// without the rounding, one row's with it.
template <Half H>
inline void Put(std::uint32_t* out, __m128i even_sum, __m128i odd_sum) {
  __m128i* at = reinterpret_cast<__m128i*>(out);
  if constexpr (H == Half::kBoth) {
    _mm_storeu_si128(at, Both(even_sum, odd_sum));
  } else if constexpr (H == Half::kLow) {
    _mm_storeu_si128(at, Low(even_sum));
  } else if constexpr (H == Half::kHigh) {
    _mm_storeu_si128(at, High(odd_sum));
  } else {
    _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), High(odd_sum)));
  }
}

// What the sums of a row start from: 0 for both rows (Both adds the
// rounding), the rounding for one.
template <Half H>
inline __m128i From() {
  return H == Half::kBoth ? _mm_setzero_si128() : _mm_set1_epi32(1 << (kHorizontalBits - 1));
}
template <Half H>
inline constexpr bool kReadsEven = H == Half::kBoth || H == Half::kLow;
template <Half H>
inline constexpr bool kReadsOdd = H != Half::kLow;

// One output pixel of the even row, the odd one or both into its place.
template <int Taps, Half H>
inline void BoxPixelInto(const std::uint32_t* even, const std::uint32_t* odd, const __m128i* w, int taps,
                         std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  Put<H>(out, kReadsEven<H> ? BoxPixel<Taps>(even, w, taps, From<H>()) : zero,
         kReadsOdd<H> ? BoxPixel<Taps>(odd, w, taps, From<H>()) : zero);
}

// Two output pixels whose four taps start at the same source pixel (see
// ShareWindows), of the even row, the odd one or both, from one load and
// one unpacking of those pixels per row.
template <Half H>
inline void SharedPairInto(const std::uint32_t* even, const std::uint32_t* odd, const __m128i* w,
                           std::uint32_t* out) {
  const auto weigh = [&](const std::uint32_t* p, __m128i& a, __m128i& b) {
    const __m128i zero = _mm_setzero_si128(), from = From<H>();
    const __m128i pairs = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 2)));
    const __m128i first_third = _mm_unpacklo_epi8(pairs, zero), second_fourth = _mm_unpackhi_epi8(pairs, zero);
    a = _mm_add_epi32(_mm_add_epi32(from, _mm_madd_epi16(first_third, w[0])), _mm_madd_epi16(second_fourth, w[1]));
    b = _mm_add_epi32(_mm_add_epi32(from, _mm_madd_epi16(first_third, w[2])), _mm_madd_epi16(second_fourth, w[3]));
  };
  __m128i even_a = _mm_setzero_si128(), even_b = even_a, odd_a = even_a, odd_b = even_a;
  if constexpr (kReadsEven<H>) weigh(even, even_a, even_b);
  if constexpr (kReadsOdd<H>) weigh(odd, odd_a, odd_b);
  Put<H>(out, even_a, odd_a);
  Put<H>(out + 4, even_b, odd_b);
}

// The source fetched ahead of the pixels being weighed: a hint only, never
// read, so an address past the source is harmless. One row is fetched
// kPrefetchBytes ahead; two rows, each as far ahead as the next pair's row
// (the rows of a band lie one after the other).
template <Half H>
class Ahead {
 public:
  Ahead(const std::uint32_t* even, const std::uint32_t* odd) {
    const std::uint32_t* one = kReadsEven<H> ? even : odd;
    const std::uintptr_t ahead = H == Half::kBoth ? 2 * (reinterpret_cast<std::uintptr_t>(odd) -
                                                       reinterpret_cast<std::uintptr_t>(even))
                                                  : kPrefetchBytes;
    one_ = reinterpret_cast<std::uintptr_t>(one) + ahead;
    odd_ = reinterpret_cast<std::uintptr_t>(odd) + ahead;
  }
  // The source pixel `at` of the rows read, as far ahead.
  void Fetch(int at) const {
    Hint(one_, at);
    if constexpr (H == Half::kBoth) Hint(odd_, at);
  }

 private:
  static void Hint(std::uintptr_t row, int at) {
    _mm_prefetch(reinterpret_cast<const char*>(row + 4 * static_cast<std::uintptr_t>(at)), _MM_HINT_T0);
  }
  std::uintptr_t one_;
  std::uintptr_t odd_;
};

template <int Taps, bool Shared, Half H>
void BoxRowOf(const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h,
              const Vectors& weights, int first, int dst_width, std::uint32_t* out) {
  const int per_pixel = VectorsPerPixel(h.taps);
  const __m128i* w = weights.data() + static_cast<std::ptrdiff_t>(first) * per_pixel;
  const int* start = h.start.data() + first;
  const Ahead<H> ahead(even, odd);
  int x = 0;
  for (; x + 1 < dst_width; x += 2, w += 2 * per_pixel) {
    const int a = start[x], b = start[x + 1];
    ahead.Fetch(a);
    if constexpr (Shared) {
      SharedPairInto<H>(even + a, odd + a, w, out + 4 * x);
    } else {
      BoxPixelInto<Taps, H>(even + a, odd + a, w, h.taps, out + 4 * x);
      BoxPixelInto<Taps, H>(even + b, odd + b, w + per_pixel, h.taps, out + 4 * x + 4);
    }
  }
  if (x < dst_width) BoxPixelInto<Taps, H>(even + start[x], odd + start[x], w, h.taps, out + 4 * x);
}

template <int Taps, bool Shared>
struct Sse2Row {
  template <Half H>
  static void Of(const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h, const Vectors& weights,
                 int first, int dst_width, std::uint32_t* out) {
    BoxRowOf<Taps, Shared, H>(even, odd, h, weights, first, dst_width, out);
  }
};

#if defined(FENWISP_RESAMPLE_SSSE3)
// Four taps of one row from one load of their four pixels: two byte
// shuffles pair the first pixel's channels with the third's and the
// second's with the fourth's and widen them to 16 bits at once (an index
// with its top bit set gives 0), the work of two loads, an interleave and
// two unpacks on SSE2.
FENWISP_SSSE3 inline __m128i FourTaps(const std::uint32_t* p, const __m128i* w, __m128i sum) {
  const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i first_third = _mm_setr_epi8(0, -1, 8, -1, 1, -1, 9, -1, 2, -1, 10, -1, 3, -1, 11, -1);
  const __m128i second_fourth = _mm_setr_epi8(4, -1, 12, -1, 5, -1, 13, -1, 6, -1, 14, -1, 7, -1, 15, -1);
  sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_shuffle_epi8(four, first_third), w[0]));
  return _mm_add_epi32(sum, _mm_madd_epi16(_mm_shuffle_epi8(four, second_fourth), w[1]));
}

template <Half H>
FENWISP_SSSE3 inline void FourTapPixelInto(const std::uint32_t* even, const std::uint32_t* odd, const __m128i* w,
                                           std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  Put<H>(out, kReadsEven<H> ? FourTaps(even, w, From<H>()) : zero, kReadsOdd<H> ? FourTaps(odd, w, From<H>()) : zero);
}

// BoxRowOf's four taps with the byte shuffles.
template <Half H>
FENWISP_SSSE3 void FourTapRowOf(const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h,
                                const Vectors& weights, int first, int dst_width, std::uint32_t* out) {
  const __m128i* w = weights.data() + static_cast<std::ptrdiff_t>(first) * 2;
  const int* start = h.start.data() + first;
  const Ahead<H> ahead(even, odd);
  int x = 0;
  for (; x + 1 < dst_width; x += 2, w += 4) {
    const int a = start[x], b = start[x + 1];
    ahead.Fetch(a);
    FourTapPixelInto<H>(even + a, odd + a, w, out + 4 * x);
    FourTapPixelInto<H>(even + b, odd + b, w + 2, out + 4 * x + 4);
  }
  if (x < dst_width) FourTapPixelInto<H>(even + start[x], odd + start[x], w, out + 4 * x);
}

struct Ssse3Row {
  template <Half H>
  static void Of(const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h, const Vectors& weights,
                 int first, int dst_width, std::uint32_t* out) {
    FourTapRowOf<H>(even, odd, h, weights, first, dst_width, out);
  }
};

// Whether the processor runs SSSE3 (CPUID leaf 1, ECX bit 9), asked once:
// every resampling asks, and under a hypervisor CPUID traps to it.
bool HasSsse3() {
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSSE3) != 0;
  }();
  return has;
}
#endif

template <class Row>
void RowIn(Half half, const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h,
           const Vectors& weights, int first, int dst_width, std::uint32_t* out) {
  switch (half) {
    // The row not read stands in for the other, so that no null pointer
    // is offset.
    case Half::kLow: return Row::template Of<Half::kLow>(even, even, h, weights, first, dst_width, out);
    case Half::kHigh: return Row::template Of<Half::kHigh>(odd, odd, h, weights, first, dst_width, out);
    case Half::kHighOnLow: return Row::template Of<Half::kHighOnLow>(odd, odd, h, weights, first, dst_width, out);
    case Half::kBoth: return Row::template Of<Half::kBoth>(even, odd, h, weights, first, dst_width, out);
  }
}

template <int Taps, bool Shared = false>
void BoxRowIn(Half half, const std::uint32_t* even, const std::uint32_t* odd, const BoxWeights& h,
              const Vectors& weights, int first, int dst_width, std::uint32_t* out) {
  RowIn<Sse2Row<Taps, Shared>>(half, even, odd, h, weights, first, dst_width, out);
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

}  // namespace

Horizontal::Horizontal(int src, int dst, int first)
    : box_(Box(src, dst, kEvenHorizontalTaps))
#if defined(FENWISP_RESAMPLE_SSE2)
      , shared_(ShareWindows(box_, first)),
      vectors_(VectorWeights(box_))
#endif
#if defined(FENWISP_RESAMPLE_SSSE3)
      , ssse3_(box_.taps == 4 && !shared_ && HasSsse3())
#endif
{
  (void)first;
}

void Horizontal::Rows(Half half, const std::uint32_t* even, const std::uint32_t* odd, int first, int width,
                      std::uint32_t* out) const {
#if defined(FENWISP_RESAMPLE_SSE2)
    switch (box_.taps) {
      case 2: return BoxRowIn<2>(half, even, odd, box_, vectors_, first, width, out);
      case 3: return BoxRowIn<3>(half, even, odd, box_, vectors_, first, width, out);
      case 4:
        if (shared_) return BoxRowIn<4, true>(half, even, odd, box_, vectors_, first, width, out);
#if defined(FENWISP_RESAMPLE_SSSE3)
        if (ssse3_) return RowIn<Ssse3Row>(half, even, odd, box_, vectors_, first, width, out);
#endif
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

#if !defined(FENWISP_RESAMPLE_SSE2)
void Horizontal::PlainRow(const std::uint32_t* row, int first, int width, int shift, std::uint32_t* out) const {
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

bool BoxRowsByteShuffles() {
#if defined(FENWISP_RESAMPLE_SSSE3)
  return HasSsse3();
#else
  return false;
#endif
}

bool BoxRowsVectorPath() {
#if defined(FENWISP_RESAMPLE_SSE2)
  return true;
#else
  return false;
#endif
}

}  // namespace fenwisp::resample::detail
