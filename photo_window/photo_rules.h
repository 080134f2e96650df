// Which of the photo dialog's choices a photo's name belongs to. No
// Windows here.
#pragma once

#include <string>
#include <string_view>

#include "core/path_text.h"

namespace fenwisp {

// The photo dialog's choices, by their 1-based place in its filter:
// bitmaps (*.bmp), all files, and every picture kind the photo can be.
inline constexpr int kFilterBitmaps = 1;
inline constexpr int kFilterAllFiles = 2;
inline constexpr int kFilterPictures = 3;

// The extensions of the picture kinds the photo can be, as the choice of
// every picture kind lists them.
inline constexpr const char* kPictureExtensions[] = {".bmp", ".dib", ".png", ".jpg", ".jpeg",
                                                     ".jpe", ".gif", ".tif", ".tiff"};

// "*.bmp;*.dib;...": the patterns of kPictureExtensions.
std::string PicturePatterns();

// The choice the dialog opens on for the current photo, the first that
// lists it: bitmaps for a .bmp (in any case) and when there is no photo
// path yet; every picture kind for the other picture extensions; all files
// for any other name, which only that choice lists.
int PhotoFilterIndex(std::string_view path);

}  // namespace fenwisp
