// Animated GIFs made at run time, read through the imaging component: the
// canvas after each frame against the pixels it must hold, the loop count
// as the file gives it, and the photo window playing them: the frames'
// times, the loops, the timer held while the photo is hidden or stopped
// from its menu, a truncated file that plays its good frames and stops,
// and every frame shown in its outline at any scale, however the scale
// was reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gif_files.h"
#include "menu_reader.h"
#include "photo_window/main_form.h"
#include "picture/bitmap.h"
#include "picture_files.h"
#include "solo_photo.h"
#include "test_support.h"
#include "win/application.h"
#include "win/dib.h"
#include "win/handles.h"

namespace fenwisp {
namespace {

// Indices 0 to 3 are written R, G, B, W; the canvas reads '.' where it is
// transparent.
const std::vector<std::uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
constexpr char kNames[] = "RGBW";

test::GifFramePlan Frame(int left, int top, int width, int height, int disposal, int transparent,
                         const std::string& pixels) {
  test::GifFramePlan f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  f.disposal = disposal;
  f.transparent = transparent;
  for (char c : pixels) {
    if (c != '|') f.indices.push_back(static_cast<std::uint8_t>(std::string(kNames).find(c)));
  }
  return f;
}

std::string Canvas(const GifAnimation& animation) {
  std::string out;
  for (int y = 0; y < animation.Height(); ++y) {
    if (y > 0) out += '|';
    for (int x = 0; x < animation.Width(); ++x) {
      const std::uint32_t p = test::DibPixel(animation.Canvas(), x, y);
      char c = p == 0 ? '.' : '?';
      for (int k = 0; k < 4; ++k) {
        if (p == (kPalette[k] | 0xFF000000u)) c = kNames[k];
      }
      out += c;
    }
  }
  return out;
}

TEST(GifAnimation, ComposesEachFrameAsItsOffsetDisposalAndTransparencySay) {
  test::TempDir dir;
  const std::string path = dir.File("frames.gif");
  const struct {
    test::GifFramePlan frame;
    const char* want;
  } steps[] = {
      {Frame(0, 0, 4, 3, 0, -1, "RRRR|RRRR|RRRR"), "RRRR|RRRR|RRRR"},
      {Frame(1, 1, 2, 1, 1, -1, "GG"), "RRRR|RGGR|RRRR"},                  // at an offset, left
      {Frame(1, 0, 2, 2, 2, -1, "BB|BB"), "RBBR|RBBR|RRRR"},               // to become transparent
      {Frame(0, 2, 1, 1, 0, -1, "W"), "R..R|R..R|WRRR"},
      {Frame(0, 1, 3, 2, 3, 3, "GWG|GGG"), "R..R|G.GR|GGGR"},              // W is its transparent index
      {Frame(3, 0, 1, 1, 0, -1, "B"), "R..B|R..R|WRRR"},                   // the one before put back
      {Frame(2, 1, 4, 4, 1, -1, "GGGG|GGGG|GGGG|GGGG"), "R..B|R.GG|WRGG"},  // larger: cut to the canvas
  };
  std::vector<test::GifFramePlan> frames;
  for (const auto& s : steps) frames.push_back(s.frame);
  test::WriteFile(path, test::MakeAnimatedGif(4, 3, kPalette, frames, 0));

  Bitmap picture;
  picture.LoadFromFile(path);
  GifAnimation* animation = picture.Animation();
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->FrameCount(), 7);
  EXPECT_EQ((std::pair{picture.Width(), picture.Height()}), (std::pair{4, 3}));
  EXPECT_EQ(picture.Handle(), animation->Canvas());
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      ASSERT_TRUE(animation->DrawFrame(i));
    }
    EXPECT_EQ(animation->Frame(), i);
    EXPECT_EQ(Canvas(*animation), steps[i].want);
  }
  // The next loop starts from a cleared canvas.
  ASSERT_TRUE(animation->DrawFrame(0));
  EXPECT_EQ(Canvas(*animation), "RRRR|RRRR|RRRR");
}

