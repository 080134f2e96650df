// BMP reader: RLE8 and RLE4 streams.
#include <algorithm>

#include "core/bmp_format.h"

namespace fenwisp::bmp::detail {

namespace {

// One stream's decoding: where it is in the stored rows, and which colours
// it has given. Each step takes the bytes of one code after its first two.
//
// The stream only ever moves forward through the stored rows (runs and
// end-of-line go right or up, deltas go right and up), so a pixel it passes
// without setting can never be set later. Such pixels are given colour
// index 0 as the stream passes them, instead of clearing the whole picture
// first: each pixel is written once.
class RleDecoder {
 public:
  RleDecoder(const Layout& l, bool four, std::uint32_t* pixels)
      : width_(l.info.width),
        height_(l.info.height),
        four_(four),
        pal_(l.palette),
        background_(l.palette[0]),
        row_(pixels + static_cast<std::size_t>(l.info.height - 1) * l.info.width) {}

  Status Decode(const std::uint8_t* p, const std::uint8_t* end) {
    for (;;) {
      if (end - p < 2) return Status::kInvalid;  // ended before the picture did
      const unsigned count = p[0];
      const unsigned value = p[1];
      p += 2;
      if (count != 0) {
        if (!Run(count, value)) return Status::kInvalid;
        continue;
      }
      switch (value) {
        case 0:  // end of line
          FinishRows(0);
          if (y_ == height_) return Done();
          break;
        case 1:  // end of bitmap
          FinishRows(height_ - 1 - y_);
          return Done();
        case 2:  // delta: move right and up
          if (end - p < 2 || !Delta(p[0], p[1])) return Status::kInvalid;
          p += 2;
          break;
        default:  // absolute: `value` literal pixels, padded to a 16-bit word
          p = Absolute(value, p, end);
          if (!p) return Status::kInvalid;
          break;
      }
    }
  }

 private:
  // A run of `count` pixels of one index (RLE8), or of two alternating
  // (RLE4). False when it goes past the row's end.
  bool Run(unsigned count, unsigned value) {
    if (count > static_cast<unsigned>(width_ - x_)) return false;
    std::uint32_t* d = row_ + x_;
    if (!four_) {
      const std::uint32_t c = pal_[value];
      seen_ |= c;
      std::fill(d, d + count, c);
    } else {
      const std::uint32_t c0 = pal_[value >> 4];
      const std::uint32_t c1 = count > 1 ? pal_[value & 15] : c0;
      seen_ |= c0 | c1;
      unsigned i = 0;
      for (; i + 2 <= count; i += 2) {
        d[i] = c0;
        d[i + 1] = c1;
      }
      if (i < count) d[i] = c0;
    }
    x_ += static_cast<int>(count);
    return true;
  }

  // `n` literal indices at `p`: the stream after them and their padding,
  // or null when they go past the row's end or the stream's.
  const std::uint8_t* Absolute(unsigned n, const std::uint8_t* p, const std::uint8_t* end) {
    if (n > static_cast<unsigned>(width_ - x_)) return nullptr;
    const std::size_t bytes = four_ ? (n + 1) / 2 : n;
    const std::size_t padded = (bytes + 1) & ~std::size_t{1};
    if (static_cast<std::size_t>(end - p) < padded) return nullptr;
    std::uint32_t* d = row_ + x_;
    for (unsigned i = 0; i < n; ++i) {
      const unsigned index = !four_ ? p[i] : (i & 1) ? (p[i / 2] & 15) : (p[i / 2] >> 4);
      const std::uint32_t c = pal_[index];
      seen_ |= c;
      d[i] = c;
    }
    x_ += static_cast<int>(n);
    return p + padded;
  }

  // Moves `dx` right and `dy` up, giving index 0 to what it passes. False
  // when that leaves the picture.
  bool Delta(int dx, int dy) {
    if (dx > width_ - x_ || dy >= height_ - y_) return false;
    const int to_x = x_ + dx;
    if (dy > 0) FinishRows(dy - 1);
    std::fill(row_ + x_, row_ + to_x, background_);
    x_ = to_x;
    return true;
  }

  // Gives index 0 to the rest of row y and the `rows` rows after it, and
  // moves to the start of the row after those (if there is one).
  void FinishRows(int rows) {
    std::fill(row_ + x_, row_ + width_, background_);
    for (int i = 0; i < rows; ++i) {
      row_ -= width_;
      std::fill(row_, row_ + width_, background_);
    }
    x_ = 0;
    y_ += rows + 1;
    if (y_ < height_) row_ -= width_;
  }

  // A picture that used an index its colour table does not hold is broken.
  Status Done() const { return (seen_ & kMissingEntry) ? Status::kInvalid : Status::kOk; }

  const int width_;
  const int height_;
  const bool four_;
  const std::uint32_t* pal_;
  const std::uint32_t background_;
  std::uint32_t seen_ = 0;
  int x_ = 0;
  int y_ = 0;  // stored row, counted from the bottom
  std::uint32_t* row_;
};

}  // namespace

// Decodes an RLE8 (four == false) or RLE4 stream into a bottom-up picture.
Status DecodeRle(const std::uint8_t* p, const std::uint8_t* end, const Layout& l, bool four,
                 std::uint32_t* pixels) {
  return RleDecoder(l, four, pixels).Decode(p, end);
}

}  // namespace fenwisp::bmp::detail
