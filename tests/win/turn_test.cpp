// Turning and mirroring a photo, in-process: the window shows the turned
// picture pixel for pixel about the same centre, a keyed photo keeps the
// key colour it had, a cut-out's alpha turns with it, an animation plays
// turned, and the orientation is saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ini_text.h"
#include "photo_window/main_form.h"
#include "picture_files.h"
#include "gif_files.h"
#include "solo_photo.h"
#include "test_support.h"
#include "win/application.h"
#include "win/dib.h"
#include "win/handles.h"

namespace fenwisp {
namespace {

// Pictures as rows of pixels, turned as the eye sees each command.
using TurnGrid = std::vector<std::vector<std::uint32_t>>;

TurnGrid GridRight(const TurnGrid& g) {
  TurnGrid out(g[0].size(), std::vector<std::uint32_t>(g.size()));
  for (std::size_t y = 0; y < g.size(); ++y) {
    for (std::size_t x = 0; x < g[0].size(); ++x) out[x][g.size() - 1 - y] = g[y][x];
  }
  return out;
}
TurnGrid GridSeenAfter(TurnCommand command, TurnGrid g) {
  switch (command) {
    case TurnCommand::kRight: return GridRight(g);
    case TurnCommand::kLeft: return GridRight(GridRight(GridRight(g)));
    case TurnCommand::kMirrorLeftRight:
      for (auto& row : g) std::reverse(row.begin(), row.end());
      return g;
    case TurnCommand::kMirrorTopBottom: std::reverse(g.begin(), g.end()); return g;
  }
  return g;
}
TurnGrid GridOf(int width, int height, unsigned (*pixel)(int, int)) {
  TurnGrid g(static_cast<std::size_t>(height), std::vector<std::uint32_t>(static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) g[y][x] = pixel(x, y);
  }
  return g;
}

const char* CommandName(TurnCommand c) {
  switch (c) {
    case TurnCommand::kRight: return "right";
    case TurnCommand::kLeft: return "left";
    case TurnCommand::kMirrorLeftRight: return "left-right";
    case TurnCommand::kMirrorTopBottom: return "top-bottom";
  }
  return "?";
}

// Every command at least once, through all eight orientations and back.
constexpr TurnCommand kTurnTour[] = {
    TurnCommand::kRight,           TurnCommand::kRight, TurnCommand::kMirrorLeftRight, TurnCommand::kRight,
    TurnCommand::kMirrorTopBottom, TurnCommand::kLeft,  TurnCommand::kLeft,            TurnCommand::kMirrorLeftRight,
    TurnCommand::kRight,           TurnCommand::kMirrorTopBottom, TurnCommand::kLeft};

// The key colour at the top-left corner; every other pixel a colour of its
// own, the other corners included, so any other corner taken as the key
// would show.
constexpr std::uint32_t kTurnKey = 0x00C878;
unsigned DistinctPixels(int x, int y) {
  if (x == 0 && y == 0) return kTurnKey;
  return static_cast<unsigned>((x * 30 + 20) << 16 | (y * 50 + 10) << 8 | 0x66);
}

class TurnTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CollectedErrors().clear(); }
  void TearDown() override {
    if (form_) form_->Destroy();
  }

