// The photo: reading it into the window, the key colour, and what a file
// that fails leaves behind.
#include <gtest/gtest.h>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "picture/bitmap.h"
#include "win/dib.h"
#include "core/error.h"
#include "solo_photo.h"
#include "test_support.h"

#include <string>
#include <vector>

namespace fenwisp {
namespace {

using test::TempDir;
using test::WriteFile;

// Feeds the main form and the bitmap reader small BMP files generated in a temporary directory,
// then checks sizes, pixels, the key colour, the remembered path and the saved settings. The
// fixture's form takes its program path inside that directory, so Fenwisp.ini is found there too,
// and a second form built on the same path picks up what the first one saved. The pixel functions
// give colours as 0xRRGGBB, while a COLORREF keeps red in its low byte, so expected values go
// through RGB or ColorOfPixel. The layout test at the end needs no form.
unsigned Corner(int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0xC01020u; }
unsigned Stripes(int x, int) { return x % 2 ? 0x0000FFu : 0x123456u; }

class PhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    form_ = new test::ScopedForm<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());  // no photo yet: one error, 449 x 397
    test::CollectedErrors().clear();
  }
  void TearDown() override {
    form_->Destroy();
    delete form_;
  }

  std::string Photo(const std::string& name, const std::string& bytes) {
    WriteFile(dir_.File(name), bytes);
    return dir_.File(name);
  }

  TempDir dir_;
  test::SoloPhoto* form_ = nullptr;
};

TEST_F(PhotoTest, WindowTakesThePhotoSizeAndItsCornerColourAsKey) {
  const struct {
    int width, height;
    unsigned (*pixel)(int, int);
    // The colour at (0, 0). Corner is green there only, so in the 5 x 3 case a key taken from
    // another pixel would come out as C01020.
    COLORREF key;
  } cases[] = {
      {1, 1, Corner, RGB(0, 0xFF, 0)},
      {5, 3, Corner, RGB(0, 0xFF, 0)},
      {640, 480, Stripes, RGB(0x12, 0x34, 0x56)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Read anew for each case, because all the cases resize the same form.
    const int left = form_->Left(), top = form_->Top();
    form_->LoadPhoto(Photo("p.bmp", test::MakeBmp24(c.width, c.height, c.pixel)));
    EXPECT_EQ(form_->ClientWidth(), c.width);
    EXPECT_EQ(form_->ClientHeight(), c.height);
    EXPECT_EQ(form_->Left(), left);  // the top-left corner stays
    EXPECT_EQ(form_->Top(), top);
    EXPECT_EQ(form_->TransparentColorValue(), c.key);
    // Column 1 shows that the pixels beside the key survive. In the 1 x 1 photo, 1 % 1 falls back
    // to column 0, which is the key pixel itself.
    EXPECT_EQ(form_->Photo.Pixel(1 % c.width, 0), c.width > 1 ? c.pixel(1, 0) == 0x0000FFu
                                                                     ? RGB(0, 0, 0xFF)
                                                                     : RGB(0xC0, 0x10, 0x20)
                                                               : c.key);
  }
}

TEST_F(PhotoTest, ZeroLengthFileGivesAnEmptyPictureWithoutError) {
  form_->LoadPhoto(Photo("empty.bmp", ""));
  EXPECT_TRUE(form_->Photo.Empty());
  EXPECT_EQ(form_->ClientWidth(), 0);
  EXPECT_EQ(form_->ClientHeight(), 0);
  // An empty file counts as loaded, so its path is taken over; a file that throws leaves the old
  // path.
  EXPECT_EQ(form_->PhotoFileName, dir_.File("empty.bmp"));
}

TEST_F(PhotoTest, AFileThatFailsKeepsThePictureAndThePath) {
  const std::string good = Photo("good.bmp", test::MakeBmp24(4, 4, Corner));
  form_->LoadPhoto(good);
  const struct {
    std::string name;
    std::string bytes;  // empty name: no file at all
    std::string message;
  } cases[] = {
      {"notes.txt", "just some text\r\n", "ビットマップイメージが不正です"},
      {"short.bmp", "BM", "ビットマップイメージが不正です"},
      {"", "", "ファイル " + dir_.File("nothing.bmp") + " は開けません"},
  };
  // The good photo is loaded only once, so every failure has to leave it intact for the cases
  // after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string path = c.name.empty() ? dir_.File("nothing.bmp") : Photo(c.name, c.bytes);
    try {
      form_->LoadPhoto(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(form_->PhotoFileName, good);
    EXPECT_EQ(form_->ClientWidth(), 4);
    EXPECT_EQ(form_->ClientHeight(), 4);
    EXPECT_EQ(form_->TransparentColorValue(), RGB(0, 0xFF, 0));
    EXPECT_FALSE(form_->Photo.Empty());
  }
}

// The user's photo is not lost by a failed attempt: the next save, and so
// the next start, still has the photo that showed.
TEST_F(PhotoTest, AFailedChangeIsNotSavedAndTheNextStartShowsTheOldPhoto) {
  const std::string good = Photo("good.bmp", test::MakeBmp24(4, 4, Corner));
  form_->LoadPhoto(good);
  EXPECT_THROW(form_->LoadPhoto(Photo("notes.txt", "just some text\r\n")), Error);
  form_->Program().SaveSettings();
  // Beside the program, it is named relative to its folder.
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("FILENAME=good.bmp\r\n"), std::string::npos);
  form_->Destroy();
  delete form_;
  form_ = new test::ScopedForm<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
  form_->Create(App().Handle());
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(form_->PhotoFileName, "good.bmp");
  EXPECT_EQ(form_->ClientWidth(), 4);
}

// A saved path that does not load at start stays in the file (the drive may
// come back), and the first photo that does load takes its place.
TEST_F(PhotoTest, AnUnloadableSavedPathIsKeptUntilAPhotoLoads) {
  const std::string gone = dir_.File("gone\\photo.bmp");
  form_->Destroy();
  delete form_;
  WriteFile(dir_.File("Fenwisp.ini"), "[PHOTO]\r\nFILENAME=" + gone + "\r\n");
  form_ = new test::ScopedForm<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
  form_->Create(App().Handle());
  EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{"ファイル " + gone + " は開けません"});
  EXPECT_EQ(form_->PhotoFileName, gone);
  EXPECT_THROW(form_->LoadPhoto(Photo("notes.txt", "just some text\r\n")), Error);
  form_->Program().SaveSettings();
  // Kept, named relative to the program's folder that it lies below.
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("FILENAME=gone\\photo.bmp\r\n"), std::string::npos);
  const std::string good = Photo("good.bmp", test::MakeBmp24(4, 4, Corner));
  form_->LoadPhoto(good);
  form_->Program().SaveSettings();
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("FILENAME=good.bmp\r\n"), std::string::npos);
}

