// Photos that are not bitmaps: PNG, JPEG, GIF and TIFF read through the
// system's imaging component, their transparency, and how the window shows
// them.
#include <gtest/gtest.h>

#include <wincodec.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "picture/bitmap.h"
#include "win/dib.h"
#include "win/com.h"
#include "core/error.h"
#include "picture_files.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

using test::DibPixel;
using test::Pixels;
using test::TempDir;
using test::WriteFile;

// A cut-out, 3 x 2, as 0xAARRGGBB: a transparent pixel, partly transparent
// ones and opaque ones.
std::uint32_t Cutout(int x, int y) {
  // Indexed [y][x] with straight alpha. The pixel at (0, 0) still carries red under zero alpha,
  // which shows whether a reader drops the colour as well: with alpha it must come out as
  // 0x00000000, without alpha as 0xFFFF0000.
  static const std::uint32_t kPixels[2][3] = {
      {0x00FF0000u, 0x80FF0000u, 0xFF0A141Eu},
      {0x33FFFFFFu, 0xFF00FF00u, 0x00000000u},
  };
  return kPixels[y][x];
}
// The same premultiplied, as the picture must hold it.
const std::uint32_t kCutoutPremultiplied[2][3] = {
    {0x00000000u, 0x80800000u, 0xFF0A141Eu},
    {0x33333333u, 0xFF00FF00u, 0x00000000u},
};

// Just the corner pixel differs from the rest. That lets a test make one colour transparent and
// see its neighbour stay, and makes the corner colour distinct where it serves as the window's
// key.
std::uint32_t Opaque(int x, int y) { return 0xFF000000u | (x == 0 && y == 0 ? 0x00C8781Eu : 0x00204080u); }

