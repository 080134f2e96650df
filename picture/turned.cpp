// The picture in another orientation: a still picture's pixels turned into
// a DIB section of their own (read band by band from a device bitmap, or
// in place from a DIB section: picture/bitmap_bands.h), the pixels as read
// kept beside it; an animation turns each frame on its own canvas
// (picture/gif_animation.cpp).
#include <algorithm>
#include <cstdint>

#include "core/band.h"
#include "core/error.h"
#include "picture/bitmap.h"
#include "picture/bitmap_bands.h"
#include "win/dib.h"

namespace fenwisp {

namespace {

constexpr char kNoMemoryToTurn[] = "メモリが不足しているため画像を回転できません";

// `source`, `width` x `height` as read, turned into a new top-down 32-bit
// DIB section; null when memory or the system's objects run out. A DIB
// section's pixels are moved as they are, alpha included; a device
// bitmap's come a band at a time, so the copy holds no second whole
// picture.
UniqueBitmap TurnedCopy(HBITMAP source, int width, int height, Orientation o) {
  std::uint32_t* out = nullptr;
  UniqueBitmap turned = o.SwapsSides() ? MakeDib32Section(height, width, out) : MakeDib32Section(width, height, out);
  if (!turned || !out) return {};
  BitmapBands bands(source, width, BitmapBands::Sections::kOwnInPlace);
  if (!bands.Open()) return {};
  for (int top = 0; top < height; top += kBandRows) {
    const int count = std::min(kBandRows, height - top);
    const std::uint32_t* rows = bands.Rows(top, count);
    if (!rows) return {};
    TurnPixels(o, rows, width, height, {0, top, width, top + count}, out);
  }
  GdiFlush();
  return turned;
}

}  // namespace

void Bitmap::SetOrientation(Orientation o) {
  if (o == orientation_) return;
  // The shrunk copies were made in the old orientation.
  shrunk_.clear();
  if (animation_) {
    if (!animation_->SetOrientation(o)) throw Error(kNoMemoryToTurn);
    orientation_ = o;
    width_ = animation_->Width();
    height_ = animation_->Height();
    return;
  }
  const int read_width = orientation_.SwapsSides() ? height_ : width_;
  const int read_height = orientation_.SwapsSides() ? width_ : height_;
  UniqueBitmap turned;
  if (!o.Upright() && bitmap_) {
    turned = TurnedCopy(bitmap_.get(), read_width, read_height, o);
    if (!turned) throw Error(kNoMemoryToTurn);
  }
  turned_ = std::move(turned);
  orientation_ = o;
  width_ = o.SwapsSides() ? read_height : read_width;
  height_ = o.SwapsSides() ? read_width : read_height;
}

COLORREF Bitmap::KeyColour() const {
  if (animation_) return ColorOfPixel(animation_->KeyPixel());
  if (!turned_) return Pixel(0, 0);
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  SelectGuard select(dc.get(), bitmap_.get());
  return GetPixel(dc.get(), 0, 0);
}

}  // namespace fenwisp
