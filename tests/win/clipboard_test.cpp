// The clipboard both ways, with the clipboard filled and read by the test
// itself: each format pasted as a new photo (its size, its pixels, its alpha
// kept or keyed, the PNG file it was saved as), files pasted, nothing to
// paste, a clash of names, a folder that cannot be written, a picture too
// large; and the photo copied out, read back in every format.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <regex>
#include <thread>

#include "core/ini_text.h"
#include "core/picture_limits.h"
#include "menu_reader.h"
#include "core/pasted_name.h"
#include "photo_window/main_form.h"
#include "picture_files.h"
#include "program/program.h"
#include "test_support.h"
#include "win/application.h"
#include "win/dib.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

using test::DibPixel;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr std::uint32_t kGreen = 0x00FF00;  // the corner, keyed
constexpr std::uint32_t kBlue = 0x336699;

// A frame of the corner colour round a block of blue.
std::uint32_t Framed(int x, int y) { return x >= 1 && x <= 4 && y >= 1 && y <= 2 ? kBlue : kGreen; }

// Opens the clipboard as another program would, trying again while the
// program under test still holds it.
bool OpenForTest() {
  for (int i = 0; i < 100; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}

HGLOBAL Global(const std::string& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
  GlobalUnlock(memory);
  return memory;
}

// Empties the clipboard and puts each (format, bytes) on it.
void FillClipboard(const std::vector<std::pair<UINT, std::string>>& formats) {
  ASSERT_TRUE(OpenForTest());
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) ASSERT_TRUE(SetClipboardData(format, Global(bytes)));
  CloseClipboard();
}

