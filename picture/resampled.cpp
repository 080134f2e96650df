// A picture at another size: the pixels are fetched a band at a time (from
// the device bitmap through a band-sized DIB section, or read in place from
// a DIB section, an animation's canvas included) and resampled by
// core/resample.h into a DIB section's bits.
#include <cstdint>
#include <memory>
#include <new>

#include "core/resample.h"
#include "picture/bitmap.h"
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

bool Bitmap::ResamplePartInto(std::uint32_t* out, int width, int height, const resample::Part& part, bool keyed,
                              COLORREF key, bool shrunk_copies) const {
  const HBITMAP source = Handle();
  if (!source || !out || width <= 0 || height <= 0) return false;
  if (part.left < 0 || part.top < 0 || part.right > width || part.bottom > height || part.left >= part.right ||
      part.top >= part.bottom) {
    return false;
  }
  if (const ShrunkCopy* copy = shrunk_copies ? NearestShrunkCopy(width, height, keyed, key) : nullptr) {
    try {
      resample::ResizePart(
          copy->width, copy->height,
          [copy](int top, int) { return copy->pixels.data() + static_cast<std::size_t>(top) * copy->width; },
          out, width, height, part, part.right - part.left);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  const std::uint32_t key_pixel = PixelOfColor(key);
  DIBSECTION section{};
  const bool in_place = GetObjectW(source, sizeof section, &section) == sizeof section &&
                        section.dsBm.bmBits != nullptr && section.dsBm.bmBitsPixel == 32;
  const auto* bits = in_place ? static_cast<const std::uint32_t*>(section.dsBm.bmBits) : nullptr;

  // A band of the source as 32-bit pixels. Only a cut-out read in place is
  // used as it is; anything else is copied into the band and made opaque
  // (and keyed) on the way.
  std::uint32_t* band_bits = nullptr;
  UniqueBitmap band;
  UniqueMemoryDc band_dc, source_dc;
  std::unique_ptr<SelectGuard> band_select, source_select;
  bool copied = true;
  try {
    if (!in_place) {
      band = MakeDib32Section(width_, resample::kBandRows, band_bits);
      if (!band || !band_bits) return false;
      band_dc.reset(CreateCompatibleDC(nullptr));
      source_dc.reset(CreateCompatibleDC(nullptr));
      if (!band_dc || !source_dc) return false;
      band_select = std::make_unique<SelectGuard>(band_dc.get(), band.get());
      source_select = std::make_unique<SelectGuard>(source_dc.get(), source);
      if (!band_select->Selected() || !source_select->Selected()) return false;
    } else if (!transparent_) {
      band = MakeDib32Section(width_, resample::kBandRows, band_bits);
      if (!band || !band_bits) return false;
    }
    const bool key_out = keyed && !transparent_;
    // Only the columns the part reads are fetched and converted: the part
    // of a photo many screens wide costs what the part does.
    const resample::Columns columns = resample::SourceColumns(width_, height_, width, height, part);
    const int across = columns.right - columns.left;
    const auto opaque = [&](const std::uint32_t* rows, int count) {
      for (int row = 0; row < count; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(columns.left);
        resample::OpaqueRow(rows + at, band_bits + at, across, key_out, key_pixel);
      }
    };
    // A band the system does not copy would be resampled as whatever the
    // band held before: the whole result is given up instead.
    resample::ResizePart(
        width_, height_,
        [&](int top, int count) -> const std::uint32_t* {
          if (in_place) {
            const std::uint32_t* rows = bits + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_);
            if (transparent_) return rows;
            opaque(rows, count);
            return band_bits;
          }
          copied = copied && BitBlt(band_dc.get(), columns.left, 0, across, count, source_dc.get(), columns.left,
                                    top, SRCCOPY);
          GdiFlush();
          opaque(band_bits, count);
          return band_bits;
        },
        out, width, height, part, part.right - part.left);
  } catch (const std::bad_alloc&) {
    return false;
  }
  GdiFlush();
  return copied;
}

}  // namespace fenwisp