TEST(GifAnimation, ReadsTheLoopCountAndTheDelaysAsTheFileGivesThem) {
  test::TempDir dir;
  for (const int loops : {0, 1, 3, test::kNoLoops}) {
    SCOPED_TRACE(loops);
    std::vector<test::GifFramePlan> frames = {test::SolidFrame(0, 0, 2, 2, 0, 0),
                                              test::SolidFrame(0, 0, 2, 2, 1, 1),
                                              test::SolidFrame(0, 0, 2, 2, 2, 37)};
    test::WriteFile(dir.File("loops.gif"), test::MakeAnimatedGif(2, 2, kPalette, frames, loops));
    Bitmap picture;
    picture.LoadFromFile(dir.File("loops.gif"));
    ASSERT_NE(picture.Animation(), nullptr);
    EXPECT_EQ(picture.Animation()->LoopCount(), loops == test::kNoLoops ? gif::kNoLoopCount : loops);
    EXPECT_EQ(picture.Animation()->DelayHundredths(), 0);
    ASSERT_TRUE(picture.Animation()->DrawFrame(1));
    EXPECT_EQ(picture.Animation()->DelayHundredths(), 1);
    ASSERT_TRUE(picture.Animation()->DrawFrame(2));
    EXPECT_EQ(picture.Animation()->DelayHundredths(), 37);
  }
}

// Paths are UTF-8 inside the program: a name the ANSI code page cannot
// spell plays as any other.
TEST(GifAnimation, PlaysFromANameOutsideTheCodePage) {
  test::TempDir dir;
  const std::string name = u8"マスコット 🐈 été.gif";
  test::WriteFile(dir.File(name), test::MakeAnimatedGif(2, 2, kPalette,
                                                         {test::SolidFrame(0, 0, 2, 2, 0, 0),
                                                          test::SolidFrame(0, 0, 2, 2, 1, 1)},
                                                         0));
  Bitmap picture;
  picture.LoadFromFile(dir.File(name));
  ASSERT_NE(picture.Animation(), nullptr);
  EXPECT_EQ(picture.Animation()->FrameCount(), 2);
}

TEST(GifAnimation, AGifOfOneFrameIsAStillPicture) {
  test::TempDir dir;
  test::WriteFile(dir.File("one.gif"),
                  test::MakeAnimatedGif(3, 2, kPalette, {test::SolidFrame(0, 0, 3, 2, 1)}, 0));
  Bitmap picture;
  picture.LoadFromFile(dir.File("one.gif"));
  EXPECT_EQ(picture.Animation(), nullptr);
  EXPECT_EQ(picture.Pixel(1, 1), RGB(0, 255, 0));
}

