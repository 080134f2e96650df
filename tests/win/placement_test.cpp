// Never lost off-screen, in-process: the display-change messages with the
// monitor list given in, the place the photo takes and saves, and the
// menu's "画面内に戻す".
#include <gtest/gtest.h>

#include <memory>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "menu_reader.h"
#include "solo_photo.h"
#include "test_support.h"

namespace fenwisp {
namespace {

// A 1280 x 1024 monitor with its taskbar at the bottom, and a 1920 x 1080
// one to its right.
const MonitorArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
// Its taskbar is at the top, so the work area starts at y = 40. Right and bottom edges are
// exclusive: x = 1280 belongs to this monitor, not the left one.
const MonitorArea kRight{{1280, 0, 3200, 1080}, {1280, 40, 3200, 1080}};

class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    // Lies beside the program under the name it loads by default, so creating the form reports no
    // error. The 60 x 40 size underlies the expected places below.
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(60, 40, [](int, int) { return 0x336699u; }));
    form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    // Reads monitors_ afresh at each call, so a test changes the layout by assigning the member.
    form_->SetMonitorSource([this] { return monitors_; });
  }
  void TearDown() override {
    // One test destroys and releases the form itself to look at the saved file.
    if (form_) form_->Destroy();
  }

  void PlaceAt(int left, int top) {
    // SWP_NOSIZE makes Windows ignore the two zero sizes; the photo keeps its own.
    SetWindowPos(form_->Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ScreenPoint Place() const { return {form_->Left(), form_->Top()}; }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
  std::vector<MonitorArea> monitors_;
};

// Each layout through both messages Windows sends when the displays or the
// taskbar change: the photo (60 x 40) moves only when less than a 32 x 32
// part of it is left on a work area.
TEST_F(PlacementTest, DisplayChangesBringAPhotoOutOfReachOntoTheNearestWorkArea) {
  // A photo brought back ends flush with the work area: 1280 - 60 = 1220 and 984 - 40 = 944. At x
  // = 1250 it has 30 columns on each monitor, and the two parts are not added up, so it moves; at
  // 1240 the left one shows 40 and it stays. When the area is smaller than the photo, the top left
  // corner wins.
  const struct {
    const char* layout;
    std::vector<MonitorArea> monitors;
    ScreenPoint at;
    ScreenPoint want;
  } cases[] = {
      {"one monitor, photo on it", {kLeft}, {100, 100}, {100, 100}},
      {"one monitor, photo far away", {kLeft}, {5000, 5000}, {1220, 944}},
      {"two side by side, photo on the right", {kLeft, kRight}, {2000, 500}, {2000, 500}},
      {"two side by side, 40 columns on the left one", {kLeft, kRight}, {1240, 500}, {1240, 500}},
      {"two side by side, 30 columns on each", {kLeft, kRight}, {1250, 500}, {1220, 500}},
      {"the photo's monitor removed", {kLeft}, {2000, 500}, {1220, 500}},
      {"the left one removed", {kRight}, {-40, 10}, {1280, 40}},
      {"behind the taskbar", {kLeft}, {300, 960}, {300, 944}},
      {"exactly 32 pixels in view", {kLeft}, {1248, 500}, {1248, 500}},
      {"31 pixels in view", {kLeft}, {1249, 500}, {1220, 500}},
      {"exactly 32 rows above the taskbar", {kLeft}, {300, 952}, {300, 952}},
      {"larger than the work area", {{{0, 0, 48, 32}, {0, 0, 48, 32}}}, {500, 500}, {0, 0}},
  };
  const struct {
    const char* name;
    UINT message;
    WPARAM wparam;
  } messages[] = {
      {"WM_DISPLAYCHANGE", WM_DISPLAYCHANGE, 32},
      {"WM_SETTINGCHANGE SPI_SETWORKAREA", WM_SETTINGCHANGE, SPI_SETWORKAREA},
  };
  for (const auto& m : messages) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ": " + c.layout);
      monitors_ = c.monitors;
      // Placed anew for each case, since the one before may have moved it.
      PlaceAt(c.at.x, c.at.y);
      // SendMessage returns after the window has handled the message, so the place can be read at
      // once. The zero lParam carries no screen size; the layout comes from monitors_.
      SendMessageA(form_->Handle(), m.message, m.wparam, 0);
      EXPECT_EQ(Place(), c.want);
    }
  }
}

