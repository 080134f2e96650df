// Capturing a part of the screen, in-process: the frozen screen's picture
// is the screen as it was, never the frozen window itself; a drag and a
// click on it choose the part; the program makes the part a photo in its
// place, or, when the folder cannot be written, says so and leaves nothing;
// the menu item shows the hot key only while the program holds it.
#include <gtest/gtest.h>

#include <memory>

#include "capture/capture.h"
#include "core/ini_text.h"
#include "menu_reader.h"
#include "photo_window/main_form.h"
#include "program/program.h"
#include "test_support.h"
#include "win/application.h"
#include "win/dib.h"

namespace fenwisp {
namespace {

constexpr COLORREF kPlainColour = RGB(0xC0, 0x80, 0x40);
constexpr RECT kPlace{200, 150, 320, 230};

// A plain topmost window of one colour: the known picture on the screen.
class PlainWindow {
 public:
  PlainWindow() : brush_(CreateSolidBrush(kPlainColour)) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = brush_.get();
    wc.lpszClassName = L"FenwispCaptureTestPlain";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, kPlace.left,
                              kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    test::PumpMessages();
  }
  ~PlainWindow() {
    DestroyWindow(window_);
    UnregisterClassW(L"FenwispCaptureTestPlain", GetModuleHandleW(nullptr));
  }

 private:
  UniqueBrush brush_;
  HWND window_ = nullptr;
};

std::uint32_t ScreenPixel(int x, int y) {
  const WindowDc screen;
  return PixelOfColor(GetPixel(screen.get(), x, y));
}

// The pointer's messages a person's drag (or click) gives the frozen
// window, at screen points.
void Drag(HWND frozen, POINT from, POINT to) {
  RECT r{};
  GetWindowRect(frozen, &r);
  const auto at = [&](POINT p) { return MAKELPARAM(p.x - r.left, p.y - r.top); };
  SendMessageW(frozen, WM_MOUSEMOVE, 0, at(from));
  SendMessageW(frozen, WM_LBUTTONDOWN, MK_LBUTTON, at(from));
  const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  SendMessageW(frozen, WM_MOUSEMOVE, MK_LBUTTON, at(middle));
  SendMessageW(frozen, WM_MOUSEMOVE, MK_LBUTTON, at(to));
  SendMessageW(frozen, WM_LBUTTONUP, 0, at(to));
}

TEST(ScreenCaptureTest, ThePartIsTheScreenAsItWasNeverTheFrozenWindow) {
  test::CollectedErrors().clear();
  PlainWindow plain;
  ASSERT_EQ(ScreenPixel(250, 180), PixelOfColor(kPlainColour));
  ScreenCapture capture;
  std::optional<CaptureRect> got;
  std::vector<std::uint32_t> pixels;
  capture.Start([&](FrozenPart& part) {
    got = part.Rect();
    for (int y = 0; y < part.Rect().Height(); ++y) {
      for (int x = 0; x < part.Rect().Width(); ++x) pixels.push_back(part.Row(y)[x] & 0xFFFFFF);
    }
  });
  const HWND frozen = capture.Window();
  ASSERT_NE(frozen, nullptr);
  EXPECT_TRUE(capture.Active());
  RECT r{};
  GetWindowRect(frozen, &r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_TRUE(GetWindowLongW(frozen, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // On the screen now: the frozen window, dimmed where no part is chosen.
  UpdateWindow(frozen);
  test::PumpMessages();
  EXPECT_NE(ScreenPixel(250, 180), PixelOfColor(kPlainColour));
  // A second start while it is up does nothing.
  bool second = false;
  capture.Start([&](FrozenPart&) { second = true; });
  EXPECT_EQ(capture.Window(), frozen);

  Drag(frozen, {210, 160}, {260, 200});
  EXPECT_FALSE(capture.Active());
  EXPECT_EQ(capture.Window(), nullptr);
  EXPECT_FALSE(second);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, (CaptureRect{210, 160, 260, 200}));
  // The picture taken before the window came: the plain colour, undimmed.
  EXPECT_EQ(pixels, std::vector<std::uint32_t>(50 * 40, PixelOfColor(kPlainColour)));
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST(ScreenCaptureTest, AClickTakesTheWindowUnderItEscapeAndARightClickTakeNothing) {
  PlainWindow plain;
  ScreenCapture capture;
  std::optional<CaptureRect> got;
  const auto chosen = [&](FrozenPart& part) { got = part.Rect(); };
  capture.Start(chosen);
  Drag(capture.Window(), {250, 180}, {251, 181});  // within the drag distance
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, (CaptureRect{kPlace.left, kPlace.top, kPlace.right, kPlace.bottom}));

  const struct {
    const char* how;
    UINT message;
    WPARAM wparam;
  } ends[] = {{"Escape", WM_KEYDOWN, VK_ESCAPE}, {"right click", WM_RBUTTONDOWN, MK_RBUTTON}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.how);
    got.reset();
    capture.Start(chosen);
    ASSERT_NE(capture.Window(), nullptr);
    SendMessageW(capture.Window(), end.message, end.wparam, MAKELPARAM(5, 5));
    EXPECT_FALSE(capture.Active());
    EXPECT_EQ(capture.Window(), nullptr);
    EXPECT_FALSE(got.has_value());
  }
}

// Chosen in a menu, the capture waits on its own window's timer until no
// menu is up, and then freezes the screen.
TEST(ScreenCaptureTest, AStartAfterAMenuComesOnceNoMenuIsUp) {
  test::CollectedErrors().clear();
  ScreenCapture capture;
  capture.StartAfterMenu([](FrozenPart&) {});
  EXPECT_TRUE(capture.Active());
  EXPECT_EQ(capture.Window(), nullptr);  // not at once
  const DWORD until = GetTickCount() + 10000;
  while (!capture.Window() && GetTickCount() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    test::PumpMessages();
  }
  ASSERT_NE(capture.Window(), nullptr);
  EXPECT_TRUE(capture.Active());
  capture.Cancel();
  EXPECT_FALSE(capture.Active());
  EXPECT_EQ(capture.Window(), nullptr);
  EXPECT_TRUE(test::CollectedErrors().empty());
}

class ProgramCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CollectedErrors().clear();
    test::WriteFile(dir_.File("Fenwisp.bmp"), test::MakeBmp24(30, 20, [](int, int) { return 0x102030u; }));
  }
  void TearDown() override {
    if (first_) first_->Destroy();
    first_.reset();
    program_.reset();
  }
  void Start() {
    program_ = std::make_unique<TProgram>(dir_.File("Fenwisp.exe"));
    first_ = std::make_unique<TMainForm>(*program_);
    first_->Create(App().Handle());
  }
  std::string CaptureCaption() {
    test::ReadNextMenu();
    first_->PumPopupMenu.Popup(10, 10);
    EXPECT_TRUE(test::g_seen.opened);
    const std::size_t after_copy = test::IndexOfCaption(test::g_seen.items, "コピー(&Y)") + 1;
    return after_copy < test::g_seen.items.size() ? test::g_seen.items[after_copy].caption : "";
  }
  std::optional<std::string> IniValue(const std::string& section, const std::string& key) const {
    return IniText(SplitIniLines(test::ReadFile(dir_.File("Fenwisp.ini")))).Value(section, key);
  }