// Colours of a JPEG come back near, not equal.
bool Near(std::uint32_t got, std::uint32_t want, int tolerance) {
  // Compares the four bytes one by one, alpha included, so a tolerance of 0 asks for exact
  // equality.
  for (int shift = 0; shift < 32; shift += 8) {
    // Cast to int before subtracting: as unsigned values, a smaller minus a larger byte would wrap
    // round to a huge difference.
    const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// Eight digits with leading zeros keep a zero alpha visible in a failure message; with the
// terminator they take 9 of the 16 bytes.
std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

// One pixel to check, with the value the bitmap must hold after premultiplying: 0x80FF0000 is
// expected as 0x80800000, since 255 * 128 / 255 = 128.
struct Sample {
  int x, y;
  std::uint32_t want;  // 0xAARRGGBB, premultiplied
};

// Writes each encoded picture to a file, loads it, and compares size, transparency flag and sample
// pixels with what the case expects.
TEST(PictureFile, ReadsEveryKindIntoPremultipliedPixelsAndTellsTransparency) {
  test::CollectedErrors();
  const Pixels cutout = test::MakePixels(3, 2, Cutout);
  const Pixels opaque = test::MakePixels(3, 2, Opaque);
  // A single flat colour gives the lossy JPEG no edges to smear, which leaves small conversion
  // errors for the tolerance to absorb.
  const Pixels flat = test::MakePixels(16, 16, [](int, int) { return 0xFF3060A0u; });
  std::vector<Sample> every_cutout_pixel;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) every_cutout_pixel.push_back({x, y, kCutoutPremultiplied[y][x]});
  }
  // The transparency flag must follow the pixels, not the format: a PNG that has an alpha channel
  // but is opaque throughout expects false. In the GIF cases the indices run row by row, so index
  // 0 at positions 0 and 5 means pixels (0, 0) and (2, 1), which vanish when 0 is the transparent
  // index and are plain black when there is none.
  const struct {
    const char* name;
    std::string bytes;
    int width, height;
    bool transparent;
    std::vector<Sample> samples;
    // Largest difference allowed per byte; 0 for the lossless kinds.
    int tolerance;
  } cases[] = {
      {"PNG with alpha", test::EncodePng(cutout, true), 3, 2, true, every_cutout_pixel, 0},
      {"PNG with alpha, all of it opaque", test::EncodePng(opaque, true), 3, 2, false,
       {{0, 0, 0xFFC8781Eu}, {2, 1, 0xFF204080u}}, 0},
      {"PNG without alpha", test::EncodePng(cutout, false), 3, 2, false,
       {{0, 0, 0xFFFF0000u}, {0, 1, 0xFFFFFFFFu}}, 0},
      {"PNG with a transparent colour", test::WithTransparentColour(test::EncodePng(opaque, false), 0xC8781E),
       3, 2, true, {{0, 0, 0x00000000u}, {1, 0, 0xFF204080u}}, 0},
      {"JPEG", test::EncodeJpeg(flat), 16, 16, false, {{0, 0, 0xFF3060A0u}, {15, 15, 0xFF3060A0u}}, 4},
      {"GIF with a transparent index",
       test::MakeGif(3, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 3, 1, 0}, 0), 3, 2, true,
       {{0, 0, 0x00000000u}, {1, 0, 0xFFFF0000u}, {2, 0, 0xFF00FF00u}, {0, 1, 0xFF0000FFu},
        {2, 1, 0x00000000u}},
       0},
      {"GIF without transparency",
       test::MakeGif(3, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 3, 1, 0}, -1), 3, 2,
       false, {{0, 0, 0xFF000000u}, {0, 1, 0xFF0000FFu}}, 0},
      {"TIFF", test::MakeTiff(opaque, 1), 3, 2, false, {{0, 0, 0xFFC8781Eu}, {1, 1, 0xFF204080u}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The name has no extension, so the kind can be told from the content alone.
    WriteFile(dir.File("picture"), c.bytes);
    Bitmap bitmap;
    // A fatal assertion leaves the whole test, so the checks below never look at a bitmap that
    // failed to load.
    ASSERT_NO_THROW(bitmap.LoadFromFile(dir.File("picture")));
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(bitmap.Transparent(), c.transparent);
    for (const Sample& s : c.samples) {
      SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
      // Reads the stored bits through the section's handle, independently of the bitmap's own
      // Pixel, which is compared with them below.
      const std::uint32_t got = DibPixel(bitmap.Handle(), s.x, s.y);
      EXPECT_TRUE(Near(got, s.want, c.tolerance)) << Hex(got) << " is not " << Hex(s.want);
      // What the display reads (and the corner key takes) is the same colour.
      EXPECT_EQ(bitmap.Pixel(s.x, s.y), ColorOfPixel(got));
    }
  }
}

