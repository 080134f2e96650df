// The box filter's shrink: the filtered rows kept in pairs as the
// horizontal pass (core/resample_box_rows.cpp) leaves them, then the
// vertical weights over them for each output row (core/resample_passes.h).
#include <cstring>
#include <vector>

#include "core/resample_passes.h"

namespace fenwisp::resample::detail {

namespace {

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

// Sixteen channels (four pixels) from channel c on, the pairs weighed and
// added to what `from` gives for each four.
struct Sixteen {
  __m128i s0, s1, s2, s3;
};

template <int Pairs, typename From>
inline Sixteen WeighSixteen(const WeighedPair* pairs, const __m128i* w, int c, From from) {
  return {AddPairs<Pairs>(pairs, w, c, from(c)), AddPairs<Pairs>(pairs, w, c + 4, from(c + 4)),
          AddPairs<Pairs>(pairs, w, c + 8, from(c + 8)), AddPairs<Pairs>(pairs, w, c + 12, from(c + 12))};
}

// The four pixels of sixteen finished sums, rounded: (s + 2^20) >> 21 is
// ((s >> 20) + 1) >> 1, one rounding average with 0 for eight channels
// once packed to 16 bits (s >> 20 is at most 510), instead of the rounding
// added to every sum.
inline __m128i Pixels(const Sixteen& f) {
  constexpr int kHalf = kFinalShift - 1;
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_packs_epi32(_mm_srai_epi32(f.s0, kHalf), _mm_srai_epi32(f.s1, kHalf));
  const __m128i high = _mm_packs_epi32(_mm_srai_epi32(f.s2, kHalf), _mm_srai_epi32(f.s3, kHalf));
  return _mm_packus_epi16(_mm_avg_epu16(low, zero), _mm_avg_epu16(high, zero));
}

// Four pixels at a time, for 1 to 3 pairs; each combination of first and
// last group has a loop of its own. The last group's pixels past the
// whole fours of `width` go through a small buffer after the loop, so
// that the loop calls nothing and keeps its vectors in registers.
template <int Pairs, bool First, bool Last>
void WeighPairs(const WeighedPair* pairs, std::int32_t* sums, int channels, std::uint32_t* out, int width) {
  static_assert(Pairs >= 1 && Pairs <= kGroupPairs);
  __m128i w[kGroupPairs];
  for (int p = 0; p < Pairs; ++p) w[p] = _mm_set1_epi32(static_cast<int>(pairs[p].weights));
  // The first group starts from 0: Pixels adds the rounding.
  const auto from = [&](int c) {
    return First ? _mm_setzero_si128() : _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + c));
  };
  if constexpr (!Last) {
    for (int c = 0; c < channels; c += kChannelStep) {
      const Sixteen f = WeighSixteen<Pairs>(pairs, w, c, from);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c), f.s0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c + 4), f.s1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c + 8), f.s2);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + c + 12), f.s3);
    }
  } else {
    const int whole = width / 4 * kChannelStep;
    for (int c = 0; c < whole; c += kChannelStep) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c / 4), Pixels(WeighSixteen<Pairs>(pairs, w, c, from)));
    }
    if (whole < 4 * width) {
      alignas(16) std::uint32_t four[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(four), Pixels(WeighSixteen<Pairs>(pairs, w, whole, from)));
      std::copy(four, four + (width - whole / 4), out + whole / 4);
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

// One group of pairs weighed into an output row: the first group starts
// afresh, a later one from the `sums` of the groups before; the last writes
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

}  // namespace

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


bool ShrinkVectorPath() {
#if defined(FENWISP_RESAMPLE_SSE2)
  return true;
#else
  return false;
#endif
}

}  // namespace fenwisp::resample::detail