// The photo window with an animated GIF for its photo (the content decides,
// so it can stand in the default photo's place).
class AnimatedPhotoTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CollectedErrors().clear(); }
  void TearDown() override {
    if (form_) form_->Destroy();
  }

  void Start(const std::string& gif, const std::string& ini = "") {
    test::WriteFile(dir_.File("Fenwisp.bmp"), gif);
    if (!ini.empty()) test::WriteFile(dir_.File("Fenwisp.ini"), ini);
    form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
    form_->Create(App().Handle());
    ASSERT_TRUE(test::CollectedErrors().empty());
    ASSERT_NE(form_->Photo.Animation(), nullptr);
  }

  int FrameShown() const { return form_->Photo.Animation()->Frame(); }

  // Handles the next message waiting, if there is one: one at a time, so
  // that no frame comes and goes between two looks, however busy the
  // machine keeps the test.
  static void HandleAMessage() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // Runs the messages for `ms` milliseconds, or until `changes` frames
  // have followed the one at the start; the frames shown meanwhile, each
  // time one changed, after the one at the start.
  std::string Play(int ms, std::size_t changes) {
    std::string shown(1, static_cast<char>('0' + FrameShown()));
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (shown.size() <= changes && static_cast<int>(end - GetTickCount()) > 0) {
      HandleAMessage();
      const char now = static_cast<char>('0' + FrameShown());
      if (now != shown.back()) shown += now;
    }
    return shown;
  }
  std::string PlayFor(int ms) { return Play(ms, std::string::npos); }
  // Until `changes` frames have come, however slowly a busy machine lets
  // them come (or twenty seconds have passed: fewer came, and the test
  // says which).
  std::string PlayUntil(std::size_t changes) { return Play(20000, changes); }

  // Whether the window's animation timer is set: killing it says so (only
  // at the end of a test).
  bool TimerWasRunning() { return KillTimer(form_->Handle(), 1) != 0; }

  void Choose(MenuItem& item) {
    if (item.auto_check) item.checked = !item.checked;
    item.on_click(item);
  }

  std::string Ini() const { return test::ReadFile(dir_.File("Fenwisp.ini")); }

  // What the window shows at its client point (x, y), as the system shows
  // it: a window that shows its picture pixel by pixel (it has no layering
  // attributes) is painted over what is behind it, a colour no frame has;
  // any other erases its background and paints, and its key colour, while
  // it uses one, is see-through. R, G or B, a frame's colour; '.' what is
  // behind; 'g' the window's own colour; '?' anything else (a blend).
  char Seen(int x, int y) const {
    constexpr std::uint32_t kBehind = 0x123456;
    const int w = form_->ClientWidth(), h = form_->ClientHeight();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap screen(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen) return 'x';
    std::fill_n(static_cast<std::uint32_t*>(bits), static_cast<std::size_t>(w) * h, kBehind);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), screen.get());
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    const bool painted = GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags);
    if (painted) SendMessageW(form_->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    SendMessageW(form_->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    GdiFlush();
    const std::uint32_t p = test::DibPixel(screen.get(), x, y) & 0xFFFFFF;
    if (p == kBehind || (painted && (flags & LWA_COLORKEY) && p == PixelOfColor(key))) return '.';
    if (painted && p == PixelOfColor(GetSysColor(COLOR_BTNFACE))) return 'g';
    for (int k = 0; k < 3; ++k) {
      if (p == kPalette[k]) return kNames[k];
    }
    return '?';
  }

  // Runs the messages until `frames` frames have come (or ten seconds have
  // passed, time enough on a busy machine); what the window shows at
  // `opaque` each time a frame has come, beside the colour of the frame
  // on the canvas then, and at `see_through` meanwhile.
  struct Shown {
    std::string colours;
    std::string frames;
    std::string behind;
  };
  Shown WatchFor(std::size_t frames, POINT opaque, POINT see_through) {
    Shown shown;
    int frame = -1;
    const DWORD end = GetTickCount() + 10000;
    while (shown.frames.size() < frames && static_cast<int>(end - GetTickCount()) > 0) {
      if (FrameShown() != frame) {
        frame = FrameShown();
        shown.frames += kNames[frame];
        shown.colours += Seen(opaque.x, opaque.y);
        const char behind = Seen(see_through.x, see_through.y);
        if (shown.behind.empty() || behind != shown.behind.back()) shown.behind += behind;
      }
      HandleAMessage();
    }
    return shown;
  }

  // Every frame that came showed its own colour, and `frames` came, all
  // three colours among them.
  static void ExpectEachFrameShown(const Shown& shown, std::size_t frames) {
    EXPECT_EQ(shown.colours, shown.frames);
    EXPECT_EQ(shown.frames.size(), frames) << shown.frames;
    for (const char colour : std::string("RGB")) EXPECT_NE(shown.frames.find(colour), std::string::npos) << shown.frames;
  }

  // The window's own pixels at the scale: the right-most column opaque,
  // the left-most transparent.
  POINT OpaquePoint() const { return {form_->ClientWidth() - 1, form_->ClientHeight() / 2}; }
  POINT SeeThroughPoint() const { return {0, form_->ClientHeight() / 2}; }

  // Red, green, blue, each for `delay` hundredths, 12 x 12, its left half
  // transparent in every frame.
  static std::string HalfSeeThrough(int delay) {
    std::vector<test::GifFramePlan> frames;
    for (std::uint8_t colour = 0; colour < 3; ++colour) {
      test::GifFramePlan frame = test::SolidFrame(0, 0, 12, 12, colour, delay);
      frame.transparent = 3;
      for (int i = 0; i < 144; ++i) {
        if (i % 12 < 6) frame.indices[static_cast<std::size_t>(i)] = 3;
      }
      frames.push_back(frame);
    }
    return test::MakeAnimatedGif(12, 12, kPalette, frames, 0);
  }

  // The window's own size (the photo's, or of the part of it it shows).
  std::pair<int, int> WindowSize() const {
    RECT r{};
    GetClientRect(form_->Handle(), &r);
    return {r.right, r.bottom};
  }

  // The picture the window shows, premultiplied, rows top-down, as it
  // paints it over transparent black (which a premultiplied pixel blends
  // onto as itself). Wine's window DC of a window that hands the system
  // its picture does not read that picture back, so this is the picture
  // handed over.
  std::vector<std::uint32_t> WindowPixels() const {
    const auto [w, h] = WindowSize();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0xDEADBEEFu);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap copy(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy) return out;
    std::fill_n(static_cast<std::uint32_t*>(bits), out.size(), 0u);
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    SelectGuard select(dc.get(), copy.get());
    SendMessageW(form_->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    GdiFlush();
    std::copy_n(static_cast<const std::uint32_t*>(bits), out.size(), out.begin());
    return out;
  }

  // Whether the window shows its picture pixel by pixel: such a window
  // has no layering attributes (UpdateLayeredWindow holds its picture).
  bool PixelByPixel() const {
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    return !GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags);
  }
  DWORD LayeringFlags() const {
    COLORREF key;
    BYTE alpha;
    DWORD flags = 0;
    GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags);
    return flags;
  }

  // Red, green, blue, each for `delay` hundredths.
  static std::string ThreeColours(int delay, int loops) {
    return test::MakeAnimatedGif(8, 8, kPalette,
                                 {test::SolidFrame(0, 0, 8, 8, 0, delay), test::SolidFrame(0, 0, 8, 8, 1, delay),
                                  test::SolidFrame(0, 0, 8, 8, 2, delay)},
                                 loops);
  }

  test::TempDir dir_;
  std::unique_ptr<test::SoloPhoto> form_;
};