TEST_F(PhotoTest, TransparencyCommandFollowsTheCheckMarkAndSaves) {
  form_->MnuTransparent.checked = false;  // the item toggled its own mark
  form_->MnuTransparentClick();
  EXPECT_FALSE(form_->TransparentColor());
  // Nothing here calls SaveSettings: the click handler itself has to write the file.
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("TRANSPARENT=0"), std::string::npos);
  form_->MnuTransparent.checked = true;
  form_->MnuTransparentClick();
  EXPECT_TRUE(form_->TransparentColor());
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("TRANSPARENT=1"), std::string::npos);
}

// Red is 3x and green 5y. From row 52 on, 5y exceeds 255 and carries into red's lowest bit: (36,
// 69) gives 6C0000 | 015900 | 40 = 6D5940. The green byte still differs in each of the 70 rows, so
// a misplaced row shows.
unsigned Gradient(int x, int y) { return static_cast<unsigned>(x * 3) << 16 | static_cast<unsigned>(y * 5) << 8 | 0x40u; }

TEST(Bitmap, EveryRowLandsInItsPlaceWhateverTheLayout) {
  // 70 rows: several bands of rows, and a last band that is not full.
  test::CollectedErrors();
  const struct {
    int bits;
    bool top_down;
  } cases[] = {{24, false}, {24, true}, {32, false}, {32, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + (c.top_down ? " top-down" : " bottom-up"));
    TempDir dir;
    // At 24 bits a row of 37 pixels takes 111 bytes and is padded to 112, so a reader that ignores
    // the padding slants the picture; at 32 bits it takes 148 and needs none.
    WriteFile(dir.File("s.bmp"), test::MakeBmp(c.bits, c.top_down, 37, 70, Gradient));
    Bitmap bitmap;
    bitmap.LoadFromFile(dir.File("s.bmp"));
    ASSERT_EQ(bitmap.Width(), 37);
    ASSERT_EQ(bitmap.Height(), 70);
    // The four corners, and rows on both sides of 16 and 64, where a row off by one at the edge of
    // a band would show.
    for (const POINT p : {POINT{0, 0}, POINT{36, 0}, POINT{5, 15}, POINT{5, 16}, POINT{20, 63},
                          POINT{20, 64}, POINT{0, 69}, POINT{36, 69}}) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      // y counts from the top in both row orders, so one expected value serves all four layouts.
      const unsigned want = Gradient(p.x, p.y);
      EXPECT_EQ(bitmap.Pixel(p.x, p.y), ColorOfPixel(want));
    }
    // The last valid column is 36; a position outside the picture gives CLR_INVALID.
    EXPECT_EQ(bitmap.Pixel(37, 0), CLR_INVALID);
    EXPECT_EQ(bitmap.Pixel(-1, 0), CLR_INVALID);
  }
}

}  // namespace
}  // namespace fenwisp