// The clipboard's bytes in `format`; empty when it has none.
std::string ReadClipboard(UINT format) {
  if (!OpenForTest()) return "not opened";
  std::string bytes;
  if (HANDLE data = GetClipboardData(format)) {
    if (const void* p = GlobalLock(data)) {
      bytes.assign(static_cast<const char*>(p), GlobalSize(data));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return bytes;
}

UINT Png() { return RegisterClipboardFormatW(L"PNG"); }

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
std::uint32_t Get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// A packed DIB of the pixels (0xAARRGGBB): 24 bits under a
// BITMAPINFOHEADER, or 32 bits under a BITMAPV5HEADER with an alpha mask;
// bottom-up.
std::string PackedDib(const test::Pixels& p, bool v5) {
  const std::size_t header = v5 ? 124 : 40;
  const int bits = v5 ? 32 : 24;
  const std::size_t stride = (static_cast<std::size_t>(p.width) * bits / 8 + 3) / 4 * 4;
  std::string b(header + stride * p.height, '\0');
  Put32(b, 0, static_cast<std::uint32_t>(header));
  Put32(b, 4, static_cast<std::uint32_t>(p.width));
  Put32(b, 8, static_cast<std::uint32_t>(p.height));
  b[12] = 1;
  b[14] = static_cast<char>(bits);
  if (v5) {
    Put32(b, 16, BI_BITFIELDS);
    Put32(b, 40, 0x00FF0000);
    Put32(b, 44, 0x0000FF00);
    Put32(b, 48, 0x000000FF);
    Put32(b, 52, 0xFF000000);
  }
  for (int y = 0; y < p.height; ++y) {
    char* row = b.data() + header + stride * (p.height - 1 - y);
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t v = p.At(x, y);
      for (int c = 0; c < bits / 8; ++c) row[bits / 8 * x + c] = static_cast<char>(v >> (8 * c));
    }
  }
  return b;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(6, 4, [](int x, int y) { return Framed(x, y); }));
    program_ = std::make_unique<TProgram>(dir_.File("Fenwisp.exe"));
    first_ = std::make_unique<TMainForm>(*program_);
    first_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    ASSERT_TRUE(OpenForTest());
    EmptyClipboard();
    CloseClipboard();
  }
  void TearDown() override {
    if (first_) first_->Destroy();
    first_.reset();
    program_.reset();
  }

  // The photo pasted last, and the file its settings name.
  TMainForm& Last() { return *program_->Photo(program_->PhotoCount() - 1); }
  std::string IniValue(const std::string& section, const std::string& key) {
    return IniText(SplitIniLines(ReadFile(dir_.File("Fenwisp.ini")))).Value(section, key).value_or("(none)");
  }
  // The files in the Pasted folder, names only.
  std::vector<std::string> Pasted() {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(Wide(dir_.File("Pasted\\*")).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = Utf8(found.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

  TempDir dir_;
  std::unique_ptr<TProgram> program_;
  std::unique_ptr<TMainForm> first_;
};

// Pixels with every kind of alpha: opaque, half and see-through.
std::uint32_t WithAlpha(int x, int y) {
  const std::uint32_t alpha[] = {0xFF, 0x80, 0x00};
  return alpha[(x + y) % 3] << 24 | (0x20 * x) << 16 | (0x30 * y) << 8 | 0x40;
}
std::uint32_t Opaque(int x, int y) { return 0xFF000000u | Framed(x, y); }
std::uint32_t AlphaZero(int x, int y) { return Framed(x, y); }

TEST_F(ClipboardTest, EachPictureFormatBecomesAPhotoSavedAsAPngBesideTheProgram) {
  const test::Pixels alpha = test::MakePixels(5, 3, WithAlpha);
  const test::Pixels opaque = test::MakePixels(6, 4, Opaque);
  const test::Pixels zero_alpha = test::MakePixels(6, 4, AlphaZero);
  const struct {
    const char* name;
    UINT format;  // 0: CF_BITMAP, made from `pixels`
    std::string bytes;
    const test::Pixels* pixels;
    bool transparent;  // the photo keeps the picture's alpha; otherwise keyed on its corner
    const test::Pixels* bitmap_pixels = nullptr;  // CF_BITMAP made from these, not `pixels`
  } cases[] = {
      {"PNG with alpha", Png(), test::EncodePng(alpha, true), &alpha, true},
      {"CF_DIBV5 with alpha", CF_DIBV5, PackedDib(alpha, true), &alpha, true},
      {"CF_DIBV5 whose alpha is all zero", CF_DIBV5, PackedDib(zero_alpha, true), &opaque, false},
      {"CF_DIB", CF_DIB, PackedDib(opaque, false), &opaque, false},
      {"CF_BITMAP", 0, "", &opaque, false},
      // A device bitmap's fourth byte means nothing: the photo is opaque.
      {"CF_BITMAP whose fourth bytes are zero", 0, "", &opaque, false, &zero_alpha},
  };
  std::size_t photos = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.format == 0) {
      const test::Pixels& from = c.bitmap_pixels ? *c.bitmap_pixels : *c.pixels;
      WindowDc screen;
      HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), from.width, from.height);
      const BITMAPINFO info = Dib32Header(from.width, -from.height);
      SetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(from.height), from.argb.data(), &info, DIB_RGB_COLORS);
      ASSERT_TRUE(OpenForTest());
      EmptyClipboard();
      ASSERT_TRUE(SetClipboardData(CF_BITMAP, bitmap));
      CloseClipboard();
    } else {
      FillClipboard({{c.format, c.bytes}});
    }
    EXPECT_TRUE(TMainForm::ClipboardCanPaste());
    first_->MnuPasteClick();
    ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
    ASSERT_EQ(program_->PhotoCount(), ++photos);
    TMainForm& photo = Last();
    EXPECT_EQ(photo.Photo.Width(), c.pixels->width);
    EXPECT_EQ(photo.Photo.Height(), c.pixels->height);
    EXPECT_EQ(photo.Photo.Transparent(), c.transparent);
    // Saved in Pasted beside the program and named from there.
    const std::string name = photo.PhotoFileName;
    ASSERT_EQ(name.rfind("Pasted\\", 0), 0u) << name;
    // Pastes within one second are numbered.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Pasted\\\d{8}-\d{6}(-\d+)?\.png)"))) << name;
    EXPECT_EQ(IniValue("PHOTO" + std::to_string(photos), "FILENAME"), name);
    const std::string saved = ReadFile(dir_.File(name));
    EXPECT_EQ(saved.substr(0, 4), "\x89PNG");
    if (c.format == Png()) {
      EXPECT_EQ(saved, c.bytes);  // a PNG is kept as it came
    }
    // The photo is the saved file's picture: premultiplied as shown.
    for (int y = 0; y < c.pixels->height; ++y) {
      for (int x = 0; x < c.pixels->width; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const std::uint32_t want = c.pixels->At(x, y), a = want >> 24;
        const std::uint32_t got = DibPixel(photo.Photo.Handle(), x, y);
        EXPECT_EQ(got >> 24, a);
        for (int shift : {0, 8, 16}) {
          const int premultiplied = static_cast<int>(((want >> shift & 0xFF) * a + 127) / 255);
          EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), premultiplied, 1);
        }
      }
    }
    if (!c.transparent) {
      EXPECT_TRUE(photo.TransparentColor());
      EXPECT_EQ(photo.TransparentColorValue(), ColorOfPixel(kGreen));
    }
  }
  EXPECT_EQ(Pasted().size(), std::size(cases));  // no temporary file left
}

