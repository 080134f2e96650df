// The picture in another orientation: a still picture's pixels turned into
// a DIB section of their own (read band by band from a device bitmap, or
// in place from a DIB section), the pixels as read kept beside it; an
// animation turns each frame on its own canvas (picture/gif_animation.cpp).
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/band.h"
#include "core/error.h"
#include "picture/bitmap.h"
#include "win/dib.h"

namespace fenwisp {

namespace {

constexpr char kNoMemoryToTurn[] = "メモリが不足しているため画像を回転できません";

// `source`, `width` x `height` as read, turned into a new top-down 32-bit
// DIB section; null when memory or the system's objects run out. A DIB
// section's pixels are moved as they are, alpha included; a device
// bitmap's come through GetDIBits a band at a time, so the copy holds no
// second whole picture.
UniqueBitmap TurnedCopy(HBITMAP source, int width, int height, Orientation o) {
  std::uint32_t* out = nullptr;
  UniqueBitmap turned = o.SwapsSides() ? MakeDib32Section(height, width, out) : MakeDib32Section(width, height, out);
  if (!turned || !out) return {};
  GdiFlush();
  DIBSECTION section{};
  if (GetObjectW(source, sizeof section, &section) == sizeof section && section.dsBm.bmBits &&
      section.dsBm.bmBitsPixel == 32) {
    // Every DIB section the program makes is top-down (win/dib.h, the
    // imaging component's reader), and the system does not say which way
    // one runs the same on every version.
    TurnPixels(o, static_cast<const std::uint32_t*>(section.dsBm.bmBits), width, height, {0, 0, width, height},
               out);
    return turned;
  }
  std::vector<std::uint32_t> band;
  try {
    band.resize(static_cast<std::size_t>(width) * kBandRows);
  } catch (const std::bad_alloc&) {
    return {};
  }
  const WindowDc screen;
  // Scan lines of a bottom-up DIB count from the bottom, and so do the
  // band's rows.
  BITMAPINFO bottom_up = Dib32Header(width, height);
  for (int top = 0; top < height; top += kBandRows) {
    const int count = std::min(kBandRows, height - top);
    if (GetDIBits(screen.get(), source, static_cast<UINT>(height - top - count), static_cast<UINT>(count),
                  band.data(), &bottom_up, DIB_RGB_COLORS) != count) {
      return {};
    }
    for (int i = 0; i < count; ++i) {
      const int y = top + count - 1 - i;
      TurnPixels(o, band.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width), width, height,
                 {0, y, width, y + 1}, out);
    }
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