TEST_F(PlacementTest, OtherSettingChangesMoveNothing) {
  monitors_ = {kLeft};
  PlaceAt(5000, 5000);
  // The same message with another wParam must leave even an unreachable photo where it is.
  SendMessageA(form_->Handle(), WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0);
  EXPECT_EQ(Place(), (ScreenPoint{5000, 5000}));
}

TEST_F(PlacementTest, TheNewPlaceIsSavedAtExitAsAfterADrag) {
  monitors_ = {kLeft};
  PlaceAt(5000, 5000);
  SendMessageA(form_->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
  // The place is read from the file after the window is gone, so the move made by the message must
  // have reached what is saved at exit.
  form_->Destroy();
  form_.reset();
  const std::string ini = test::ReadFile(dir_.File("Fenwisp.ini"));
  EXPECT_NE(ini.find("LEFT=1220"), std::string::npos) << ini;
  EXPECT_NE(ini.find("TOP=944"), std::string::npos) << ini;
}

TEST_F(PlacementTest, BackOnScreenBringsThePhotoWholeOntoTheNearestWorkAreaAndToTheFront) {
  // Stricter than the display-change rule: at x = -20 there are 40 columns in view, enough to stay
  // there, yet here the photo moves to 0. From far away the right monitor is nearest, giving 3200
  // - 60 = 3140 and 1080 - 40 = 1040.
  const struct {
    const char* what;
    std::vector<MonitorArea> monitors;
    ScreenPoint at;
    ScreenPoint want;
  } cases[] = {
      {"partly behind the taskbar", {kLeft}, {300, 960}, {300, 944}},
      {"partly off the left edge", {kLeft, kRight}, {-20, 300}, {0, 300}},
      {"off the right monitor's top", {kLeft, kRight}, {2000, -100}, {2000, 40}},
      {"far away", {kLeft, kRight}, {5000, 5000}, {3140, 1040}},
      {"whole on screen already", {kLeft}, {100, 100}, {100, 100}},
      {"larger than the work area", {{{0, 0, 48, 32}, {0, 0, 48, 32}}}, {-500, 500}, {0, 0}},
  };
  // A hidden photo must be moved in the same way and also shown again.
  for (const bool hidden : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (hidden ? ", hidden" : ""));
      monitors_ = c.monitors;
      PlaceAt(c.at.x, c.at.y);
      if (hidden) form_->Hide();
      // Arranged before Popup, which does not return until the menu is closed.
      test::ChooseInNextMenu("r");  // 画面内に戻す(&R)
      form_->PumPopupMenu.Popup(10, 10);
      EXPECT_EQ(Place(), c.want);
      EXPECT_TRUE(form_->Visible());
      EXPECT_TRUE(GetWindowLongA(form_->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
  }
}

// The display's own monitors, as the program finds them by default.
TEST(DisplayMonitors, ListsTheDesktopsMonitorsWithTheirWorkAreas) {
  const auto monitors = DisplayMonitors();
  ASSERT_FALSE(monitors.empty());
  // Takes the first entry as the primary monitor, whose width SM_CXSCREEN reports.
  const MonitorArea& primary = monitors.front();
  EXPECT_EQ(primary.monitor.right - primary.monitor.left, GetSystemMetrics(SM_CXSCREEN));
  RECT work{};
  // Gives the primary monitor's work area, so one entry in the list has to match it.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  bool found = false;
  for (const auto& m : monitors) found = found || (m.work.left == work.left && m.work.bottom == work.bottom);
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace fenwisp