// A packed DIB under a BITMAPINFOHEADER, BI_RGB: 24 or 32 bits (the fourth
// byte 0), bottom-up or top-down.
std::string PlainDib(const test::Pixels& p, int bits, bool top_down) {
  const std::size_t stride = (static_cast<std::size_t>(p.width) * bits / 8 + 3) / 4 * 4;
  std::string b(40 + stride * p.height, '\0');
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<std::uint32_t>(p.width));
  Put32(b, 8, static_cast<std::uint32_t>(top_down ? -p.height : p.height));
  b[12] = 1;
  b[14] = static_cast<char>(bits);
  for (int y = 0; y < p.height; ++y) {
    char* row = b.data() + 40 + stride * (top_down ? y : p.height - 1 - y);
    for (int x = 0; x < p.width; ++x) {
      for (int c = 0; c < 3; ++c) row[bits / 8 * x + c] = static_cast<char>(p.At(x, y) >> (8 * c));
    }
  }
  return b;
}

std::uint32_t Varied(int x, int y) {
  return x == 0 && y == 0 ? 0xFF000000u | kGreen : 0xFF000000u | (0x25 * x) << 16 | (0x31 * y) << 8 | (x * y * 7 & 0xFF);
}

// A 24-bit DIB is taken from its stored rows; the same picture as a 32-bit
// DIB goes through the decoder's bands as before. Both give the same photo
// and the same PNG file, whatever the width's padding and the rows' order.
TEST_F(ClipboardTest, A24BitDibPastesAsThe32BitDibOfItsPixelsDoes) {
  for (const test::Pixels& pixels : {test::MakePixels(7, 5, Varied), test::MakePixels(1, 3, Varied)}) {
    SCOPED_TRACE(pixels.width);
    FillClipboard({{CF_DIB, PlainDib(pixels, 32, false)}});
    first_->MnuPasteClick();
    ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
    const std::string want_file = ReadFile(dir_.File(Last().PhotoFileName));
    const HBITMAP want = Last().Photo.Handle();
    for (const bool top_down : {false, true}) {
      SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
      FillClipboard({{CF_DIB, PlainDib(pixels, 24, top_down)}});
      first_->MnuPasteClick();
      ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
      TMainForm& photo = Last();
      EXPECT_EQ(ReadFile(dir_.File(photo.PhotoFileName)), want_file);
      ASSERT_EQ(photo.Photo.Width(), pixels.width);
      ASSERT_EQ(photo.Photo.Height(), pixels.height);
      EXPECT_FALSE(photo.Photo.Transparent());
      EXPECT_EQ(photo.TransparentColorValue(), ColorOfPixel(kGreen));
      for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
          SCOPED_TRACE(testing::Message() << x << "," << y);
          EXPECT_EQ(DibPixel(photo.Photo.Handle(), x, y), DibPixel(want, x, y));
          EXPECT_EQ(DibPixel(photo.Photo.Handle(), x, y), pixels.At(x, y));
        }
      }
    }
  }
}