  void Start(const std::string& photo, const std::string& ini = "") {
    test::WriteFile(dir_.File("Fenwisp.bmp"), photo);
    if (!ini.empty()) test::WriteFile(dir_.File("Fenwisp.ini"), ini);
    form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    SetWindowPos(form_->Handle(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }

  // What the window paints, as 0xRRGGBB, over a colour no photo has.
  static constexpr std::uint32_t kBehind = 0x123456;
  TurnGrid Painted() const {
    const int w = form_->ClientWidth(), h = form_->ClientHeight();
    std::uint32_t* bits = nullptr;
    UniqueBitmap canvas = MakeDib32Section(w, h, bits);
    std::fill_n(bits, static_cast<std::size_t>(w) * h, kBehind);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), canvas.get());
    SendMessageW(form_->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    GdiFlush();
    TurnGrid g(static_cast<std::size_t>(h), std::vector<std::uint32_t>(static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) g[y][x] = bits[y * w + x] & 0xFFFFFF;
    }
    return g;
  }
  // The picture the window is drawn from, as stored (premultiplied).
  TurnGrid PhotoPixels() const {
    TurnGrid g(static_cast<std::size_t>(form_->Photo.Height()),
               std::vector<std::uint32_t>(static_cast<std::size_t>(form_->Photo.Width())));
    for (int y = 0; y < form_->Photo.Height(); ++y) {
      for (int x = 0; x < form_->Photo.Width(); ++x) g[y][x] = test::DibPixel(form_->Photo.Handle(), x, y);
    }
    return g;
  }
  std::optional<COLORREF> Key() const {
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags) || !(flags & LWA_COLORKEY)) {
      return std::nullopt;
    }
    return key;
  }
  // The window's centre, in half pixels.
  POINT Centre2() const {
    RECT r;
    GetWindowRect(form_->Handle(), &r);
    return {r.left + r.right, r.top + r.bottom};
  }
  std::optional<std::string> IniValue(const char* key) const {
    return IniText(SplitIniLines(test::ReadFile(dir_.File("Fenwisp.ini")))).Value("WINDOW", key);
  }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(TurnTest, AKeyedPhotoTurnsPixelForPixelAboutItsCentreAndKeepsItsKeyColour) {
  Start(test::MakeBmp24(7, 4, DistinctPixels));
  TurnGrid want = GridOf(7, 4, DistinctPixels);
  ASSERT_EQ(Painted(), want);
  const POINT centre = Centre2();
  for (const TurnCommand command : kTurnTour) {
    SCOPED_TRACE(CommandName(command));
    form_->TurnPhoto(command);
    want = GridSeenAfter(command, want);
    EXPECT_EQ(Painted(), want);
    EXPECT_EQ(form_->ClientWidth(), static_cast<int>(want[0].size()));
    EXPECT_EQ(Key(), ColorOfPixel(kTurnKey));
    // Whole pixels: a centre on a half pixel moves by at most half a pixel.
    EXPECT_LE(std::abs(Centre2().x - centre.x), 1);
    EXPECT_LE(std::abs(Centre2().y - centre.y), 1);
  }
  EXPECT_TRUE(test::CollectedErrors().empty());
}

// At another scale the key colour becomes transparency before resampling:
// still the corner colour as read, not the turned picture's corner.
TEST_F(TurnTest, AtAnotherScaleTheKeyIsStillTheCornerColourAsRead) {
  Start(test::MakeBmp24(7, 4, DistinctPixels));
  form_->Zoom(200, TMainForm::kKeepCentre);
  form_->TurnPhoto(TurnCommand::kRight);  // the bottom-left pixel comes to the top-left
  ASSERT_EQ(form_->ClientWidth(), 8);
  ASSERT_EQ(form_->ClientHeight(), 14);
  const TurnGrid painted = Painted();
  EXPECT_EQ(painted[0][0], DistinctPixels(0, 3));
  EXPECT_EQ(painted[1][1], DistinctPixels(0, 3));
  EXPECT_EQ(painted[0][7], kBehind);  // the key, now at the top-right
  EXPECT_EQ(painted[13][7], DistinctPixels(6, 0));
}

// Alpha and colours as the picture holds them (premultiplied), every pixel
// moved, none changed.
std::uint32_t TurnCutout(int x, int y) {
  static const std::uint32_t kPixels[3][4] = {
      {0x00FF0000u, 0x80FF0000u, 0xFF0A141Eu, 0x40102030u},
      {0x33FFFFFFu, 0xFF00FF00u, 0x00000000u, 0xFFFF00FFu},
      {0xC0406080u, 0x10FFFFFFu, 0xFF0000FFu, 0x80808080u},
  };
  return kPixels[y][x];
}