TEST_F(AnimatedPhotoTest, PlaysAsManyLoopsAsTheFileSaysAndEndsOnTheLastFrame) {
  const struct {
    int loops;
    const char* want;
  } cases[] = {
      {test::kNoLoops, "012"},
      {1, "012012"},
      {3, "012012012012"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    Start(ThreeColours(3, c.loops));
    const std::string want = c.want;
    EXPECT_EQ(PlayUntil(want.size() - 1), want);
    // and no frame after the last of them.
    EXPECT_EQ(PlayFor(300), want.substr(want.size() - 1));
    EXPECT_FALSE(TimerWasRunning());
    form_->Destroy();
    form_.reset();
  }
}

// Five loops and more, in order, and still playing: well past the one loop
// of a file without a count, or the one more that a count of 1 gives.
TEST_F(AnimatedPhotoTest, ALoopCountOfZeroPlaysOnAndOn) {
  Start(ThreeColours(3, 0));
  EXPECT_EQ(PlayUntil(15), "0120120120120120");
  EXPECT_TRUE(TimerWasRunning());
}

TEST_F(AnimatedPhotoTest, DelaysOfZeroAndOneHundredthPlayAsATenthOfASecond) {
  for (const int delay : {0, 1}) {
    SCOPED_TRACE(delay);
    Start(ThreeColours(delay, 0));
    // About five frames in half a second; taken literally, fifty.
    const std::string shown = PlayFor(500);
    EXPECT_LE(shown.size(), 7u) << shown;
    // Four more take three tenths and what is left of the one shown now,
    // or longer on a busy machine, never less; taken literally, 0.04 s.
    const DWORD start = GetTickCount();
    EXPECT_EQ(PlayUntil(4).size(), 5u);
    EXPECT_GE(GetTickCount() - start, 300u);
    form_->Destroy();
    form_.reset();
  }
}

TEST_F(AnimatedPhotoTest, NothingIsComposedWhileThePhotoIsHidden) {
  Start(ThreeColours(3, 0));
  ASSERT_EQ(PlayUntil(1).size(), 2u);
  form_->Program().ToggleAllPhotos();
  ASSERT_FALSE(form_->Visible());
  const int held = FrameShown();
  EXPECT_EQ(PlayFor(300), std::string(1, static_cast<char>('0' + held)));
  EXPECT_FALSE(TimerWasRunning());
  form_->Program().ToggleAllPhotos();
  ASSERT_TRUE(form_->Visible());
  EXPECT_EQ(PlayUntil(3).size(), 4u);
}

TEST_F(AnimatedPhotoTest, StoppedFromTheMenuItHoldsItsFrameAndGoesOnFromThere) {
  Start(ThreeColours(3, 0));
  // The item is in the menu for an animated photo, unchecked.
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(10, 10);
  bool listed = false;
  for (const auto& item : test::g_seen.items) {
    if (item.caption == "アニメーションを止める(&P)") listed = !item.checked;
  }
  EXPECT_TRUE(listed);

  PlayFor(100);
  Choose(form_->MnuStopAnimation);
  const int held = FrameShown();
  EXPECT_EQ(PlayFor(300), std::string(1, static_cast<char>('0' + held)));
  EXPECT_NE(Ini().find("ANIMATION=0"), std::string::npos) << Ini();

  Choose(form_->MnuStopAnimation);
  const std::string shown = PlayUntil(2);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], '0' + (held + 1) % 3) << shown;
  EXPECT_EQ(Ini().find("ANIMATION"), std::string::npos) << Ini();
}