TEST_F(ClipboardTest, FilesOnTheClipboardOpenAsPhotosEachFurtherOn) {
  WriteFile(dir_.File("b.bmp"), test::MakeBmp24(40, 30, [](int, int) { return 0x405060u; }));
  WriteFile(dir_.File("c.bmp"), test::MakeBmp24(50, 20, [](int, int) { return 0x708090u; }));
  WriteFile(dir_.File("not-a-picture.txt"), "text");
  const HDROP drop = test::MakeDrop({dir_.File("b.bmp"), dir_.File("not-a-picture.txt"), dir_.File("c.bmp")});
  ASSERT_TRUE(OpenForTest());
  EmptyClipboard();
  ASSERT_TRUE(SetClipboardData(CF_HDROP, drop));
  CloseClipboard();
  first_->MoveTo({200, 150});
  test::AsWindowMessage([this] { first_->MnuPasteClick(); });  // as the menu's command runs
  ASSERT_EQ(program_->PhotoCount(), 3u);
  // Of several files, the one that failed is named, with its reason.
  EXPECT_EQ(test::CollectedErrors(),
            std::vector<std::string>{"次の写真は開けません:\n" + dir_.File("not-a-picture.txt") +
                                     " (ビットマップイメージが不正です)"});
  EXPECT_EQ(program_->Photo(1)->PhotoFileName, dir_.File("b.bmp"));  // the file itself
  EXPECT_EQ(program_->Photo(2)->PhotoFileName, dir_.File("c.bmp"));
  EXPECT_EQ(program_->Photo(1)->Photo.Width(), 40);
  EXPECT_EQ(program_->Photo(2)->Photo.Width(), 50);
  EXPECT_EQ(program_->Photo(1)->PhotoRect().left, 232);
  EXPECT_EQ(program_->Photo(1)->PhotoRect().top, 182);
  EXPECT_EQ(program_->Photo(2)->PhotoRect().left, 264);
  EXPECT_EQ(program_->Photo(2)->PhotoRect().top, 214);
  EXPECT_TRUE(Pasted().empty());
}

TEST_F(ClipboardTest, NothingToPasteGreysTheItemAndChangesNothing) {
  const std::string ini = ReadFile(dir_.File("Fenwisp.ini"));
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text);
    FillClipboard(text ? std::vector<std::pair<UINT, std::string>>{{CF_UNICODETEXT, std::string("h\0i\0\0\0", 6)}}
                       : std::vector<std::pair<UINT, std::string>>{});
    EXPECT_FALSE(TMainForm::ClipboardCanPaste());
    test::ReadNextMenu();
    first_->PumPopupMenu.Popup(10, 10);
    ASSERT_GT(test::g_seen.items.size(), 3u);
    EXPECT_EQ(test::g_seen.items[2].caption, "貼り付け(&E)");
    EXPECT_TRUE(test::g_seen.items[2].grayed);
    EXPECT_EQ(test::g_seen.items[3].caption, "コピー(&Y)");
    EXPECT_FALSE(test::g_seen.items[3].grayed);
    first_->MnuPasteClick();
    PostMessageW(first_->Handle(), WM_CHAR, L'\x16', 0);  // Ctrl+V
    test::PumpMessages();
    EXPECT_EQ(program_->PhotoCount(), 1u);
    EXPECT_TRUE(test::CollectedErrors().empty());
    EXPECT_EQ(GetFileAttributesW(Wide(dir_.File("Pasted")).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadFile(dir_.File("Fenwisp.ini")), ini);
  }
  // With a picture there, the item is enabled.
  FillClipboard({{CF_DIB, PackedDib(test::MakePixels(2, 2, Opaque), false)}});
  test::ReadNextMenu();
  first_->PumPopupMenu.Popup(10, 10);
  EXPECT_FALSE(test::g_seen.items[2].grayed);
}

TEST_F(ClipboardTest, CtrlVPastesAsTheMenuDoes) {
  FillClipboard({{CF_DIB, PackedDib(test::MakePixels(3, 2, Opaque), false)}});
  PostMessageW(first_->Handle(), WM_CHAR, L'\x16', 0);
  test::PumpMessages();
  ASSERT_EQ(program_->PhotoCount(), 2u);
  EXPECT_EQ(Last().Photo.Width(), 3);
}