TEST(PictureFile, IsTurnedUprightByTheOrientationTheDecoderReports) {
  test::CollectedErrors();
  // Stored 3 x 2 as  A B C
  //                  D E F
  const std::uint32_t kColours[] = {0xFF100000u, 0xFF200000u, 0xFF300000u,
                                    0xFF400000u, 0xFF500000u, 0xFF600000u};
  // MakePixels takes a plain function pointer, so this lambda can capture nothing and has to
  // compute the colours rather than look them up. For E at (1, 1) it gives (1 * 3 + 1 + 1) * 0x10
  // = 0x50 in the red byte, 0xFF500000.
  const Pixels stored = test::MakePixels(3, 2, [](int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((y * 3 + x + 1) * 0x10) << 16;
  });
  // Guards against the formula and the table drifting apart, since the expectations below are
  // looked up in the table.
  ASSERT_EQ(stored.argb, std::vector<std::uint32_t>(std::begin(kColours), std::end(kColours)));
  // For orientation 6 the stored left column A, D becomes the top row read from the bottom up, D
  // A, then E B and F C. Orientation 8 starts with the right column instead: C F, B E, A D. Both
  // swap width and height.
  const struct {
    int orientation;
    int width, height;
    std::vector<int> upright;  // which stored pixel (0 = A) stands where, rows top-down
  } cases[] = {
      {1, 3, 2, {0, 1, 2, 3, 4, 5}},
      {3, 3, 2, {5, 4, 3, 2, 1, 0}},
      {6, 2, 3, {3, 0, 4, 1, 5, 2}},  // a quarter clockwise
      {8, 2, 3, {2, 5, 1, 4, 0, 3}},  // a quarter anticlockwise
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    TempDir dir;
    WriteFile(dir.File("turned.tif"), test::MakeTiff(stored, c.orientation));
    Bitmap bitmap;
    ASSERT_NO_THROW(bitmap.LoadFromFile(dir.File("turned.tif")));
    // Fatal, because the loop below turns an index into coordinates with the expected width and
    // would otherwise read outside a bitmap of another shape.
    ASSERT_EQ(bitmap.Width(), c.width);
    ASSERT_EQ(bitmap.Height(), c.height);
    for (int i = 0; i < c.width * c.height; ++i) {
      // In orientation 6, i = 3 is pixel (1, 1) of the two-column result and upright[3] is 1, so
      // B's 0xFF200000 must stand there. Comparing the text makes a failure print the colours in
      // hexadecimal.
      EXPECT_EQ(Hex(DibPixel(bitmap.Handle(), i % c.width, i / c.width)), Hex(kColours[c.upright[i]]))
          << "at " << i;
    }
  }
}

// Whether this system's JPEG decoder reports the Exif orientation at all
// (Wine's does not; Windows' does).
bool JpegOrientationReported(const std::string& jpeg) {
  // COM has to be entered on this thread before the factory can be created. If that fails the
  // answer is no, and the caller skips its test.
  if (!EnsureCom()) return false;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICMetadataQueryReader> query;
  PROPVARIANT value;
  // Set up before the chain, which may stop before anything fills the value; clearing it
  // afterwards is valid either way.
  PropVariantInit(&value);
  // Each call uses the pointer the one before it filled in, and && stops at the first failure, so
  // no null pointer is followed. The stream reads the caller's bytes in place, hence the string
  // has to outlive it, as it does here. The query asks the first frame for tag 274, the
  // orientation, inside the JPEG's APP1 block.
  const bool found =
      SUCCEEDED(CreateComInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory, factory.put())) &&
      SUCCEEDED(factory->CreateStream(stream.out())) &&
      SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(jpeg.data())),
                                             static_cast<DWORD>(jpeg.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                 decoder.out())) &&
      SUCCEEDED(decoder->GetFrame(0, frame.out())) && SUCCEEDED(frame->GetMetadataQueryReader(query.out())) &&
      SUCCEEDED(query->GetMetadataByName(L"/app1/ifd/{ushort=274}", &value));
  ClearPropVariant(&value);
  return found;
}

// Covers the path from an Exif tag to an upright bitmap, which the TIFF cases above do not touch.
TEST(PictureFile, APhoneJpegTurnedAQuarterStandsUpright) {
  test::CollectedErrors();
  // Stored 32 x 16: red on the left half, blue on the right. Turned a
  // quarter clockwise it is 16 x 32, red on top.
  const Pixels stored = test::MakePixels(32, 16, [](int x, int) { return x < 16 ? 0xFFFF0000u : 0xFF0000FFu; });
  const std::string jpeg = test::WithExifOrientation(test::EncodeJpeg(stored), 6);
  // Skipped rather than failed: without a reported orientation there is nothing for the loader to
  // act on.
  if (!JpegOrientationReported(jpeg)) GTEST_SKIP() << "this system's JPEG decoder reports no orientation";
  TempDir dir;
  WriteFile(dir.File("phone.jpg"), jpeg);
  Bitmap bitmap;
  bitmap.LoadFromFile(dir.File("phone.jpg"));
  EXPECT_EQ(bitmap.Width(), 16);
  EXPECT_EQ(bitmap.Height(), 32);
  // Upright (x, y) comes from stored (y, 15 - x): (8, 4) from (4, 7) in the red half and (8, 28),
  // checked next, from (28, 7) in the blue one. Both lie well away from the seam at row 16.
  EXPECT_TRUE(Near(DibPixel(bitmap.Handle(), 8, 4), 0xFFFF0000u, 8));
  EXPECT_TRUE(Near(DibPixel(bitmap.Handle(), 8, 28), 0xFF0000FFu, 8));
}