TEST_F(AnimatedPhotoTest, AStoppedAnimationStaysStoppedAtTheNextStart) {
  Start(ThreeColours(3, 0), "[WINDOW]\r\nANIMATION=0\r\n");
  EXPECT_TRUE(form_->MnuStopAnimation.checked);
  EXPECT_EQ(PlayFor(300), "0");
}

TEST_F(AnimatedPhotoTest, AStillPhotoHasNoStopItem) {
  test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(4, 4, [](int, int) { return 0x123456u; }));
  form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
  form_->Create(App().Handle());
  test::ReadNextMenu();
  form_->PumPopupMenu.Popup(10, 10);
  for (const auto& item : test::g_seen.items) EXPECT_NE(item.caption, "アニメーションを止める(&P)");
}

// At 100 % and enlarged by a whole factor, with the key on, the frames are
// shown through the window's colour key: it must be a colour no drawn
// pixel has, even when a frame draws with the very colour the key was.
TEST_F(AnimatedPhotoTest, TheKeyColourIsNeverAColourAFrameDrawsWith) {
  // Red for 0.03 s, then green for 1 s, each with a transparent pixel at (3, 3).
  std::vector<test::GifFramePlan> frames = {test::SolidFrame(0, 0, 8, 8, 0, 3), test::SolidFrame(0, 0, 8, 8, 1, 100)};
  for (auto& frame : frames) {
    frame.transparent = 3;
    frame.indices[3 * 8 + 3] = 3;
  }
  for (const int block : {1, 3}) {
    SCOPED_TRACE(block);
    Start(test::MakeAnimatedGif(8, 8, kPalette, frames, 0),
          "[WINDOW]\r\nSCALE=" + std::to_string(block * 100) + "\r\n");
    if (HasFatalFailure()) return;
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &key, nullptr, &flags));
    ASSERT_TRUE(flags & LWA_COLORKEY);

    // The same animation again, its second frame drawn in the key's colour.
    const std::uint32_t taken = PixelOfColor(key);
    test::WriteFile(dir_.File("taken.gif"),
                    test::MakeAnimatedGif(8, 8, {0xFF0000, taken, 0x0000FF, 0xFFFFFF}, frames, 0));
    form_->LoadPhoto(dir_.File("taken.gif"));
    PlayUntil(1);
    ASSERT_EQ(FrameShown(), 1);
    COLORREF now = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &now, nullptr, &flags));
    EXPECT_NE(now, key);
    // What the window paints: the frame's colour everywhere, and the key
    // where the frame is transparent, the whole block of it.
    {
      const WindowDc dc(form_->Handle());
      EXPECT_EQ(GetPixel(dc.get(), 0, 0), key);
      for (const int corner : {0, block - 1}) {
        EXPECT_EQ(GetPixel(dc.get(), 3 * block + corner, 3 * block + corner), now);
        EXPECT_EQ(GetPixel(dc.get(), 3 * block - 1, 3 * block + corner), key);
      }
    }
    form_->Destroy();
    form_.reset();
  }
}