// The names of the coming seconds are all taken: the paste's gets "-2".
TEST_F(ClipboardTest, ANameThatIsTakenGetsTheNextNumber) {
  ASSERT_TRUE(test::MakeFolder(dir_.File("Pasted")));
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME at;
  SystemTimeToFileTime(&now, &at);
  std::vector<std::string> taken;
  for (int second = 0; second < 10; ++second) {
    ULARGE_INTEGER t{{at.dwLowDateTime, at.dwHighDateTime}};
    t.QuadPart += 10000000ull * static_cast<unsigned>(second);
    const FILETIME f{t.LowPart, t.HighPart};
    SYSTEMTIME s;
    FileTimeToSystemTime(&f, &s);
    const std::string name = PastedFileName({s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond}, 1);
    WriteFile(dir_.File("Pasted\\" + name), "taken");
    taken.push_back(name);
  }
  FillClipboard({{CF_DIB, PackedDib(test::MakePixels(3, 2, Opaque), false)}});
  first_->MnuPasteClick();
  ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
  ASSERT_EQ(program_->PhotoCount(), 2u);
  const std::string name = Last().PhotoFileName;
  const std::string plain = name.substr(std::string("Pasted\\").size(), 15) + ".png";
  EXPECT_NE(std::find(taken.begin(), taken.end(), plain), taken.end()) << name;
  EXPECT_EQ(name, "Pasted\\" + plain.substr(0, 15) + "-2.png");
  for (const std::string& t : taken) EXPECT_EQ(ReadFile(dir_.File("Pasted\\" + t)), "taken");
}

TEST_F(ClipboardTest, AFolderThatCannotBeWrittenOrAPictureTooLargeChangesNothing) {
  std::string too_wide = PackedDib(test::MakePixels(1, 1, Opaque), false);
  Put32(too_wide, 4, 70000);
  too_wide.resize(40 + (70000 * 3 + 3) / 4 * 4);
  const struct {
    const char* name;
    bool pasted_is_a_file;
    std::string dib;
    std::string error;
  } cases[] = {
      {"Pasted is a file", true, PackedDib(test::MakePixels(2, 2, Opaque), false),
       dir_.File("Pasted") + " に書き込めません"},
      {"too large", false, too_wide, kPictureOutOfMemory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::CollectedErrors().clear();
    if (c.pasted_is_a_file) WriteFile(dir_.File("Pasted"), "a file");
    const std::string ini = ReadFile(dir_.File("Fenwisp.ini"));
    FillClipboard({{CF_DIB, c.dib}});
    PostMessageW(first_->Handle(), WM_CHAR, L'\x16', 0);  // the error reaches the box from the window
    test::PumpMessages();
    EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{c.error});
    EXPECT_EQ(program_->PhotoCount(), 1u);
    EXPECT_EQ(ReadFile(dir_.File("Fenwisp.ini")), ini);
    if (c.pasted_is_a_file) DeleteFileW(Wide(dir_.File("Pasted")).c_str());
    EXPECT_TRUE(Pasted().empty());
  }
}

// A packed DIB of 8 bits: a BITMAPINFOHEADER, a table of `colours`
// (0x00RRGGBB), then the indexes of `width` x `height` pixels, bottom-up,
// pixel (x, y) being index (x + y) % colours.
std::string PaletteDib(int width, int height, const std::vector<std::uint32_t>& colours) {
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  const std::size_t table = 4 * colours.size();
  std::string b(40 + table + stride * height, '\0');
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<std::uint32_t>(width));
  Put32(b, 8, static_cast<std::uint32_t>(height));
  b[12] = 1;
  b[14] = 8;
  Put32(b, 32, static_cast<std::uint32_t>(colours.size()));
  for (std::size_t i = 0; i < colours.size(); ++i) Put32(b, 40 + 4 * i, colours[i]);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b[40 + table + stride * (height - 1 - y) + x] = static_cast<char>((x + y) % colours.size());
    }
  }
  return b;
}

