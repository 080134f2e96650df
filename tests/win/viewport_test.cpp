// A photo larger than what the monitors can show, in-process: its window
// covers only the part on the virtual screen, across monitor edges and in
// negative coordinates, while the photo keeps its place and size; what a
// drag, a zoom and a display change bring into view, drawn from the photo;
// see-through pixels at every scale. The monitors are given in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "photo_window/main_form.h"
#include "gif_files.h"
#include "picture_files.h"
#include "solo_photo.h"
#include "test_support.h"
#include "win/application.h"

namespace fenwisp {
namespace {

const MonitorArea kSmall{{0, 0, 1024, 768}, {0, 0, 1024, 768}};
const MonitorArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
const MonitorArea kRight{{1280, 0, 3200, 1080}, {1280, 40, 3200, 1080}};
const MonitorArea kAboveLeft{{-1600, -1200, 0, 0}, {-1600, -1200, 0, -40}};

// 300 x 200: each pixel tells its place (red: x, green: y, blue 100), on a
// 20-pixel frame of the corner's colour, which is see-through.
constexpr unsigned kCorner = 0x000064u;
unsigned Placed(int x, int y) {
  if (x < 20 || y < 20 || x >= 280 || y >= 180) return kCorner;
  return static_cast<unsigned>(x % 256) << 16 | static_cast<unsigned>(y % 256) << 8 | 100u;
}

// A photo pixel as the window shows it: opaque, or see-through (0) where
// it has the corner's colour.
std::uint32_t AsShown(unsigned colour) { return colour == kCorner ? 0u : 0xFF000000u | colour; }

std::string Trace(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class ViewportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(300, 200, Placed));
    form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    Layout({kSmall});
  }
  void TearDown() override {
    if (form_) form_->Destroy();
  }