// Enlarged by a whole factor its pixels are exact blocks, shown through
// the key as at 100 %; shrunk or smoothed, pixel by pixel with their own
// alpha. Either way every frame shows, in the outline it has at 100 %.
TEST_F(AnimatedPhotoTest, PlaysInItsOutlineAtAnyScale) {
  const struct {
    int percent;
    int side;
    bool through_key;
  } cases[] = {
      {200, 24, true},
      {400, 48, true},
      {150, 18, false},
      {50, 6, false},
      {33, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    Start(HalfSeeThrough(6), "[WINDOW]\r\nSCALE=" + std::to_string(c.percent) + "\r\n");
    if (HasFatalFailure()) return;
    EXPECT_EQ(form_->ScalePercent(), c.percent);
    EXPECT_EQ((std::pair{form_->ClientWidth(), form_->ClientHeight()}), (std::pair{c.side, c.side}));
    if (c.through_key) {
      EXPECT_EQ(LayeringFlags(), DWORD{LWA_COLORKEY});
    } else {
      EXPECT_TRUE(PixelByPixel());
    }
    const Shown shown = WatchFor(6, OpaquePoint(), SeeThroughPoint());
    ExpectEachFrameShown(shown, 6);
    EXPECT_EQ(shown.behind, ".");
    EXPECT_TRUE(test::CollectedErrors().empty());
    form_->Destroy();
    form_.reset();
  }
}

// A playing animation zoomed by the wheel (around the pointer) and by the
// menu (around its centre) goes on playing at each new scale.
TEST_F(AnimatedPhotoTest, PlaysOnWhenZoomedByTheWheelOrTheMenu) {
  Start(HalfSeeThrough(6));
  if (HasFatalFailure()) return;
  SetWindowPos(form_->Handle(), nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const auto wheel = [this](int delta) {
    const POINT over{form_->Left() + form_->ClientWidth() - 2, form_->Top() + 2};
    SendMessageW(form_->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(over.x, over.y));
  };
  const auto menu = [this](int percent) {
    for (MenuItem& choice : form_->MnuScales) {
      if (choice.tag == percent) choice.on_click(choice);
    }
  };
  const struct {
    const char* how;
    std::function<void()> zoom;
    int percent;
  } steps[] = {
      {"wheel up", [&] { wheel(120); }, 125},
      {"menu 200 %", [&] { menu(200); }, 200},
      {"wheel up twice", [&] { wheel(240); }, 400},
      {"menu 50 %", [&] { menu(50); }, 50},
      {"wheel down", [&] { wheel(-120); }, 33},
      {"menu 100 %", [&] { menu(100); }, 100},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.how);
    step.zoom();
    EXPECT_EQ(form_->ScalePercent(), step.percent);
    const Shown shown = WatchFor(6, OpaquePoint(), SeeThroughPoint());
    ExpectEachFrameShown(shown, 6);
    EXPECT_EQ(shown.behind, ".");
    EXPECT_TRUE(test::CollectedErrors().empty());
  }
}

// The scale stays when the photo changes: a GIF chosen at 50 % plays there.
TEST_F(AnimatedPhotoTest, AGifChosenAtAnotherScalePlaysThere) {
  test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(40, 30, [](int, int) { return 0x123456u; }));
  test::WriteFile(dir_.File("Fenwisp.ini"), "[WINDOW]\r\nSCALE=50\r\n");
  form_ = std::make_unique<test::SoloPhoto>(dir_.File("Fenwisp.exe"));
  form_->Create(App().Handle());
  ASSERT_EQ(form_->ClientWidth(), 20);
  test::WriteFile(dir_.File("squares.gif"), HalfSeeThrough(6));
  form_->LoadPhoto(dir_.File("squares.gif"));
  ASSERT_NE(form_->Photo.Animation(), nullptr);
  EXPECT_EQ(form_->ScalePercent(), 50);
  EXPECT_EQ(form_->ClientWidth(), 6);
  const Shown shown = WatchFor(6, OpaquePoint(), SeeThroughPoint());
  ExpectEachFrameShown(shown, 6);
  EXPECT_EQ(shown.behind, ".");
  EXPECT_TRUE(test::CollectedErrors().empty());
}

// With 背景の透過 off the window's colour shows behind the whole rectangle,
// and the opacity holds through the key, at every kind of scale.
TEST_F(AnimatedPhotoTest, WithTheKeyOffTheWindowsColourShowsBehindItAtAnyScale) {
  for (const int percent : {200, 100, 50}) {
    SCOPED_TRACE(percent);
    Start(HalfSeeThrough(6), "[WINDOW]\r\nSCALE=" + std::to_string(percent) + "\r\nOPACITY=50\r\n");
    if (HasFatalFailure()) return;
    if (!PixelByPixel()) {
      EXPECT_EQ(LayeringFlags(), DWORD{LWA_COLORKEY | LWA_ALPHA});
    }
    Choose(form_->MnuTransparent);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form_->Handle(), &key, &alpha, &flags));
    EXPECT_EQ(flags, DWORD{LWA_ALPHA});
    EXPECT_EQ(alpha, 128);
    const Shown shown = WatchFor(6, OpaquePoint(), SeeThroughPoint());
    ExpectEachFrameShown(shown, 6);
    EXPECT_EQ(shown.behind, "g");
    // Back on, the outline again.
    Choose(form_->MnuTransparent);
    EXPECT_EQ(WatchFor(2, OpaquePoint(), SeeThroughPoint()).behind, ".");
    EXPECT_TRUE(test::CollectedErrors().empty());
    form_->Destroy();
    form_.reset();
  }
}

