// A bitmap's rows read a band at a time (kBandRows of core/band.h), top to
// bottom, as 32-bit pixels: the one way the program reads the pixels of a
// bitmap it did not make as a DIB section, a device bitmap above all (a
// bitmap file's, the clipboard's CF_BITMAP).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "win/handles.h"

namespace fenwisp {

class BitmapBands {
 public:
  // Where a 32-bit DIB section's rows are taken from. The program's own
  // are top-down (win/dib.h, the imaging component's reader) and are read
  // in place; one from elsewhere may run either way, and the system does
  // not say which the same on every version, so it is copied as any other
  // bitmap is.
  enum class Sections { kOwnInPlace, kCopied };

  // The rows of `bitmap`, `width` pixels wide; of a copied bitmap only the
  // columns left .. right - 1 are fetched (the others of a band hold
  // nothing of meaning), so a part many screens wide costs what it reads.
  BitmapBands(HBITMAP bitmap, int width, Sections sections, int left, int right);
  BitmapBands(HBITMAP bitmap, int width, Sections sections) : BitmapBands(bitmap, width, sections, 0, width) {}
  BitmapBands(const BitmapBands&) = delete;
  BitmapBands& operator=(const BitmapBands&) = delete;

  // The band and the DCs a copied bitmap goes through; false when the
  // system has none to give (or the bitmap cannot be selected: another DC
  // holds it).
  bool Open();
  // Read in place: Rows() points into the bitmap's own bits.
  bool InPlace() const { return in_place_; }
  // Rows top .. top + count - 1 (count at most kBandRows), row r of them at
  // r * width, packed, 0xAARRGGBB (the fourth byte as the bitmap holds it);
  // null when the system did not copy them.
  const std::uint32_t* Rows(int top, int count);
  // The band the rows of a copied bitmap are fetched into, kBandRows rows
  // of `width` pixels, to be worked on where it lies (null in place).
  std::uint32_t* Band() const { return band_bits_; }

 private:
  const HBITMAP bitmap_;
  const int width_;
  const int left_;
  const int across_;
  bool in_place_ = false;
  const std::uint32_t* bits_ = nullptr;
  UniqueBitmap band_;
  std::uint32_t* band_bits_ = nullptr;
  UniqueMemoryDc band_dc_, source_dc_;
  std::optional<SelectGuard> band_select_, source_select_;  // released before the DCs
};

}  // namespace fenwisp