// The photo window with pictures that are not bitmaps.
class PictureWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    form_ = std::make_unique<test::ScopedForm<test::SoloPhoto>>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());  // no photo yet: one error
    // Drops the error that creating the form without a photo reported, so that a test sees just
    // its own.
    test::CollectedErrors().clear();
  }
  // Runs before the fixture's members are destroyed, so the window goes while its folder is still
  // there.
  void TearDown() override { form_->Destroy(); }

  // Returns the full path. The name need not match the content, which some tests use on purpose.
  std::string Photo(const std::string& name, const std::string& bytes) {
    WriteFile(dir_.File(name), bytes);
    return dir_.File(name);
  }

  // The window's layered attributes, or nothing while it is drawn from a
  // picture of its own (UpdateLayeredWindow): Windows answers only for
  // windows drawn from attributes.
  struct Attributes {
    // Has a meaning only when flags holds LWA_COLORKEY. A COLORREF keeps red in its low byte,
    // unlike the 0xAARRGGBB pixels.
    COLORREF key;
    DWORD flags;
  };
  std::optional<Attributes> LayeredAttributes() const {
    Attributes a{};
    BYTE alpha = 0;
    // The call also fails for a window that is not layered at all, so an empty result proves a
    // picture-drawn window only together with Layered().
    if (!GetLayeredWindowAttributes(form_->Handle(), &a.key, &alpha, &a.flags)) return std::nullopt;
    return a;
  }
  bool Layered() const { return (GetWindowLongW(form_->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

  // Calls the click handler without a menu, so the mark is set first to the state a real choice
  // would have left.
  void SetKey(bool on) {
    form_->MnuTransparent.checked = on;  // the item toggled its own mark
    form_->MnuTransparentClick();
  }

  TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

// Takes one window from its own outline to attributes and back, by the menu item and then by
// loading other pictures, and checks that the settings file follows the item.
TEST_F(PictureWindowTest, ACutOutShowsItsOwnOutlineWhileTheKeyIsOnAndItsWholeRectangleWhenOff) {
  const std::string cutout = Photo("cutout.png", test::EncodePng(test::MakePixels(3, 2, Cutout), true));
  form_->LoadPhoto(cutout);
  EXPECT_TRUE(form_->Photo.Transparent());
  EXPECT_EQ(form_->ClientWidth(), 3);
  EXPECT_EQ(form_->ClientHeight(), 2);
  EXPECT_TRUE(Layered());
  EXPECT_FALSE(LayeredAttributes()) << "drawn from attributes, not from the picture";

  SetKey(false);
  // Fatal, since the next line dereferences the optional.
  ASSERT_TRUE(LayeredAttributes());
  EXPECT_EQ(LayeredAttributes()->flags, DWORD{LWA_ALPHA});  // opaque, the whole rectangle
  // Read while the window still exists: the setting must be written at the click, not at exit.
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("TRANSPARENT=0"), std::string::npos);

  SetKey(true);
  EXPECT_TRUE(Layered());
  EXPECT_FALSE(LayeredAttributes());
  EXPECT_NE(test::ReadFile(dir_.File("Fenwisp.ini")).find("TRANSPARENT=1"), std::string::npos);

  // A bitmap after it takes the corner colour as its key again, and a
  // cut-out after that its outline.
  form_->LoadPhoto(Photo("p.bmp", test::MakeBmp24(4, 4, [](int, int) { return 0x00FF00u; })));
  ASSERT_TRUE(LayeredAttributes());
  EXPECT_EQ(LayeredAttributes()->flags, DWORD{LWA_COLORKEY});
  EXPECT_EQ(LayeredAttributes()->key, RGB(0, 0xFF, 0));
  // Once a window has been given attributes, Windows refuses UpdateLayeredWindow until the layered
  // style is cleared and set again, so this load fails to show the outline if that step is left
  // out.
  form_->LoadPhoto(cutout);
  EXPECT_FALSE(LayeredAttributes());
  EXPECT_EQ(form_->ClientWidth(), 3);
}

TEST_F(PictureWindowTest, WithTheKeyOffACutOutIsPaintedOverTheBackgroundColour) {
  form_->LoadPhoto(Photo("cutout.png", test::EncodePng(test::MakePixels(3, 2, Cutout), true)));
  SetKey(false);
  // Paint the window into a bitmap of our own, as WM_PAINT would.
  BITMAPINFO info{};
  // The negative height makes the rows top-down and 32 bits make each pixel one word, the layout
  // DibPixel needs.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  UniqueBitmap canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  // Declared after the bitmap and the device context, so it is destroyed before them; a bitmap
  // cannot be deleted while it is selected.
  SelectGuard select(dc.get(), canvas.get());
  // The background goes first, because the picture is then blended over what is already in the
  // canvas.
  SendMessageW(form_->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
  SendMessageW(form_->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
  // GDI may batch its drawing; it has to be finished before the section's bits are read directly.
  GdiFlush();

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The source is already multiplied by its alpha, so only the background is scaled. 0x80800000
  // over a face red of 240 gives 128 + 240 * 127 / 255 = 247. A premultiplied byte is at most its
  // alpha, so the sum stays within 255 and cannot carry into the next colour.
  const auto over = [face](std::uint32_t premultiplied) {  // source over the face colour
    const std::uint32_t a = premultiplied >> 24;
    const auto mix = [a](std::uint32_t s, std::uint32_t d) { return s + d * (255 - a) / 255; };
    return mix((premultiplied >> 16) & 0xFF, GetRValue(face)) << 16 |
           mix((premultiplied >> 8) & 0xFF, GetGValue(face)) << 8 | mix(premultiplied & 0xFF, GetBValue(face));
  };
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // The top byte is masked off because GDI drawing does not keep a meaningful alpha there; the
      // wanted value has zero there too.
      const std::uint32_t got = DibPixel(canvas.get(), x, y) & 0xFFFFFF;
      const std::uint32_t want = over(kCutoutPremultiplied[y][x]);
      // One step of tolerance covers rounding, as the division above truncates.
      EXPECT_TRUE(Near(got, want, 1)) << Hex(got) << " is not " << Hex(want);
    }
  }
}

TEST_F(PictureWindowTest, PicturesWithNoTransparencyTakeTheirCornerColourAsKeyAsABitmapDoes) {
  // The first PNG has an alpha channel with nothing transparent in it and must be treated like the
  // second, which has none.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"opaque.png", test::EncodePng(test::MakePixels(3, 2, Opaque), true)},
      {"plain.png", test::EncodePng(test::MakePixels(3, 2, Opaque), false)},
      {"photo.jpg", test::EncodeJpeg(test::MakePixels(16, 16, [](int, int) { return 0xFF3060A0u; }))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form_->LoadPhoto(Photo(c.name, c.bytes));
    EXPECT_FALSE(form_->Photo.Transparent());
    ASSERT_TRUE(LayeredAttributes());
    EXPECT_EQ(LayeredAttributes()->flags, DWORD{LWA_COLORKEY});
    // Compared with the loaded pixel rather than a constant, because the JPEG's corner does not
    // come back exactly as encoded.
    EXPECT_EQ(LayeredAttributes()->key, form_->Photo.Pixel(0, 0));
    EXPECT_EQ(form_->TransparentColorValue(), form_->Photo.Pixel(0, 0));
  }
}

TEST_F(PictureWindowTest, AFileNoDecoderReadsFailsAsABadBitmapAndKeepsTheCutOut) {
  const std::string png = test::EncodePng(test::MakePixels(3, 2, Cutout), true);
  const std::string cutout = Photo("cutout.png", png);
  form_->LoadPhoto(cutout);
  // Cutting 20 bytes removes the 12-byte end chunk, the 4-byte checksum before it and 4 bytes of
  // data, so the header is intact and the fault appears only when pixels are read. "B" is half of
  // a bitmap's "BM" mark, and 8 bytes are a PNG's signature and nothing more.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated.png", png.substr(0, png.size() / 2)},
      {"cut-in-data.png", png.substr(0, png.size() - 20)},  // the last image data cut short
      {"notes.txt", "just some text\r\n"},
      {"b.txt", "B"},
      {"signature.png", png.substr(0, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Photo(c.name, c.bytes);
    try {
      form_->LoadPhoto(path);
      // Not fatal and not an exception, so the state checks below still run for this case.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.Message(), "ビットマップイメージが不正です");
    }
    // The same form goes through all the cases, so whatever a failed load changed would show here:
    // the old name, size, transparency and outline must all remain.
    EXPECT_EQ(form_->PhotoFileName, cutout);
    EXPECT_EQ(form_->ClientWidth(), 3);
    EXPECT_EQ(form_->ClientHeight(), 2);
    EXPECT_TRUE(form_->Photo.Transparent());
    EXPECT_FALSE(LayeredAttributes());  // still its own outline
  }
}

// COM is entered on the window thread only. Read on a thread that never
// entered it, a sound picture fails as the system fault it is, never as a
// broken picture; on the window thread it reads.
TEST(PictureFile, WithoutCOMOnTheThreadTheFailureIsTheSystemsNotThePictures) {
  TempDir dir;
  const std::string path = dir.File("cutout.png");
  WriteFile(path, test::EncodePng(test::MakePixels(3, 2, Cutout), true));
  // Enters COM for this thread alone, so the read at the end can succeed while the one on the new
  // thread cannot.
  ASSERT_TRUE(EnsureCom());
  std::optional<std::string> message;
  // Joined at once, so the locals captured by reference outlive the thread and message is read
  // after it was written.
  std::thread([&] {
    Bitmap picture;
    // Caught inside the thread, because an exception leaving a thread's function ends the process;
    // the text goes out through message.
    try {
      picture.LoadFromFile(path);
    } catch (const Error& e) {
      message = e.Message();
    }
  }).join();
  // If the read had succeeded, message would be empty and this would fail as well.
  EXPECT_EQ(message, "システムの画像読み込み機能 (WIC) を使えません");

  Bitmap picture;
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.Width(), 3);
}

// A PNG named .bmp, a bitmap named .png and a GIF with no extension must each load by what they
// contain.
TEST_F(PictureWindowTest, TheContentDecidesNotTheName) {
  const struct {
    const char* name;
    std::string bytes;
    bool transparent;
  } cases[] = {
      {"cutout.bmp", test::EncodePng(test::MakePixels(3, 2, Cutout), true), true},
      {"bitmap.png", test::MakeBmp24(3, 2, [](int, int) { return 0x123456u; }), false},
      {"noname", test::MakeGif(3, 2, {0, 0xFF0000}, {0, 1, 1, 1, 1, 0}, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_THROW(form_->LoadPhoto(Photo(c.name, c.bytes)));
    EXPECT_EQ(form_->ClientWidth(), 3);
    // All three pictures are 3 wide, so it is this flag that tells a bitmap's result from a
    // cut-out's.
    EXPECT_EQ(form_->Photo.Transparent(), c.transparent);
  }
}

}  // namespace
}  // namespace fenwisp