TEST_F(AnimatedPhotoTest, ATruncatedFilePlaysItsGoodFramesAndStopsWithoutAnError) {
  const std::string whole = ThreeColours(3, 0);
  // Cut in the middle of the last frame's pixels.
  Start(whole.substr(0, whole.size() - 40));
  if (HasFatalFailure()) return;
  EXPECT_EQ(PlayUntil(1), "01");
  EXPECT_EQ(PlayFor(300), "1");
  EXPECT_FALSE(TimerWasRunning());
  EXPECT_TRUE(test::CollectedErrors().empty());
  EXPECT_EQ(test::DibPixel(form_->Photo.Handle(), 4, 4), 0xFF00FF00u);
}

// A file cut off inside its second frame, its first whole: the first
// frame shows and the animation rests there, with no error.
TEST_F(AnimatedPhotoTest, AFileCutInsideItsSecondFrameShowsItsFirst) {
  const std::vector<test::GifFramePlan> frames = {
      test::SolidFrame(0, 0, 8, 8, 0, 3), test::SolidFrame(0, 0, 8, 8, 1, 3), test::SolidFrame(0, 0, 8, 8, 2, 3),
      test::SolidFrame(0, 0, 8, 8, 1, 3)};
  const std::string four = test::MakeAnimatedGif(8, 8, kPalette, frames, 0);
  // The same file with its first frame alone ends where that frame does,
  // but for its trailer.
  const std::size_t first_end = test::MakeAnimatedGif(8, 8, kPalette, {frames[0]}, 0).size() - 1;
  ASSERT_LT(first_end + 20, four.size());
  for (const std::size_t cut : {first_end + 1, first_end + 20}) {
    SCOPED_TRACE(cut);
    Start(four.substr(0, cut));
    if (HasFatalFailure()) return;
    EXPECT_EQ(PlayFor(400), "0");
    EXPECT_FALSE(TimerWasRunning());
    EXPECT_TRUE(test::CollectedErrors().empty());
    EXPECT_EQ(test::DibPixel(form_->Photo.Handle(), 4, 4), 0xFFFF0000u);
    form_->Destroy();
    form_.reset();
  }
}

// Red, green and blue on a white background, with no transparent colour in
// any frame: the animation is keyed on its first frame's corner, white, as
// a still picture would be, at every kind of scale; with the key off the
// white shows.
TEST_F(AnimatedPhotoTest, AnAnimationWithoutATransparentColourIsKeyedOnItsCorner) {
  std::vector<test::GifFramePlan> frames;
  for (std::uint8_t colour = 0; colour < 3; ++colour) {
    test::GifFramePlan frame = test::SolidFrame(0, 0, 12, 12, colour, 6);
    for (int i = 0; i < 144; ++i) {
      if (i % 12 < 6) frame.indices[static_cast<std::size_t>(i)] = 3;
    }
    frames.push_back(frame);
  }
  const std::string gif = test::MakeAnimatedGif(12, 12, kPalette, frames, 0);
  for (const int percent : {100, 200, 150, 50}) {
    SCOPED_TRACE(percent);
    Start(gif, "[WINDOW]\r\nSCALE=" + std::to_string(percent) + "\r\n");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(form_->Photo.Transparent());
    const Shown shown = WatchFor(6, OpaquePoint(), SeeThroughPoint());
    ExpectEachFrameShown(shown, 6);
    EXPECT_EQ(shown.behind, ".");
    Choose(form_->MnuTransparent);
    EXPECT_EQ(WatchFor(2, OpaquePoint(), SeeThroughPoint()).behind.find('.'), std::string::npos);
    Choose(form_->MnuTransparent);
    EXPECT_TRUE(test::CollectedErrors().empty());
    form_->Destroy();
    form_.reset();
  }

  // コピー gives the same outline: the white corner see-through, the
  // colour opaque.
  Start(gif);
  if (HasFatalFailure()) return;
  form_->MnuCopyClick();
  ASSERT_TRUE(OpenClipboard(nullptr));
  const HANDLE data = GetClipboardData(CF_DIBV5);
  ASSERT_NE(data, nullptr);
  const auto* header = static_cast<const BITMAPV5HEADER*>(GlobalLock(data));
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->bV5BitCount, 32);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(header) +
                                                              header->bV5Size);
  const int width = header->bV5Width, height = header->bV5Height;  // bottom-up
  const std::uint32_t top_left = pixels[static_cast<std::size_t>(height - 1) * width];
  const std::uint32_t top_right = pixels[static_cast<std::size_t>(height - 1) * width + width - 1];
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(top_left >> 24, 0u);
  EXPECT_EQ(top_right, 0xFFFF0000u);
}