// Each format the clipboard holds is tried in turn (CF_DIBV5, CF_DIB,
// CF_BITMAP): a picture pastes when any of them reads, and the error comes
// only when none does. A Pasted folder the failed paste made goes with it;
// one that was there stays.
TEST_F(ClipboardTest, AFormatThatDoesNotReadGivesWayToTheNext) {
  const std::vector<std::uint32_t> colours = {0x102030, 0xC04020, 0x20A040};
  const test::Pixels opaque = test::MakePixels(6, 4, Opaque);
  std::string broken_v5 = PackedDib(opaque, true);
  broken_v5.resize(broken_v5.size() / 2);  // its rows cut off
  const std::string no_dib(64, '\x07');  // no header of any kind
  const struct {
    const char* name;
    std::vector<std::pair<UINT, std::string>> formats;
    int width;  // of the photo pasted; 0: the paste fails
    bool palette;
    bool pasted_folder_before;
  } cases[] = {
      // Wine offers such a DIB as a CF_DIBV5 without its colour table.
      {"an 8-bit CF_DIB", {{CF_DIB, PaletteDib(5, 3, colours)}}, 5, true, false},
      {"a CF_DIBV5 cut off, a sound CF_DIB", {{CF_DIBV5, broken_v5}, {CF_DIB, PackedDib(opaque, false)}}, 6, false,
       false},
      {"neither reads", {{CF_DIBV5, no_dib}, {CF_DIB, no_dib}}, 0, false, false},
      {"neither reads, Pasted there before", {{CF_DIBV5, no_dib}, {CF_DIB, no_dib}}, 0, false, true},
  };
  std::size_t photos = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::CollectedErrors().clear();
    if (c.pasted_folder_before) {
      ASSERT_TRUE(test::MakeFolder(dir_.File("Pasted")));
    }
    FillClipboard(c.formats);
    PostMessageW(first_->Handle(), WM_CHAR, L'\x16', 0);  // Ctrl+V: an error reaches the box from the window
    test::PumpMessages();
    const DWORD folder = GetFileAttributesW(Wide(dir_.File("Pasted")).c_str());
    if (c.width == 0) {
      EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{"ビットマップイメージが不正です"});
      EXPECT_EQ(program_->PhotoCount(), photos);
      EXPECT_TRUE(Pasted().empty());
      EXPECT_EQ(folder != INVALID_FILE_ATTRIBUTES, c.pasted_folder_before);
      continue;
    }
    ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
    ASSERT_EQ(program_->PhotoCount(), ++photos);
    const TMainForm& photo = Last();
    ASSERT_EQ(photo.Photo.Width(), c.width);
    for (int y = 0; y < photo.Photo.Height(); ++y) {
      for (int x = 0; x < photo.Photo.Width(); ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const std::uint32_t want = c.palette ? colours[(x + y) % colours.size()] : opaque.At(x, y) & 0xFFFFFF;
        EXPECT_EQ(DibPixel(photo.Photo.Handle(), x, y), 0xFF000000u | want);
      }
    }
    // Its file is the same picture.
    Bitmap saved;
    saved.LoadFromFile(dir_.File(photo.PhotoFileName));
    EXPECT_EQ(saved.Width(), c.width);
    EXPECT_EQ(DibPixel(saved.Handle(), 1, 1), DibPixel(photo.Photo.Handle(), 1, 1));
    DeleteFileW(Wide(dir_.File(photo.PhotoFileName)).c_str());
    RemoveDirectoryW(Wide(dir_.File("Pasted")).c_str());
  }
}

TEST_F(ClipboardTest, AClipboardHeldByAnotherProgramGivesABoxNotAHang) {
  std::atomic<bool> held{false};
  std::thread other([&] {
    if (!OpenClipboard(nullptr)) return;
    held = true;
    Sleep(3000);
    CloseClipboard();
  });
  while (!held) Sleep(10);
  const auto start = std::chrono::steady_clock::now();
  PostMessageW(first_->Handle(), WM_CHAR, L'\x16', 0);
  test::PumpMessages();
  const auto waited = std::chrono::steady_clock::now() - start;
  other.join();
  EXPECT_EQ(test::CollectedErrors(),
            std::vector<std::string>{"クリップボードを開けません。ほかのプログラムが使用中です"});
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_EQ(program_->PhotoCount(), 1u);
  // Closed again: the next paste opens it.
  EXPECT_TRUE(OpenForTest());
  CloseClipboard();
}

