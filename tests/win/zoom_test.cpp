// The photo's scale, in-process: the window's size at every step, the
// wheel's step around the pointer, the limits, the settings, and how the
// window shows the photo (the key colour at 100 %, per-pixel alpha at any
// other scale).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "menu_reader.h"
#include "picture/bitmap.h"
#include "picture_files.h"
#include "win/handles.h"
#include "solo_photo.h"
#include "test_support.h"
#include "photo_window/constants.h"
#include "win/wide.h"

namespace fenwisp {
namespace {

// A red block on a green key, 61 x 47.
unsigned KeyedPhoto(int x, int y) { return x >= 10 && x < 50 && y >= 10 && y < 37 ? 0xC81E28u : 0x00C878u; }

class ZoomTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CollectedErrors().clear(); }
  void TearDown() override {
    if (form_) form_->Destroy();
  }

  // The program started in a folder with this photo (and settings), the
  // window placed at (200, 150).
  void Start(int width, int height, unsigned (*pixel)(int, int), const std::string& ini = "") {
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(width, height, pixel));
    if (!ini.empty()) test::WriteFile(dir_.File("Fenwisp.ini"), ini);
    form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    SetWindowPos(form_->Handle(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }

  void Wheel(int delta, POINT screen) {
    SendMessageA(form_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(screen.x, screen.y));
  }

  // Queued as the system queues a notch: it waits until the window takes
  // its messages.
  void PostWheel(int delta, POINT screen) {
    PostMessageA(form_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(screen.x, screen.y));
  }
  // Runs this thread's messages for `ms` milliseconds, timers included.
  static void PumpFor(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
      test::PumpMessages();
    }
  }
  FILETIME IniWritten() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring path = Wide(dir_.File("Fenwisp.ini"));
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
  }

  SIZE Client() const { return {form_->ClientWidth(), form_->ClientHeight()}; }
  std::string Ini() const { return test::ReadFile(dir_.File("Fenwisp.ini")); }
  // Whether the window shows its picture pixel by pixel: such a window
  // has no layering attributes (UpdateLayeredWindow holds its picture).
  bool PerPixelAlpha() const {
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    return !GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags);
  }
  bool Hits(POINT screen) const { return WindowFromPoint(screen) == form_->Handle(); }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(ZoomTest, TheWindowIsThePhotoTimesTheScaleRoundedAtEveryStep) {
  Start(61, 47, KeyedPhoto);
  const struct {
    int percent;
    int width;
    int height;
  } steps[] = {
      {10, 6, 5},     {15, 9, 7},     {20, 12, 9},     {25, 15, 12},
      {33, 20, 16},   {50, 31, 24},   {67, 41, 31},    {75, 46, 35},
      {100, 61, 47},  {125, 76, 59},  {150, 92, 71},   {200, 122, 94},
      {300, 183, 141}, {400, 244, 188}, {600, 366, 282}, {800, 488, 376},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.percent);
    form_->Zoom(s.percent, TMainForm::kKeepCentre);
    EXPECT_EQ(form_->ScalePercent(), s.percent);
    EXPECT_EQ(Client().cx, s.width);
    EXPECT_EQ(Client().cy, s.height);
    RECT r;
    GetWindowRect(form_->Handle(), &r);
    EXPECT_EQ(r.right - r.left, s.width);  // no frame
  }
}