  test::TempDir dir_;
  std::unique_ptr<TProgram> program_;
  std::unique_ptr<TMainForm> first_;
};

TEST_F(ProgramCaptureTest, ThePartBecomesAPhotoInItsPlaceWithoutTheKey) {
  PlainWindow plain;
  Start();
  program_->Capture().KeyPressed();
  ASSERT_NE(program_->Capture().Window(), nullptr);
  program_->Capture().KeyPressed();  // again while it is up: nothing more
  Drag(program_->Capture().Window(), {210, 160}, {260, 200});
  ASSERT_TRUE(test::CollectedErrors().empty()) << test::CollectedErrors().front();
  ASSERT_EQ(program_->PhotoCount(), 2u);
  TMainForm& taken = *program_->Photo(1);
  EXPECT_EQ(program_->CurrentPhoto(), &taken);
  EXPECT_EQ((std::vector<int>{taken.Left(), taken.Top(), taken.ClientWidth(), taken.ClientHeight()}),
            (std::vector<int>{210, 160, 50, 40}));
  EXPECT_FALSE(taken.TransparentColor());
  EXPECT_EQ(taken.ScalePercent(), 100);
  EXPECT_EQ(IniValue("PHOTO2", "TRANSPARENT"), "0");
  EXPECT_EQ(IniValue("PHOTO2", "FILENAME"), taken.PhotoFileName);
  EXPECT_EQ(taken.PhotoFileName.rfind("Pasted\\", 0), 0u) << taken.PhotoFileName;
}

TEST_F(ProgramCaptureTest, AFolderThatCannotBeWrittenIsNamedAndLeavesNothing) {
  // A file where the folder would be.
  test::WriteFile(dir_.File("Pasted"), "not a folder");
  Start();
  program_->Capture().KeyPressed();
  const HWND frozen = program_->Capture().Window();
  ASSERT_NE(frozen, nullptr);
  Drag(frozen, {20, 20}, {80, 60});
  ASSERT_EQ(test::CollectedErrors().size(), 1u);
  EXPECT_EQ(test::CollectedErrors().front(), dir_.File("Pasted") + " に書き込めません");
  EXPECT_FALSE(IsWindow(frozen));
  EXPECT_EQ(program_->Capture().Window(), nullptr);
  EXPECT_FALSE(program_->Capture().Active());
  EXPECT_EQ(program_->PhotoCount(), 1u);
  EXPECT_FALSE(IniValue("PHOTO2", "FILENAME").has_value());
}

TEST_F(ProgramCaptureTest, TheItemShowsTheHotKeyOnlyWhileTheProgramHoldsIt) {
  // Another program holds Ctrl+Alt+PrintScreen.
  ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, VK_SNAPSHOT));
  Start();
  EXPECT_FALSE(program_->Capture().KeyRegistered());
  EXPECT_EQ(CaptureCaption(), "画面を切り取る(&K)");
  UnregisterHotKey(nullptr, 7);

  const struct {
    const char* text;
    const char* caption;
  } cases[] = {
      {"Ctrl+Shift+F2", "画面を切り取る(&K)\tCtrl+Shift+F2"},
      {"none", "画面を切り取る(&K)"},
      {"Ctrl+Alt+PrintScreen", "画面を切り取る(&K)\tCtrl+Alt+PrintScreen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    program_->Capture().SetKey(ReadCaptureKeySetting(c.text));
    EXPECT_EQ(CaptureCaption(), c.caption);
  }
}

}  // namespace
}  // namespace fenwisp