TEST_F(TurnTest, ACutOutTurnsWithItsAlphaPixelForPixel) {
  Start(test::EncodePng(test::MakePixels(4, 3, TurnCutout), true));
  ASSERT_TRUE(form_->Photo.Transparent());
  TurnGrid want = PhotoPixels();
  for (const TurnCommand command : kTurnTour) {
    SCOPED_TRACE(CommandName(command));
    form_->TurnPhoto(command);
    want = GridSeenAfter(command, want);
    EXPECT_EQ(PhotoPixels(), want);
    EXPECT_FALSE(Key()) << "drawn from its own outline";
    EXPECT_EQ(form_->ClientWidth(), static_cast<int>(want[0].size()));
    EXPECT_EQ(form_->ClientHeight(), static_cast<int>(want.size()));
  }
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(TurnTest, TheOrientationIsSavedAndAPhotoStartsAsSaved) {
  Start(test::MakeBmp24(7, 4, DistinctPixels));
  form_->TurnPhoto(TurnCommand::kRight);
  EXPECT_EQ(IniValue("ROTATE"), "90");
  EXPECT_EQ(IniValue("FLIP"), std::nullopt);
  form_->TurnPhoto(TurnCommand::kMirrorTopBottom);
  EXPECT_EQ(IniValue("ROTATE"), "270");
  EXPECT_EQ(IniValue("FLIP"), "1");
  form_->TurnPhoto(TurnCommand::kMirrorLeftRight);
  form_->TurnPhoto(TurnCommand::kRight);
  EXPECT_EQ(IniValue("ROTATE"), std::nullopt);  // upright again: no keys
  EXPECT_EQ(IniValue("FLIP"), std::nullopt);
  form_->TurnPhoto(TurnCommand::kLeft);
  form_->TurnPhoto(TurnCommand::kMirrorLeftRight);
  const TurnGrid shown = Painted();
  form_->Destroy();
  form_.reset();

  form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
  form_->Create(App().Handle());
  EXPECT_EQ(form_->PhotoOrientation(), (Orientation{3, true}));
  EXPECT_EQ(Painted(), shown);
  EXPECT_EQ(Key(), ColorOfPixel(kTurnKey));
  // Another picture chosen is shown the same way.
  test::WriteFile(dir_.File("other.bmp"), test::MakeBmp24(5, 2, DistinctPixels));
  form_->LoadPhoto(dir_.File("other.bmp"));
  EXPECT_EQ(Painted(), GridSeenAfter(TurnCommand::kMirrorLeftRight,
                                     GridSeenAfter(TurnCommand::kLeft, GridOf(5, 2, DistinctPixels))));
}

// Red, green and blue frames, 12 x 6, the left half transparent in each.
constexpr std::uint32_t kTurnPalette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
std::string LeftHalfSeeThroughGif() {
  std::vector<test::GifFramePlan> frames;
  for (std::uint8_t colour = 0; colour < 3; ++colour) {
    test::GifFramePlan frame = test::SolidFrame(0, 0, 12, 6, colour, 5);
    frame.transparent = 3;
    for (std::size_t i = 0; i < frame.indices.size(); ++i) {
      if (i % 12 < 6) frame.indices[i] = 3;
    }
    frames.push_back(frame);
  }
  return test::MakeAnimatedGif(12, 6, {std::begin(kTurnPalette), std::end(kTurnPalette)}, frames, 0);
}

// Turned right, the see-through left half is the top half; every frame
// that comes shows so, through the key at 100 % and resampled at 50 %.
TEST_F(TurnTest, AnAnimationPlaysTurned) {
  Start(LeftHalfSeeThroughGif());
  ASSERT_NE(form_->Photo.Animation(), nullptr);
  form_->TurnPhoto(TurnCommand::kRight);
  for (const int percent : {100, 50}) {
    SCOPED_TRACE(percent);
    form_->Zoom(percent, TMainForm::kKeepCentre);
    const int w = form_->ClientWidth(), h = form_->ClientHeight();
    ASSERT_EQ(w, 6 * percent / 100);
    ASSERT_EQ(h, 12 * percent / 100);
    std::string frames, colours, tops;
    int frame = -1;
    const DWORD end = GetTickCount() + 10000;
    while (frames.size() < 4 && static_cast<int>(end - GetTickCount()) > 0) {
      if (form_->Photo.Animation()->Frame() != frame) {
        frame = form_->Photo.Animation()->Frame();
        frames += "RGB"[frame];
        const TurnGrid painted = Painted();
        const std::uint32_t bottom = painted[static_cast<std::size_t>(h - 1)][static_cast<std::size_t>(w / 2)];
        const std::uint32_t top = painted[0][static_cast<std::size_t>(w / 2)];
        colours += bottom == kTurnPalette[0] ? 'R' : bottom == kTurnPalette[1] ? 'G' : bottom == kTurnPalette[2] ? 'B' : '?';
        tops += top == kBehind || (Key() && top == PixelOfColor(*Key())) ? '.' : '?';
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
      test::PumpMessages();
    }
    EXPECT_EQ(frames.size(), 4u) << frames;
    EXPECT_EQ(colours, frames);
    EXPECT_EQ(tops, std::string(frames.size(), '.'));
  }
  EXPECT_TRUE(test::CollectedErrors().empty());
}

}  // namespace
}  // namespace fenwisp