// At 100 % the key colour, as always; at every other scale the picture's
// own pixels, the key colour turned transparent (whether the corner then
// lets the mouse through is the system's, seen on the screen by the
// end-to-end tests: Wine's WindowFromPoint looks at no pixels). Off, the
// picture is painted over the window's colour.
TEST_F(ZoomTest, PerPixelAlphaAtEveryScaleButTheNaturalOneWhichKeepsTheKey) {
  Start(61, 47, KeyedPhoto);
  for (const int percent : kScaleLadder) {
    SCOPED_TRACE(percent);
    form_->Zoom(percent, POINT{0, 0});
    const POINT middle{form_->Left() + form_->ClientWidth() / 2, form_->Top() + form_->ClientHeight() / 2};
    if (percent == 100) {
      COLORREF key = 0;
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags));
      EXPECT_EQ(flags, DWORD{LWA_COLORKEY});
      EXPECT_EQ(key, RGB(0x00, 0xC8, 0x78));
    } else {
      EXPECT_TRUE(PerPixelAlpha());
    }
    EXPECT_TRUE(Hits(middle));
  }
  form_->Zoom(50, TMainForm::kKeepCentre);
  form_->MnuTransparent.checked = false;
  form_->MnuTransparentClick();
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags));
  EXPECT_EQ(flags, DWORD{LWA_ALPHA});
  EXPECT_EQ(Client().cx, 31);
  form_->MnuTransparent.checked = true;
  form_->MnuTransparentClick();
  EXPECT_TRUE(PerPixelAlpha());
}

TEST_F(ZoomTest, AWheelNotchStepsAroundThePhotoPixelUnderThePointer) {
  Start(61, 47, KeyedPhoto);
  const POINT pointer{200 + 30, 150 + 20};  // over photo pixel (30, 20)
  // Where the middle of that photo pixel is on the screen now, in
  // hundredths of a screen pixel.
  const auto place = [&] {
    return POINT{form_->Left() * 100 + 3050 * form_->ClientWidth() / 61,
                 form_->Top() * 100 + 2050 * form_->ClientHeight() / 47};
  };
  const struct {
    int delta;
    int want;
  } turns[] = {{120, 125}, {120, 150}, {240, 300}, {-120, 200}, {-360, 100}, {-120, 75}, {-480, 25}};
  for (const auto& t : turns) {
    SCOPED_TRACE(t.want);
    Wheel(t.delta, pointer);
    EXPECT_EQ(form_->ScalePercent(), t.want);
    // Within a pixel of the pointer (whose own middle is at +50).
    EXPECT_LE(std::abs(place().x - (pointer.x * 100 + 50)), 100);
    EXPECT_LE(std::abs(place().y - (pointer.y * 100 + 50)), 100);
  }
  EXPECT_EQ(Ini().find("SCALE="), std::string::npos);  // not per notch
  PumpFor(kWheelRestMs + 300);
  EXPECT_NE(Ini().find("SCALE=25\r\n"), std::string::npos);  // once the wheel rests

  // Parts of a notch add up.
  Wheel(40, pointer);
  Wheel(40, pointer);
  EXPECT_EQ(form_->ScalePercent(), 25);
  Wheel(40, pointer);
  EXPECT_EQ(form_->ScalePercent(), 33);

  // With the pointer off the photo, or the mouse let through, no zoom.
  Wheel(120, POINT{form_->Left() - 5, form_->Top()});
  EXPECT_EQ(form_->ScalePercent(), 33);
  form_->SetPhotoClickThrough(true);
  Wheel(120, POINT{form_->Left() + 1, form_->Top() + 1});
  EXPECT_EQ(form_->ScalePercent(), 33);
}

TEST_F(ZoomTest, TheMenuKeepsTheCentreAndMarksItsChoice) {
  Start(61, 47, KeyedPhoto);
  const auto centre2 = [&] { return POINT{2 * form_->Left() + form_->ClientWidth(), 2 * form_->Top() + form_->ClientHeight()}; };
  for (std::size_t i = 0; i < form_->MnuScales.size(); ++i) {
    MenuItem& choice = form_->MnuScales[i];
    SCOPED_TRACE(choice.caption);
    const POINT before = centre2();
    choice.on_click(choice);
    EXPECT_EQ(form_->ScalePercent(), choice.tag);
    EXPECT_LE(std::abs(centre2().x - before.x), 1);  // within half a pixel
    EXPECT_LE(std::abs(centre2().y - before.y), 1);
    test::ReadNextMenu();
    form_->PumPopupMenu.Popup(10, 10);
    ASSERT_TRUE(test::g_seen.opened);
    const auto& seen = test::SeenItemNamed("表示倍率(&Z)").subitems;
    for (std::size_t j = 0; j < seen.size(); ++j) EXPECT_EQ(seen[j].checked, j == i);
  }
  // A step off the menu's choices leaves none marked.
  Wheel(120, POINT{form_->Left() + 2, form_->Top() + 2});
  EXPECT_EQ(form_->ScalePercent(), 33);
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(10, 10);
  for (const auto& seen : test::SeenItemNamed("表示倍率(&Z)").subitems) EXPECT_FALSE(seen.checked);
}

