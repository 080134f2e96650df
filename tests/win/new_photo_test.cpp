// A new photo comes up whole on the monitor it lands on, in-process: a
// photo changed for a larger one and one added beside another, on each
// monitor layout (given in as the displays would give them), with the
// scale and place they are shown and saved at; a photo that fits, and a
// saved one at start, as they are.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/ini_text.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "test_support.h"
#include "win/application.h"

namespace fenwisp {
namespace {

// Small monitors, so that small files stand for photos larger than them: a
// 256 x 192 one whose taskbar takes its bottom 20 rows, a 512 x 384 one to
// its right, and one of 512 x 384 left of it, in negative coordinates.
const MonitorArea kSmall{{0, 0, 256, 192}, {0, 0, 256, 172}};
const MonitorArea kRightOfIt{{256, 0, 768, 384}, {256, 0, 768, 384}};
const MonitorArea kLeftOfIt{{-512, 0, 0, 384}, {-512, 0, 0, 384}};

unsigned Grey(int, int) { return 0x808080u; }

class NewPhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(40, 30, Grey));
    test::WriteFile(dir_.File("large.bmp"), test::MakeBmp24(1000, 750, Grey));
    test::WriteFile(dir_.File("small.bmp"), test::MakeBmp24(120, 90, Grey));
  }
  void TearDown() override {
    if (first_) first_->Destroy();
    first_.reset();
    program_.reset();
  }

  // Each start from the settings given (none: an empty file).
  void Start(const std::string& ini = "") {
    test::WriteFile(dir_.File("Fenwisp.ini"), ini);
    program_ = std::make_unique<TProgram>(dir_.File("Fenwisp.exe"));
    first_ = std::make_unique<TMainForm>(*program_);
    first_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
  }
  void Layout(const std::vector<MonitorArea>& monitors, int left, int top) {
    monitors_ = monitors;
    first_->SetMonitorSource([this] { return monitors_; });
    first_->MoveTo({left, top});
  }
  std::optional<std::string> IniValue(const std::string& section, const std::string& key) const {
    return IniText(SplitIniLines(test::ReadFile(dir_.File("Fenwisp.ini")))).Value(section, key);
  }

  test::TempDir dir_;
  std::unique_ptr<TProgram> program_;
  std::unique_ptr<TMainForm> first_;
  std::vector<MonitorArea> monitors_;
};

struct FitCase {
  const char* what;
  std::vector<MonitorArea> monitors;
  POINT at;             // the photo it replaces, or the one it is added beside
  const char* file;
  int scale;            // the scale the photo had
  int want_percent;
  POINT want_place;     // the new photo's window
  SIZE want_size;
};

// 1000 x 750 fits 256 x 172 at 20 % (200 x 150), 512 x 384 at 50 %.
const FitCase kChanged[] = {
    {"one small monitor", {kSmall}, {100, 10}, "large.bmp", 100, 20, {56, 10}, {200, 150}},
    {"two side by side, on the right one", {kSmall, kRightOfIt}, {300, 50}, "large.bmp", 100, 50, {268, 9},
     {500, 375}},
    {"left of the primary, negative coordinates", {kLeftOfIt, kSmall}, {-100, 100}, "large.bmp", 100, 50,
     {-500, 9}, {500, 375}},
    {"at 200 % already: a step below", {kSmall}, {0, 0}, "large.bmp", 200, 20, {0, 0}, {200, 150}},
    {"a photo that fits keeps its scale and place", {kSmall}, {150, 100}, "small.bmp", 100, 100, {150, 100},
     {120, 90}},
    {"fits at its scale", {kSmall, kRightOfIt}, {400, 300}, "large.bmp", 50, 50, {400, 300}, {500, 375}},
};

