// What the two files of resampling share (core/resample.cpp, and the box
// filter's shrink in core/resample_shrink.cpp): whether the vector path is
// built, the fixed-point weights, the caller's rows as a stream, the box
// filter's taps and the shrink itself. No Windows here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/resample.h"

// The vector path wherever the compiler may use SSE2; with
// FENWISP_PLAIN_RESAMPLE the plain path alone, as a compiler without SSE2
// builds it (its tests run it on any machine).
#if defined(__SSE2__) && !defined(FENWISP_PLAIN_RESAMPLE)
#define FENWISP_RESAMPLE_SSE2 1
#include <emmintrin.h>
#endif
// Beside SSE2, the horizontal pass's four taps with SSSE3's byte shuffles,
// in functions of their own taken only where the processor says it runs
// them; FENWISP_SSE2_RESAMPLE leaves them out (its tests run the SSE2 path
// on any machine).
#if defined(FENWISP_RESAMPLE_SSE2) && !defined(FENWISP_SSE2_RESAMPLE) && defined(__GNUC__)
#define FENWISP_RESAMPLE_SSSE3 1
#define FENWISP_SSSE3 __attribute__((target("ssse3")))
#include <cpuid.h>
#include <tmmintrin.h>
#endif

namespace fenwisp::resample::detail {

// Weights are fixed-point: those of one output pixel add up to kOne
// exactly, so a flat area stays exactly its colour.
inline constexpr int kWeightBits = 14;
inline constexpr std::int64_t kOne = 1 << kWeightBits;
// The horizontal pass keeps 7 fractional bits (255 << 7 fits a signed
// 16-bit lane); the vertical pass then adds 14 more.
inline constexpr int kHorizontalBits = 7;
inline constexpr int kFinalShift = kHorizontalBits + kWeightBits;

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

// The box filter's taps per output pixel (an even number with
// `even_taps`), and the first of output pixel i's `taps` source pixels.
int BoxTaps(int src, int dst, bool even_taps);
int BoxStart(int src, int dst, int taps, std::int64_t i);
// The horizontal pass takes its taps in pairs (BoxPixel).
inline constexpr bool kEvenHorizontalTaps = true;

// The box filter along one axis. Output pixel i covers [i*src, (i+1)*src)
// in units where source pixel j spans [j*dst, (j+1)*dst); each source pixel
// weighs what it covers of that. Every output pixel has `taps` weights from
// `start` on (zeros where it covers less), and start + taps <= src, so a
// fixed number of pixels can be read for each without reaching past the row.
// No weight is below 0, and those of an output pixel add up to kOne: a
// weighed sum of bytes lies within 0 to 255 << kWeightBits.
struct BoxWeights {
  int taps = 0;
  std::vector<int> start;
  std::vector<std::int16_t> weight;  // taps per output pixel
};


BoxWeights Box(int src, int dst, bool even_taps);

#if defined(FENWISP_RESAMPLE_SSE2)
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

// The horizontal pass: the box weights of every output pixel, and what
// the vector path multiplies with.
class Horizontal {
 public:
  // `first` is the first output pixel the passes are asked for.
  Horizontal(int src, int dst, int first);

  // The even source row, the odd one or both (as `half` says; the other
  // may be null), for the `width` output pixels from `first` on, into
  // their halves of a pair of filtered rows.
  void Rows(Half half, const std::uint32_t* even, const std::uint32_t* odd, int first, int width,
            std::uint32_t* out) const;

 private:
#if !defined(FENWISP_RESAMPLE_SSE2)
  // One row's channels into the half of the lanes from bit `shift` on
  // (the low half is written, the high one added to it).
  void PlainRow(const std::uint32_t* row, int first, int width, int shift, std::uint32_t* out) const;
#endif

  BoxWeights box_;
#if defined(FENWISP_RESAMPLE_SSE2)
  bool shared_;
  Vectors vectors_;
#endif
#if defined(FENWISP_RESAMPLE_SSSE3)
  bool ssse3_;  // four taps with the byte shuffles
#endif
};

// The box filter's shrink of `part` of the picture at dst_width x
// dst_height, its rows `dst_stride` pixels apart.
void Shrink(int src_width, int src_height, RowStream& rows, std::uint32_t* dst, int dst_width,
            int dst_height, const Part& part, std::ptrdiff_t dst_stride);

// Whether the shrink's files were built with the vector path: VectorPath
// says yes only when every file of resampling was.
bool ShrinkVectorPath();
bool BoxRowsVectorPath();
// Whether the horizontal pass weighs four taps with SSSE3's byte shuffles:
// built with them, on a processor that runs them.
bool BoxRowsByteShuffles();

}  // namespace fenwisp::resample::detail