// The widths the windows of this thread are given while it lives: each
// picture shown at a new scale sizes the window once.
class SizesSeen {
 public:
  SizesSeen() : hook_(SetWindowsHookExW(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId())) {
    widths_.clear();
  }
  ~SizesSeen() { UnhookWindowsHookEx(hook_); }
  const std::vector<int>& Widths() const { return widths_; }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wparam, LPARAM lparam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && sent->message == WM_WINDOWPOSCHANGED) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
      if (!(pos->flags & SWP_NOSIZE)) widths_.push_back(pos->cx);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  static inline std::vector<int> widths_;
  HHOOK hook_;
};

// A fast wheel: notches that wait in the queue while a step is drawn are
// one step; the settings are written a second after the last notch, once.
TEST_F(ZoomTest, QueuedNotchesMakeOneStepAndTheScaleIsWrittenOnceTheWheelRests) {
  Start(61, 47, KeyedPhoto);
  const POINT pointer{200 + 30, 150 + 20};
  const std::string before = Ini();
  {
    const SizesSeen sizes;
    for (int i = 0; i < 3; ++i) PostWheel(120, pointer);
    test::PumpMessages();
    EXPECT_EQ(form_->ScalePercent(), 200);
    EXPECT_EQ(sizes.Widths(), std::vector<int>{122});  // 125 and 150 % never drawn
  }
  // Turned back and forth in one wait: the notches add up to nothing.
  PostWheel(120, pointer);
  PostWheel(-120, pointer);
  test::PumpMessages();
  EXPECT_EQ(form_->ScalePercent(), 200);

  PumpFor(kWheelRestMs / 2);
  EXPECT_EQ(Ini(), before);
  PostWheel(120, pointer);  // the rest starts again
  PumpFor(kWheelRestMs * 3 / 4);
  EXPECT_EQ(form_->ScalePercent(), 300);
  EXPECT_EQ(Ini(), before);
  PumpFor(kWheelRestMs);
  EXPECT_NE(Ini().find("SCALE=300\r\n"), std::string::npos) << Ini();
  const FILETIME written = IniWritten();
  PumpFor(kWheelRestMs + 300);
  const FILETIME later = IniWritten();
  EXPECT_EQ(CompareFileTime(&written, &later), 0);  // not written again

  // A notch off the photo, queued behind notches over it, goes on to the
  // window under the pointer: it is not taken into the step.
  PostWheel(-120, pointer);
  PostWheel(-120, POINT{form_->Left() - 5, form_->Top() - 5});
  test::PumpMessages();
  EXPECT_EQ(form_->ScalePercent(), 200);
}