// A frame that changes a part of the canvas is resampled and handed to the
// window in that part alone: the picture the window then shows is the
// same pixels as the whole frame resampled. Through the key (an animation
// keyed on its corner, whose changed squares hold that colour too) and in
// its own outline (a frame with a transparent index, a frame disposed to
// transparent), at scales the resampler takes in each of its ways, and on
// a photo larger than the screen that shows a part of itself; past the
// loop's end too, where the first frame, the whole picture again, is shown
// again only where it differs from the last.
TEST_F(AnimatedPhotoTest, AFrameThatChangesAPartShowsTheSamePixelsAsTheWholeFrameResampled) {
  const auto squares = [](bool own_transparency) {
    // 30 x 20 of stripes, W in its corner, then squares at places across
    // it, some leaving see-through holes or put back.
    test::GifFramePlan first = test::SolidFrame(0, 0, 30, 20, 0, 6);
    for (int i = 0; i < 600; ++i) {
      first.indices[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i % 30 / 3 + i / 30) % 4);
    }
    first.indices[0] = 3;
    std::vector<test::GifFramePlan> frames = {first};
    const struct {
      int left, top, side, colour, disposal;
    } steps[] = {{4, 3, 5, 1, 0}, {20, 10, 6, 3, 3}, {0, 14, 6, 2, 2}, {25, 0, 5, 0, 0}, {12, 7, 4, 3, 1}};
    for (const auto& step : steps) {
      test::GifFramePlan square = test::SolidFrame(step.left, step.top, step.side, step.side,
                                                   static_cast<std::uint8_t>(step.colour), 6);
      square.disposal = step.disposal;
      if (own_transparency) {
        square.transparent = 2;
        square.indices[static_cast<std::size_t>(step.side + 1)] = 2;
      }
      frames.push_back(square);
    }
    return test::MakeAnimatedGif(30, 20, kPalette, frames, 0);
  };
  const struct {
    bool own_transparency;
    int percent;
    bool larger_than_the_screen;
  } cases[] = {
      {false, 150, false}, {false, 50, false}, {false, 33, false}, {false, 75, false},
      {true, 150, false},  {true, 50, false},  {true, 125, false}, {false, 150, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << " %" << (c.own_transparency ? ", its own outline" : ", keyed")
                                    << (c.larger_than_the_screen ? ", a part on screen" : ""));
    Start(squares(c.own_transparency), "[WINDOW]\r\nSCALE=" + std::to_string(c.percent) + "\r\n");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(PixelByPixel());
    const ShownSize size = ScaledSize(30, 20, c.percent);
    // Larger than a screen of 30 x 20 and 10 pixels past its left edge, the
    // window shows the part of it on that screen.
    const int shown_left = c.larger_than_the_screen ? 10 : 0;
    if (c.larger_than_the_screen) {
      form_->SetMonitorSource([] { return std::vector<MonitorArea>{{{0, 0, 30, 20}, {0, 0, 30, 20}}}; });
      form_->Zoom(c.percent, TMainForm::kKeepCentre);
      form_->MoveTo({-shown_left, 0});
      ASSERT_EQ(WindowSize(), (std::pair{30, 20}));
    }
    int frame = FrameShown();
    for (int changes = 0; changes < 8; ++changes) {
      const DWORD end = GetTickCount() + 10000;
      while (FrameShown() == frame && static_cast<int>(end - GetTickCount()) > 0) HandleAMessage();
      ASSERT_NE(FrameShown(), frame);
      frame = FrameShown();
      SCOPED_TRACE(frame);
      std::vector<std::uint32_t> whole(static_cast<std::size_t>(size.width) * size.height);
      ASSERT_TRUE(form_->Photo.ResampleInto(whole.data(), size.width, size.height, form_->TransparentColor(),
                                            form_->Photo.KeyColour()));
      const auto [w, h] = WindowSize();
      ASSERT_LE(w + shown_left, size.width);
      ASSERT_LE(h, size.height);
      const std::vector<std::uint32_t> painted = WindowPixels();
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const std::uint32_t want = whole[static_cast<std::size_t>(y) * size.width + x + shown_left];
          wrong += painted[static_cast<std::size_t>(y) * w + x] != want;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(test::CollectedErrors().empty());
    form_->Destroy();
    form_.reset();
  }
}

}  // namespace
}  // namespace fenwisp