TEST_F(NewPhotoTest, AChangedPhotoComesUpWholeOnItsMonitor) {
  for (const FitCase& c : kChanged) {
    SCOPED_TRACE(c.what);
    Start("[WINDOW]\r\nSCALE=" + std::to_string(c.scale) + "\r\n");
    Layout(c.monitors, c.at.x, c.at.y);
    first_->LoadNewPhoto(dir_.File(c.file), first_->PhotoRect());
    program_->SaveSettings();
    EXPECT_EQ(first_->ScalePercent(), c.want_percent);
    EXPECT_EQ(first_->Left(), c.want_place.x);
    EXPECT_EQ(first_->Top(), c.want_place.y);
    EXPECT_EQ(first_->ClientWidth(), c.want_size.cx);
    EXPECT_EQ(first_->ClientHeight(), c.want_size.cy);
    EXPECT_EQ(IniValue("WINDOW", "SCALE"),
              c.want_percent == 100 ? std::nullopt : std::optional<std::string>(std::to_string(c.want_percent)));
    EXPECT_TRUE(test::CollectedErrors().empty());
    TearDown();
  }
}

// Added beside the first photo, the new one lands on that photo's monitor
// and goes 32 pixels right of and below it where that keeps it whole.
TEST_F(NewPhotoTest, AnAddedPhotoComesUpWholeOnTheMonitorOfThePhotoBesideIt) {
  const FitCase cases[] = {
      {"one small monitor", {kSmall}, {100, 10}, "large.bmp", 100, 20, {56, 22}, {200, 150}},
      {"beside one on the right monitor", {kSmall, kRightOfIt}, {260, 5}, "large.bmp", 100, 50, {268, 9},
       {500, 375}},
      {"beside one left of the primary", {kLeftOfIt, kSmall}, {-500, 0}, "large.bmp", 100, 50, {-500, 9},
       {500, 375}},
      {"a photo that fits", {kSmall, kRightOfIt}, {300, 50}, "small.bmp", 100, 100, {332, 82}, {120, 90}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    Layout(c.monitors, c.at.x, c.at.y);
    TMainForm& added = program_->AddPhoto(dir_.File(c.file), first_.get());
    EXPECT_EQ(added.ScalePercent(), c.want_percent);
    EXPECT_EQ(added.Left(), c.want_place.x);
    EXPECT_EQ(added.Top(), c.want_place.y);
    EXPECT_EQ(added.ClientWidth(), c.want_size.cx);
    EXPECT_EQ(added.ClientHeight(), c.want_size.cy);
    EXPECT_EQ(IniValue("PHOTO2", "SCALE"),
              c.want_percent == 100 ? std::nullopt : std::optional<std::string>(std::to_string(c.want_percent)));
    EXPECT_EQ(first_->ScalePercent(), 100);
    EXPECT_TRUE(test::CollectedErrors().empty());
    TearDown();
  }
}

// A saved photo comes up at its saved scale and place, larger than the
// screen or not (the user's choice); a file that does not load changes
// nothing.
TEST_F(NewPhotoTest, ASavedPhotoKeepsItsScaleAndAFailedChangeKeepsEverything) {
  Start("[PHOTO]\r\nFILENAME=large.bmp\r\n[WINDOW]\r\nLEFT=-300\r\nTOP=-200\r\nSCALE=200\r\n");
  EXPECT_EQ(first_->ScalePercent(), 200);
  EXPECT_EQ(first_->ClientWidth(), 2000);
  EXPECT_EQ(first_->Left(), -300);

  Layout({kSmall}, -300, -200);
  test::WriteFile(dir_.File("broken.bmp"), "BM not a picture");
  EXPECT_ANY_THROW(first_->LoadNewPhoto(dir_.File("broken.bmp"), first_->PhotoRect()));
  EXPECT_EQ(first_->ScalePercent(), 200);
  EXPECT_EQ(first_->ClientWidth(), 2000);
  EXPECT_EQ(first_->Left(), -300);
  EXPECT_EQ(first_->PhotoFileName, "large.bmp");
}

}  // namespace
}  // namespace fenwisp
