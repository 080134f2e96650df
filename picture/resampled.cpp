// A picture at another size: the pixels are fetched a band at a time
// (picture/bitmap_bands.h: from the device bitmap through a band-sized DIB
// section, or read in place from a DIB section, an animation's canvas
// included) and resampled by core/resample.h into a DIB section's bits.
#include <cstdint>
#include <new>
#include <vector>

#include "core/resample.h"
#include "picture/bitmap.h"
#include "picture/bitmap_bands.h"
#include "win/dib.h"

namespace fenwisp {

UniqueBitmap Bitmap::Resampled(int width, int height, bool keyed, COLORREF key) const {
  if (!Handle() || width <= 0 || height <= 0) return {};
  std::uint32_t* out = nullptr;
  UniqueBitmap scaled = MakeDib32Section(width, height, out);
  if (!scaled || !out || !ResampleInto(out, width, height, keyed, key)) return {};
  return scaled;
}

// Resampling holds its weights and a band of rows: a lack of memory for
// them is a picture that cannot be shown, told by the result, not thrown
// past the caller (an animation's timer among them).
bool Bitmap::ResampleInto(std::uint32_t* out, int width, int height, bool keyed, COLORREF key) const {
  return ResamplePartInto(out, width, height, resample::Part{0, 0, width, height}, keyed, key);
}

// Each copy is the one before it resampled to half its size (rounded up),
// the first read from the picture as any resampling reads it, keyed.
const Bitmap::ShrunkCopy* Bitmap::NearestShrunkCopy(int width, int height, bool keyed, COLORREF key) const {
  if (animation_ || width * 2 > width_ || height * 2 > height_) return nullptr;
  try {
    if (shrunk_.empty() || shrunk_keyed_ != keyed || shrunk_key_ != key) {
      shrunk_.clear();
      shrunk_keyed_ = keyed;
      shrunk_key_ = key;
      ShrunkCopy half{(width_ + 1) / 2, (height_ + 1) / 2, {}};
      half.pixels.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height));
      if (!ResampleInto(half.pixels.data(), half.width, half.height, keyed, key)) return nullptr;
      shrunk_.push_back(std::move(half));
      while (shrunk_.back().width > 1 && shrunk_.back().height > 1) {
        const ShrunkCopy& last = shrunk_.back();
        ShrunkCopy next{(last.width + 1) / 2, (last.height + 1) / 2, {}};
        next.pixels.resize(static_cast<std::size_t>(next.width) * static_cast<std::size_t>(next.height));
        resample::Resize(
            last.width, last.height,
            [&last](int top, int) { return last.pixels.data() + static_cast<std::size_t>(top) * last.width; },
            next.pixels.data(), next.width, next.height, next.width);
        shrunk_.push_back(std::move(next));
      }
    }
  } catch (const std::bad_alloc&) {
    shrunk_.clear();
    return nullptr;
  }
  const ShrunkCopy* nearest = nullptr;
  for (const ShrunkCopy& copy : shrunk_) {
    if (copy.width >= width && copy.height >= height) nearest = &copy;
  }
  return nearest;
}

namespace {

bool PartFits(int width, int height, const resample::Part& part) {
  return part.left >= 0 && part.top >= 0 && part.right <= width && part.bottom <= height &&
         part.left < part.right && part.top < part.bottom;
}

// The source's rows a band at a time as 32-bit pixels. Only a cut-out read
// in place is used as it is; anything else is made opaque (and keyed) on
// the way, in the band it was copied into, or into a band of its own when
// read in place. Only the columns the part reads are fetched and
// converted: the part of a photo many screens wide costs what the part
// does.
class BandSource {
 public:
  BandSource(HBITMAP source, int width, bool transparent, bool keyed, COLORREF key,
             const resample::Columns& columns)
      : bands_(source, width, BitmapBands::Sections::kOwnInPlace, columns.left, columns.right), width_(width),
        transparent_(transparent), key_out_(keyed && !transparent), key_pixel_(PixelOfColor(key)),
        left_(columns.left), across_(columns.right - columns.left) {}

  // The bands, and the band an opaque picture read in place is made
  // opaque into: plain memory, as nothing but the resampling reads it (an
  // animation's every frame would otherwise make and free a bitmap of the
  // system's); false when the system has no bands to give. Memory for the
  // band runs out as std::bad_alloc, which the caller takes as a picture
  // that cannot be shown.
  bool Open() {
    if (!bands_.Open()) return false;
    if (bands_.InPlace() && !transparent_) {
      opaque_.resize(static_cast<std::size_t>(width_) * resample::kBandRows);
    }
    return true;
  }

  // Rows top .. top + count - 1 of the source.
  const std::uint32_t* Rows(int top, int count) {
    const std::uint32_t* rows = bands_.Rows(top, count);
    if (bands_.InPlace()) {
      if (transparent_) return rows;
      Opaque(rows, opaque_.data(), count);
      return opaque_.data();
    }
    copied_ = copied_ && rows;
    Opaque(bands_.Band(), bands_.Band(), count);
    return bands_.Band();
  }

  // A band the system did not copy was resampled as whatever the band held
  // before.
  bool Copied() const { return copied_; }

 private:
  void Opaque(const std::uint32_t* rows, std::uint32_t* out, int count) const {
    for (int row = 0; row < count; ++row) {
      const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(left_);
      resample::OpaqueRow(rows + at, out + at, across_, key_out_, key_pixel_);
    }
  }

  BitmapBands bands_;
  const int width_;
  const bool transparent_;
  const bool key_out_;
  const std::uint32_t key_pixel_;
  const int left_;
  const int across_;
  std::vector<std::uint32_t> opaque_;
  bool copied_ = true;
};

}  // namespace

bool Bitmap::ResamplePartInto(std::uint32_t* out, int width, int height, const resample::Part& part, bool keyed,
                              COLORREF key, bool shrunk_copies, std::ptrdiff_t out_stride) const {
  const HBITMAP source = Handle();
  if (!source || !out || width <= 0 || height <= 0 || !PartFits(width, height, part)) return false;
  const std::ptrdiff_t stride = out_stride > 0 ? out_stride : part.right - part.left;
  if (const ShrunkCopy* copy = shrunk_copies ? NearestShrunkCopy(width, height, keyed, key) : nullptr) {
    try {
      resample::ResizePart(
          copy->width, copy->height,
          [copy](int top, int) { return copy->pixels.data() + static_cast<std::size_t>(top) * copy->width; },
          out, width, height, part, stride);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  try {
    BandSource band(source, width_, transparent_, keyed, key,
                    resample::SourceColumns(width_, height_, width, height, part));
    if (!band.Open()) return false;
    // A band the system does not copy would be resampled as whatever the
    // band held before: the whole result is given up instead.
    resample::ResizePart(
        width_, height_, [&band](int top, int count) { return band.Rows(top, count); }, out, width, height,
        part, stride);
    GdiFlush();
    return band.Copied();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace fenwisp
