#include "win/image_list.h"

#include <cstdint>

#include "win/dib.h"

namespace fenwisp {

int ImageList::AddIcon(HICON icon) {
  if (!icon) return -1;
  UniqueIcon copy(CopyIcon(icon));
  if (!copy) return -1;

  // A top-down 32-bit section; DrawIconEx fills it with the icon over a
  // transparent background, which menus draw with alpha.
  std::uint32_t* pixels = nullptr;
  UniqueBitmap bitmap = MakeDib32Section(width_, height_, pixels);
  if (!bitmap) return -1;
  {
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), bitmap.get());
    if (!DrawIconEx(dc.get(), 0, 0, copy.get(), width_, height_, 0, nullptr, DI_NORMAL)) return -1;
  }
  GdiFlush();
  // Icons without an alpha channel leave alpha at 0: make drawn pixels opaque.
  const int count = width_ * height_;
  bool has_alpha = false;
  for (int i = 0; i < count && !has_alpha; ++i) has_alpha = (pixels[i] >> 24) != 0;
  if (!has_alpha) {
    for (int i = 0; i < count; ++i) {
      if (pixels[i] & 0xFFFFFF) pixels[i] |= 0xFF000000u;
    }
  }
  images_.push_back(Image{std::move(copy), std::make_shared<const UniqueBitmap>(std::move(bitmap))});
  return Count() - 1;
}

void ImageList::Delete(int index) {
  if (index >= 0 && index < Count()) images_.erase(images_.begin() + index);
}

std::shared_ptr<const UniqueBitmap> ImageList::MenuBitmap(int index) const {
  return index >= 0 && index < Count() ? images_[static_cast<std::size_t>(index)].bitmap : nullptr;
}

}  // namespace fenwisp