// A paste, once it has read the clipboard, lets the system's copies of it
// go: the clipboard is left as it was (nothing put on it or taken from it,
// closed), and a second paste of it reads the same picture again, whatever
// the first came to.
TEST_F(ClipboardTest, APasteLeavesTheClipboardAsItWasToBePastedAgain) {
  const test::Pixels pixels = test::MakePixels(7, 5, Varied);
  const struct {
    const char* name;
    UINT format;
    std::string bytes;
    bool pastes;
  } cases[] = {
      {"a 24-bit CF_DIB", CF_DIB, PlainDib(pixels, 24, false), true},
      {"a 32-bit CF_DIBV5", CF_DIBV5, PackedDib(pixels, true), true},
      {"a CF_DIB that does not read", CF_DIB, std::string(64, '\x07'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillClipboard({{c.format, c.bytes}});
    const DWORD sequence = GetClipboardSequenceNumber();
    std::vector<HBITMAP> pasted;
    for (int paste = 0; paste < 2; ++paste) {
      test::CollectedErrors().clear();
      PostMessageW(first_->Handle(), WM_CHAR, L'\x16', 0);  // Ctrl+V: an error reaches the box from the window
      test::PumpMessages();
      EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
      EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
      EXPECT_EQ(ReadClipboard(c.format), c.bytes);
      if (!c.pastes) {
        EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{"ビットマップイメージが不正です"});
        continue;
      }
      ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
      pasted.push_back(Last().Photo.Handle());
    }
    if (!c.pastes) continue;
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_NE(pasted[0], pasted[1]);
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(DibPixel(pasted[1], x, y), DibPixel(pasted[0], x, y));
        EXPECT_EQ(DibPixel(pasted[1], x, y) & 0xFFFFFF, pixels.At(x, y) & 0xFFFFFF);
      }
    }
  }
}

// What the copy put on the clipboard, read back in each format.
struct Copied {
  test::Pixels png;  // premultiplied, as the photo reads it
  bool png_transparent = false;
  std::uint32_t v5_alpha_mask = 0;
  test::Pixels v5;    // straight, from the bottom-up rows
  test::Pixels dib;   // 24 bits
  std::vector<std::string> files;
};

Copied ReadCopy(const TempDir& dir) {
  Copied c;
  const std::string png = ReadClipboard(Png());
  WriteFile(dir.File("copied.png"), png);
  Bitmap picture;
  picture.LoadFromFile(dir.File("copied.png"));
  c.png_transparent = picture.Transparent();
  c.png.width = picture.Width();
  c.png.height = picture.Height();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      c.png.argb.push_back(picture.Transparent() ? DibPixel(picture.Handle(), x, y)
                                                 : 0xFF000000u | PixelOfColor(picture.Pixel(x, y)));
    }
  }
  const auto read_dib = [](const std::string& b, test::Pixels& out, std::uint32_t* alpha_mask) {
    if (b.size() < 40) return;
    const std::uint32_t header = Get32(b, 0);
    out.width = static_cast<int>(Get32(b, 4));
    out.height = static_cast<int>(Get32(b, 8));
    const int bits = static_cast<unsigned char>(b[14]);
    if (alpha_mask && header >= 56) *alpha_mask = Get32(b, 52);
    const std::size_t stride = (static_cast<std::size_t>(out.width) * bits / 8 + 3) / 4 * 4;
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        const std::size_t at = header + stride * (out.height - 1 - y) + bits / 8 * x;
        out.argb.push_back(bits == 32 ? Get32(b, at) : 0xFF000000u | (Get32(b, at) & 0xFFFFFF));
      }
    }
  };
  read_dib(ReadClipboard(CF_DIBV5), c.v5, &c.v5_alpha_mask);
  read_dib(ReadClipboard(CF_DIB), c.dib, nullptr);
  if (OpenForTest()) {
    if (HANDLE drop = GetClipboardData(CF_HDROP)) {
      const UINT count = DragQueryFileW(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        wchar_t path[MAX_PATH];
        DragQueryFileW(static_cast<HDROP>(drop), i, path, MAX_PATH);
        c.files.push_back(Utf8(path));
      }
    }
    CloseClipboard();
  }
  return c;
}

