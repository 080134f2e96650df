#include "photo_window/photo_rules.h"

#include <gtest/gtest.h>

namespace fenwisp {
namespace {

TEST(PhotoFilterIndex, TheDialogOpensOnTheFirstChoiceThatListsThePhoto) {
  const struct {
    const char* path;
    int want;
  } cases[] = {
      {"", kFilterBitmaps},  // no photo yet: a first start
      {"C:\\Tools\\Fenwisp.bmp", kFilterBitmaps},
      {"C:\\Tools\\CAT.BMP", kFilterBitmaps},
      {"C:\\pics\\apple.png", kFilterPictures},
      {"C:\\pics\\phone.JPG", kFilterPictures},
      {"C:\\pics\\scan.tiff", kFilterPictures},
      {"C:\\pics\\old.dib", kFilterPictures},  // a bitmap the bitmap choice does not list
      {"C:\\pics\\photo.dat", kFilterAllFiles},
      {"C:\\pics\\photo", kFilterAllFiles},
      {"C:\\pics.png\\photo", kFilterAllFiles},  // the folder's extension is not the file's
      {"C:\\写真\\表.png", kFilterPictures},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PhotoFilterIndex(c.path), c.want);
  }
}

}  // namespace
}  // namespace fenwisp
