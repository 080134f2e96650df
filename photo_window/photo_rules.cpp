/*
 * Builds the dialog's picture patterns and picks its filter from one extension table, so the two
 * agree.
 */
#include "photo_window/photo_rules.h"

namespace fenwisp {

std::string PicturePatterns() {
  std::string patterns;
  for (const char* extension : kPictureExtensions) {
    if (!patterns.empty()) patterns += ';';
    patterns += '*';
    patterns += extension;
  }
  return patterns;
}

int PhotoFilterIndex(std::string_view path) {
  if (path.empty()) return kFilterBitmaps;
  const std::string extension = LowerFileExt(path);
  // Tested before the table, which also lists .bmp and would give kFilterPictures.
  if (extension == ".bmp") return kFilterBitmaps;
  for (const char* picture : kPictureExtensions) {
    if (extension == picture) return kFilterPictures;
  }
  return kFilterAllFiles;
}

}  // namespace fenwisp