TEST_F(ClipboardTest, CopyPutsThePhotoAtItsOwnSizeInEveryFormat) {
  // A cut-out: one see-through pixel, one half, the rest opaque.
  WriteFile(dir_.File("cutout.png"), test::EncodePng(test::MakePixels(3, 2, [](int x, int y) {
                                                       return x == 0 && y == 0   ? 0x00000000u
                                                              : x == 1 && y == 0 ? 0x80FF0000u
                                                                                 : 0xFF0000FFu;
                                                     }),
                                                     true));
  const struct {
    const char* name;
    const char* file;
    int percent;
    bool key;
    // The pixels expected at (0, 0), (1, 0) and (1, 1): PNG (premultiplied,
    // as read back), CF_DIBV5 (straight) and CF_DIB (over white).
    std::uint32_t png[3], v5[3], dib[3];
  } cases[] = {
      {"a keyed bitmap", "Fenwisp.bmp", 100, true,
       {0, 0, 0xFF336699}, {0, 0, 0xFF336699}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFF336699}},
      {"a bitmap without its key", "Fenwisp.bmp", 100, false,
       {0xFF00FF00, 0xFF00FF00, 0xFF336699}, {0xFF00FF00, 0xFF00FF00, 0xFF336699},
       {0xFF00FF00, 0xFF00FF00, 0xFF336699}},
      {"a zoomed bitmap", "Fenwisp.bmp", 200, true,
       {0, 0, 0xFF336699}, {0, 0, 0xFF336699}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFF336699}},
      {"a cut-out", "cutout.png", 100, true,
       {0, 0x80800000, 0xFF0000FF}, {0, 0x80FF0000, 0xFF0000FF}, {0xFFFFFFFF, 0xFFFF7F7F, 0xFF0000FF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    first_->LoadPhoto(dir_.File(c.file));
    if (first_->TransparentColor() != c.key) {
      first_->MnuTransparent.checked = c.key;
      first_->MnuTransparentClick();
    }
    first_->Zoom(c.percent, TMainForm::kKeepCentre);
    ASSERT_EQ(first_->ScalePercent(), c.percent);
    FillClipboard({{CF_UNICODETEXT, std::string("x\0\0\0", 4)}});
    PostMessageW(first_->Handle(), WM_CHAR, L'\x03', 0);  // Ctrl+C
    test::PumpMessages();
    ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors()[0];
    const Copied copied = ReadCopy(dir_);
    const int width = first_->Photo.Width(), height = first_->Photo.Height();
    EXPECT_TRUE(ReadClipboard(CF_UNICODETEXT).empty());  // what was there is gone
    EXPECT_EQ(copied.files, std::vector<std::string>{dir_.File(c.file)});
    EXPECT_EQ(copied.v5_alpha_mask, 0xFF000000u);
    const test::Pixels* formats[] = {&copied.png, &copied.v5, &copied.dib};
    const std::uint32_t* wants[] = {c.png, c.v5, c.dib};
    const POINT at[] = {{0, 0}, {1, 0}, {1, 1}};
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(f);
      ASSERT_EQ(formats[f]->width, width);  // its own size, whatever the scale
      ASSERT_EQ(formats[f]->height, height);
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t got = formats[f]->At(at[i].x, at[i].y), want = wants[f][i];
        for (int shift : {0, 8, 16, 24}) {
          EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 2)
              << std::hex << got << " " << want;
        }
      }
    }
    EXPECT_EQ(copied.png_transparent, c.key || std::string(c.file) == "cutout.png");
  }
}

}  // namespace
}  // namespace fenwisp
