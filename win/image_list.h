// A list of small icons, kept as copies, each also rendered once into a
// 32-bit bitmap with alpha that a menu item can show beside its caption.
// A menu that is open holds a share of the bitmaps it shows, so deleting an
// image meanwhile (the temp menu rebuilt by a drop) never leaves the open
// menu painting a freed bitmap: the bitmap goes when the menu closes.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "win/handles.h"

namespace fenwisp {

class ImageList {
 public:
  ImageList(int width, int height) : width_(width), height_(height) {}

  // Adds a copy of the icon; returns its index, or -1 when it cannot be
  // added (a null or broken icon). The caller keeps its own handle.
  int AddIcon(HICON icon);
  void Delete(int index);
  int Count() const { return static_cast<int>(images_.size()); }
  // The menu bitmap of an image, shared with the list, or null; the handle
  // stays valid while the share is held.
  std::shared_ptr<const UniqueBitmap> MenuBitmap(int index) const;

 private:
  struct Image {
    UniqueIcon icon;
    std::shared_ptr<const UniqueBitmap> bitmap;
  };
  int width_;
  int height_;
  std::vector<Image> images_;
};

}  // namespace fenwisp