// 2049 pixels wide: 800 % is 16392, past what was once the limit. The
// photo takes every step, by the wheel and from the settings; its window
// covers only what the screen can show of it.
TEST_F(ZoomTest, EveryStepUpToEightHundredPercentTheWindowOnlyWhatCanBeSeen) {
  Start(2049, 2, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0x000000u; }, "[WINDOW]\r\nSCALE=800\r\n");
  test::PumpMessages();  // the part moved to (200, 150) is drawn
  EXPECT_EQ(form_->ScalePercent(), 800);
  EXPECT_EQ(Client().cx, 16392);
  EXPECT_EQ(Client().cy, 16);
  EXPECT_EQ(form_->Left(), 200);
  const ScreenRect bounds = VirtualScreen(form_->Monitors());
  RECT window;
  GetWindowRect(form_->Handle(), &window);
  EXPECT_EQ(window.left, 200);
  EXPECT_EQ(window.right, bounds.right);
  EXPECT_EQ(window.bottom - window.top, 16);
  form_->Zoom(100, POINT{0, 0});
  EXPECT_EQ(form_->Left(), 200);
  Wheel(120 * 7, POINT{form_->Left() + 5, form_->Top() + 1});
  EXPECT_EQ(form_->ScalePercent(), 800);
  EXPECT_EQ(Client().cx, 16392);
}

// The resampler reads the photo's device bitmap through a DC of its own. A
// bitmap it cannot select there (one that another DC holds: a bitmap goes
// into one DC at a time) would be read as the DC's empty default, a black
// picture: it gives no picture instead, which the photo shows as an error.
TEST(Resampled, APictureItCannotReadGivesNoPictureRatherThanABlackOne) {
  test::TempDir dir;
  test::WriteFile(dir.File("photo.bmp"), test::MakeBmp24(61, 47, KeyedPhoto));
  Bitmap bitmap;
  bitmap.LoadFromFile(dir.File("photo.bmp"));
  ASSERT_FALSE(bitmap.Transparent());
  {
    const UniqueMemoryDc holder(CreateCompatibleDC(nullptr));
    const SelectGuard hold(holder.get(), bitmap.Handle());
    ASSERT_TRUE(hold.Selected());
    EXPECT_FALSE(bitmap.Resampled(122, 94, false, 0));
  }
  const UniqueBitmap scaled = bitmap.Resampled(122, 94, false, 0);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(test::DibPixel(scaled.get(), 60, 47), 0xFFC81E28u);  // the red block, opaque
  EXPECT_EQ(test::DibPixel(scaled.get(), 2, 2), 0xFF00C878u);
}

TEST_F(ZoomTest, ThePhotoKeepsItsScaleWhenItChanges) {
  Start(61, 47, KeyedPhoto, "[WINDOW]\r\nSCALE=200\r\n");
  EXPECT_EQ(Client().cx, 122);
  test::WriteFile(dir_.File("other.bmp"), test::MakeBmp24(9, 5, [](int, int) { return 0x102030u; }));
  form_->LoadPhoto(dir_.File("other.bmp"));
  EXPECT_EQ(form_->ScalePercent(), 200);
  EXPECT_EQ(Client().cx, 18);
  EXPECT_EQ(Client().cy, 10);
  EXPECT_EQ(form_->Left(), 200);  // the top-left corner stays
}

TEST_F(ZoomTest, SettingsKeepTheScaleOnlyWhileItIsNotTheNaturalSize) {
  const struct {
    const char* value;
    int want;
    int width;
    const char* written;
  } cases[] = {
      {"25", 25, 15, "SCALE=25\r\n"},
      {"800", 800, 488, "SCALE=800\r\n"},
      {"801", 100, 61, nullptr},
      {"9", 100, 61, nullptr},
      {"abc", 100, 61, nullptr},
      {"", 100, 61, nullptr},
      {"100", 100, 61, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Start(61, 47, KeyedPhoto, std::string("[WINDOW]\r\nSCALE=") + c.value + "\r\n");
    EXPECT_EQ(form_->ScalePercent(), c.want);
    EXPECT_EQ(Client().cx, c.width);
    const std::string ini = Ini();
    if (c.written) {
      EXPECT_NE(ini.find(c.written), std::string::npos) << ini;
    } else {
      EXPECT_EQ(ini.find("SCALE"), std::string::npos) << ini;
    }
    form_->Destroy();
    form_.reset();
  }
}

}  // namespace
}  // namespace fenwisp
