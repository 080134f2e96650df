#include "picture/bitmap_bands.h"

#include "core/band.h"
#include "win/dib.h"

namespace fenwisp {

BitmapBands::BitmapBands(HBITMAP bitmap, int width, Sections sections, int left, int right)
    : bitmap_(bitmap), width_(width), left_(left), across_(right - left) {
  DIBSECTION section{};
  in_place_ = sections == Sections::kOwnInPlace && GetObjectW(bitmap, sizeof section, &section) == sizeof section &&
              section.dsBm.bmBits != nullptr && section.dsBm.bmBitsPixel == 32;
  bits_ = in_place_ ? static_cast<const std::uint32_t*>(section.dsBm.bmBits) : nullptr;
}

// A copied bitmap is BitBlt into a band-sized DIB section: the system
// converts any bitmap's format to 32 bits on the way, and only the
// columns asked for are fetched.
bool BitmapBands::Open() {
  if (in_place_) {
    // What GDI still has queued for the bitmap is drawn before its bits
    // are read.
    GdiFlush();
    return true;
  }
  band_ = MakeDib32Section(width_, kBandRows, band_bits_);
  if (!band_ || !band_bits_) return false;
  band_dc_.reset(CreateCompatibleDC(nullptr));
  source_dc_.reset(CreateCompatibleDC(nullptr));
  if (!band_dc_ || !source_dc_) return false;
  band_select_.emplace(band_dc_.get(), band_.get());
  source_select_.emplace(source_dc_.get(), bitmap_);
  return band_select_->Selected() && source_select_->Selected();
}

const std::uint32_t* BitmapBands::Rows(int top, int count) {
  if (in_place_) return bits_ + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_);
  if (!band_bits_ || !BitBlt(band_dc_.get(), left_, 0, across_, count, source_dc_.get(), left_, top, SRCCOPY)) {
    return nullptr;
  }
  GdiFlush();
  return band_bits_;
}

}  // namespace fenwisp
