// Every photo within reach: the list of photos in each photo's menu, each
// under its file name with a 16 x 16 picture of it, which makes the photo
// chosen current, shows it and opens its menu where it can be seen (so a
// photo that is empty, see-through or off screen can still be reached and
// closed); and one photo alone, the others hidden.
#include <algorithm>
#include <cstring>
#include <optional>

#include "photo_window/main_form.h"
#include "temp_menu/caption_rules.h"
#include "win/dib.h"

namespace fenwisp {

namespace {

constexpr int kListPictureSide = 16;

// A pixel of a 32-bit DIB section, whichever way its rows run; nothing for
// a bitmap that is not one or a point outside it.
std::optional<std::uint32_t> DibPixel(HBITMAP bitmap, int x, int y) {
  DIBSECTION dib{};
  if (!bitmap || GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib) return std::nullopt;
  const BITMAP& bm = dib.dsBm;
  if (!bm.bmBits || bm.bmBitsPixel != 32 || x < 0 || y < 0 || x >= bm.bmWidth || y >= bm.bmHeight) {
    return std::nullopt;
  }
  GdiFlush();
  const int row = dib.dsBmih.biHeight < 0 ? y : bm.bmHeight - 1 - y;
  const auto* bits = static_cast<const unsigned char*>(bm.bmBits) + static_cast<std::ptrdiff_t>(row) * bm.bmWidthBytes;
  std::uint32_t pixel;
  std::memcpy(&pixel, bits + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
  return pixel;
}

}  // namespace

// The photo as it stands on the desktop (its outline, or its key colour
// see-through), shrunk whole into the middle of a 16 x 16 picture.
std::shared_ptr<const UniqueBitmap> TMainForm::ListPicture() const {
  if (list_picture_ || Photo.Empty()) return list_picture_;
  const int w = Photo.Width(), h = Photo.Height();
  const int width = w >= h ? kListPictureSide : std::max(1, (w * kListPictureSide + h / 2) / h);
  const int height = h >= w ? kListPictureSide : std::max(1, (h * kListPictureSide + w / 2) / w);
  const UniqueBitmap shrunk = Photo.Resampled(width, height, TransparentColor(), Photo.KeyColour());
  std::uint32_t* pixels = nullptr;
  UniqueBitmap picture = MakeDib32Section(kListPictureSide, kListPictureSide, pixels);
  if (!shrunk || !picture || !pixels) return nullptr;
  GdiFlush();
  std::fill(pixels, pixels + kListPictureSide * kListPictureSide, 0u);
  const int left = (kListPictureSide - width) / 2, top = (kListPictureSide - height) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[(top + y) * kListPictureSide + left + x] = DibPixel(shrunk.get(), x, y).value_or(0);
    }
  }
  list_picture_ = std::make_shared<const UniqueBitmap>(std::move(picture));
  return list_picture_;
}

// With the key off the whole rectangle is drawn; with it on, a pixel of the
// key colour, or of no alpha in a picture with an outline, is see-through.
bool TMainForm::DrawnAt(POINT at) const {
  RECT window{};
  if (ClickThrough() || !GetWindowRect(Handle(), &window) || !PtInRect(&window, at)) return false;
  if (!TransparentColor()) return true;
  const int x = at.x - window.left, y = at.y - window.top;
  if (shown_) {
    const std::optional<std::uint32_t> pixel = DibPixel(shown_.get(), x, y);
    if (!pixel) return true;
    return frame_block_ > 0 ? (*pixel & 0xFFFFFF) != frame_key_ : (*pixel >> 24) != 0;
  }
  if (Photo.Transparent()) return DibPixel(Photo.Handle(), x, y).value_or(0xFF000000u) >> 24 != 0;
  return Photo.Pixel(x, y) != TransparentColorValue();
}

void TMainForm::OpenMenuWhereSeen() {
  RECT r{};
  GetWindowRect(Handle(), &r);
  POINT pointer{};
  GetCursorPos(&pointer);
  const POINT centre{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
  const ScreenPoint at = PhotoMenuPlace({r.left, r.top, r.right, r.bottom}, DrawnAt(centre), monitors_(),
                                        {pointer.x, pointer.y});
  PumPopupMenu.Popup(at.x, at.y);
}

void TMainForm::MnuHideOthersClick() { host_.Happened(*this, PhotoEvent::kHideOthersAsked); }

}  // namespace fenwisp