  void Layout(const std::vector<MonitorArea>& monitors) {
    monitors_ = monitors;
    form_->SetMonitorSource([this] { return monitors_; });
  }
  // The photo at `percent` with its top-left corner at `at`.
  void ShowAt(int percent, POINT at) {
    form_->Zoom(percent, TMainForm::kKeepCentre);
    form_->MoveTo({at.x, at.y});
  }
  ScreenRect Window() const {
    RECT r;
    GetWindowRect(form_->Handle(), &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  // What the window shows at screen point `at`, 0xAARRGGBB.
  std::uint32_t ShownAt(POINT at) const {
    const ScreenRect w = Window();
    return test::DibPixel(form_->ShownPicture(), at.x - w.left, at.y - w.top);
  }
  // The screen point over the middle of photo pixel (x, y).
  POINT OverPhotoPixel(int x, int y) const {
    const int s = form_->ScalePercent();
    return {form_->Left() + (2 * x + 1) * s / 200, form_->Top() + (2 * y + 1) * s / 200};
  }
  // The press, moves and release of a drag by the left button, as the
  // window receives them, in its own client coordinates at each moment.
  void Mouse(UINT message, POINT screen) {
    const ScreenRect w = Window();
    SendMessageW(form_->Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(screen.x - w.left, screen.y - w.top));
  }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
  std::vector<MonitorArea> monitors_;
};

// At 800 % the photo is 2400 x 1600.
TEST_F(ViewportTest, TheWindowIsThePartOnTheScreenAcrossEdgesAndNegativeCoordinates) {
  const struct {
    const char* what;
    std::vector<MonitorArea> monitors;
    POINT at;
    ScreenRect want;
  } cases[] = {
      {"larger than one small monitor all round", {kSmall}, {-1000, -500}, {0, 0, 1024, 768}},
      {"across the edge of two monitors", {kLeft, kRight}, {1000, -100}, {1000, 0, 3200, 1080}},
      {"a monitor in negative coordinates", {kAboveLeft}, {-3000, -2000}, {-1600, -1200, -600, -400}},
      {"hanging off the bottom right", {kSmall}, {600, 500}, {600, 500, 1024, 768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Layout(c.monitors);
    ShowAt(800, c.at);
    EXPECT_EQ(form_->Left(), c.at.x);
    EXPECT_EQ(form_->Top(), c.at.y);
    EXPECT_EQ(form_->ClientWidth(), 2400);
    EXPECT_EQ(form_->ClientHeight(), 1600);
    EXPECT_EQ(Trace(Window()), Trace(c.want));
    EXPECT_EQ(Trace(form_->PhotoRect()), Trace({c.at.x, c.at.y, c.at.x + 2400, c.at.y + 1600}));
    // Drawn from the photo: the pixel under a point is the photo's there.
    const POINT probe{(c.want.left + c.want.right) / 2, (c.want.top + c.want.bottom) / 2};
    const int px = (probe.x - c.at.x) / 8, py = (probe.y - c.at.y) / 8;
    EXPECT_EQ(ShownAt(probe), AsShown(Placed(px, py))) << px << "," << py;
    // Held for showing: the window's picture, no more than the screen.
    BITMAP shown{};
    ASSERT_TRUE(GetObjectW(form_->ShownPicture(), sizeof shown, &shown));
    EXPECT_EQ(shown.bmWidth, c.want.right - c.want.left);
    EXPECT_EQ(std::abs(shown.bmHeight), c.want.bottom - c.want.top);
  }
  // Fitting the screen, the window is the photo again.
  Layout({kSmall});
  ShowAt(200, {100, 100});
  EXPECT_EQ(Trace(Window()), Trace({100, 100, 700, 500}));
  EXPECT_EQ(form_->ClientWidth(), 600);
  EXPECT_TRUE(test::CollectedErrors().empty());
}

// The settings keep the photo's place, not the window's.
TEST_F(ViewportTest, TheSavedPlaceIsThePhotos) {
  ShowAt(400, {-700, -300});
  form_->Program().SaveSettings();
  const std::string ini = test::ReadFile(dir_.File("Fenwisp.ini"));
  EXPECT_NE(ini.find("LEFT=-700\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("TOP=-300\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SCALE=400\r\n"), std::string::npos) << ini;
}

// A drag moves the whole photo with the pointer and draws what comes into
// view; the press is no click. Its left edge, off the screen at first,
// comes onto it.
TEST_F(ViewportTest, ADragMovesThePhotoAndShowsWhatCameIntoView) {
  ShowAt(800, {-1000, -500});
  const POINT press{400, 300};
  Mouse(WM_LBUTTONDOWN, press);
  Mouse(WM_MOUSEMOVE, {press.x + 50, press.y + 30});
  EXPECT_EQ(form_->Left(), -950);
  EXPECT_EQ(form_->Top(), -470);
  EXPECT_EQ(Trace(Window()), Trace({0, 0, 1024, 768}));
  EXPECT_EQ(ShownAt({500, 400}), 0xFF000000u | Placed((500 + 950) / 8, (400 + 470) / 8));

  Mouse(WM_MOUSEMOVE, {press.x + 1100, press.y + 520});
  EXPECT_EQ(form_->Left(), 100);
  EXPECT_EQ(form_->Top(), 20);
  EXPECT_EQ(Trace(Window()), Trace({100, 20, 1024, 768}));
  // The photo's left column of the picture, once 1000 pixels off screen.
  EXPECT_EQ(ShownAt({100 + 8 * 25 + 3, 20 + 8 * 30 + 3}), 0xFF000000u | Placed(25, 30));
  EXPECT_EQ(ShownAt({100 + 3, 20 + 3}), 0u);  // the corner's colour, see-through
  Mouse(WM_LBUTTONUP, {press.x + 1100, press.y + 520});
  EXPECT_EQ(GetCapture(), nullptr);

  // The pointer moving without the button moves nothing.
  Mouse(WM_MOUSEMOVE, {press.x + 1200, press.y + 600});
  EXPECT_EQ(form_->Left(), 100);
  EXPECT_TRUE(test::CollectedErrors().empty());
}

// The pixel under the pointer stays under it, into and out of a window
// that shows a part; a display change brings in the new screen.
TEST_F(ViewportTest, AZoomKeepsThePixelUnderThePointerAndShowsItsSurroundings) {
  ShowAt(100, {700, 500});
  const POINT pointer = OverPhotoPixel(150, 100);
  for (const int percent : {200, 400, 800, 600, 150}) {
    SCOPED_TRACE(percent);
    const int notches = percent > form_->ScalePercent() ? 1 : -1;
    while (form_->ScalePercent() != percent) {
      SendMessageW(form_->Handle(), WM_MOUSEWHEEL,
                   MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(notches * 120))),
                   MAKELPARAM(pointer.x, pointer.y));
    }
    const std::uint32_t under = ShownAt(pointer);
    EXPECT_LE(std::abs(static_cast<int>((under >> 16) & 0xFF) - 150), 1);
    EXPECT_LE(std::abs(static_cast<int>((under >> 8) & 0xFF) - 100), 1);
    // Larger than the screen from 400 % on: the window is the part on it;
    // before, the whole photo, though it hangs off the screen at 200 %.
    const ScreenRect w = Window();
    if (percent >= 400) {
      EXPECT_EQ(w.right, 1024);
      EXPECT_EQ(w.bottom, 768);
    } else {
      EXPECT_EQ(w.right - w.left, 300 * percent / 100);
    }
  }
  ShowAt(800, {-1000, -500});
  Layout({kLeft, kRight});
  SendMessageW(form_->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(3200, 1080));
  EXPECT_EQ(Trace(Window()), Trace({0, 0, 1400, 1080}));
  EXPECT_TRUE(test::CollectedErrors().empty());
}

// At every scale the corner's colour is see-through and the picture is not:
// through the key colour at 100 %, through each pixel's alpha otherwise,
// in the part of a photo larger than the screen too.
TEST_F(ViewportTest, SeeThroughPixelsAtEveryScale) {
  for (const int percent : kScaleLadder) {
    SCOPED_TRACE(percent);
    ShowAt(percent, {10, 10});
    if (percent == 100) {
      COLORREF key = 0;
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags));
      EXPECT_EQ(key, RGB(0, 0, 100));
      continue;
    }
    ASSERT_TRUE(form_->ShownPicture());
    EXPECT_EQ(ShownAt(OverPhotoPixel(5, 5)) >> 24, 0u);
    const POINT inside = OverPhotoPixel(percent >= 400 ? 60 : 150, percent >= 400 ? 40 : 100);
    EXPECT_EQ(ShownAt(inside) >> 24, 0xFFu);
    EXPECT_EQ(WindowFromPoint(inside), form_->Handle());
  }
}

// Shrunk to a half or less while larger than the screen, the part is
// resampled from copies of the photo already shrunk by halves: at a half
// and a quarter it is the very average of the photo pixels each pixel
// covers (but for rounding); between, that average blurred by at most a
// photo pixel, which on a photo's smooth gradients is hardly a shade.
TEST_F(ViewportTest, AShrunkPartIsTheAverageOfThePhotoPixelsItCovers) {
  test::WriteFile(dir_.File("wide.bmp"), test::MakeBmp24(4400, 300, [](int x, int y) {
    const int wave = std::abs((x + 3 * y) % 512 - 256);
    return static_cast<unsigned>(x * 255 / 4400) << 16 | static_cast<unsigned>(std::min(wave, 255)) << 8 | 40u;
  }));
  form_->LoadPhoto(dir_.File("wide.bmp"));
  const struct {
    int percent;
    int within;
  } cases[] = {{50, 1}, {25, 1}, {33, 2}};
  for (const auto& c : cases) {
    const int percent = c.percent;
    SCOPED_TRACE(percent);
    ShowAt(percent, {-100, 100});
    const ScreenRect w = Window();
    ASSERT_EQ(w.left, 0);  // a part: the photo is wider than the screen
    const ShownSize size = ScaledSize(4400, 300, percent);
    const UniqueBitmap whole = form_->Photo.Resampled(size.width, size.height, true, form_->Photo.Pixel(0, 0));
    ASSERT_TRUE(whole);
    int worst = 0;
    for (int y = 0; y < w.bottom - w.top; y += 7) {
      for (int x = 0; x < w.right - w.left; x += 13) {
        const std::uint32_t got = test::DibPixel(form_->ShownPicture(), x, y);
        const std::uint32_t want = test::DibPixel(whole.get(), x + 100, y);
        for (int c = 0; c < 32; c += 8) {
          worst = std::max(worst, std::abs(static_cast<int>((got >> c) & 0xFF) - static_cast<int>((want >> c) & 0xFF)));
        }
      }
    }
    EXPECT_LE(worst, c.within);
  }
}

// An animation larger than the screen plays in the part that is shown:
// each frame drawn there, the window staying the part.
TEST_F(ViewportTest, AnAnimationPlaysInThePartShown) {
  // Each frame names a transparent colour it does not draw with: the
  // animation has an outline of its own, and red is not keyed out.
  std::vector<test::GifFramePlan> frames = {test::SolidFrame(0, 0, 200, 150, 0), test::SolidFrame(0, 0, 200, 150, 1)};
  for (test::GifFramePlan& frame : frames) frame.transparent = 2;
  test::WriteFile(dir_.File("two.gif"), test::MakeAnimatedGif(200, 150, {0xFF0000u, 0x0000FFu}, frames, 0));
  form_->LoadPhoto(dir_.File("two.gif"));
  ShowAt(800, {-300, -200});
  EXPECT_EQ(Trace(Window()), Trace({0, 0, 1024, 768}));
  std::string seen;
  const ULONGLONG end = GetTickCount64() + 1500;
  while (GetTickCount64() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    const std::uint32_t now = ShownAt({500, 400});
    const char name = now == 0xFFFF0000u ? 'R' : now == 0xFF0000FFu ? 'B' : '?';
    if (seen.empty() || seen.back() != name) seen += name;
    Sleep(10);
  }
  EXPECT_GE(seen.size(), 4u) << seen;
  EXPECT_EQ(seen.find('?'), std::string::npos) << seen;
  EXPECT_EQ(Trace(Window()), Trace({0, 0, 1024, 768}));
  EXPECT_TRUE(test::CollectedErrors().empty());
}

}  // namespace
}  // namespace fenwisp
