// A list of small icons, kept as copies, each also rendered once into a
// 32-bit bitmap with alpha that a menu item can show beside its caption.
#pragma once

#include <windows.h>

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
  // The menu bitmap of an image (owned by the list), or null.
  HBITMAP MenuBitmap(int index) const;

 private:
  struct Image {
    UniqueIcon icon;
    UniqueBitmap bitmap;
  };
  int width_;
  int height_;
  std::vector<Image> images_;
};

}  // namespace fenwisp
