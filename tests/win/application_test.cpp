// The application object and forms: no taskbar button, errors escaping a
// handler reach the error box and the loop goes on.
#include <gtest/gtest.h>

#include <vector>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "core/error.h"
#include "test_support.h"

namespace fenwisp {
namespace {

using test::HasTaskbarButton;

TEST(MainForm, DesignedBorderlessTopmostAndWithoutTaskbarButton) {
  test::CollectedErrors();
  test::TempDir dir;
  TMainForm form(dir.File("Fenwisp.exe"));
  form.Create(App().Handle());
  test::PumpMessages();
  const HWND w = form.Handle();
  const LONG style = GetWindowLongW(w, GWL_STYLE);
  const LONG ex = GetWindowLongW(w, GWL_EXSTYLE);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_FALSE(HasTaskbarButton(w));
  EXPECT_FALSE(HasTaskbarButton(App().Handle()));
  EXPECT_EQ(test::WindowText(w), "MainForm");
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(w, GCLP_HCURSOR)), nullptr)
      << "the hand pointer is set per window, not by the class";
  form.Destroy();
}

// A form whose click handler fails, as a handler of the program might.
class FailingForm : public Form {
 public:
  FailingForm() : Form(FormDesign{}) {}
  int clicks = 0;

 protected:
  void FormKeyPress(char key) override {
    ++clicks;
    if (key == 'e') throw Error("画像がありません");
    if (key == 'x') throw 42;
  }
};

TEST(Application, AnErrorEscapingAHandlerIsShownAndTheNextMessageRuns) {
  auto& errors = test::CollectedErrors();
  errors.clear();
  FailingForm form;
  form.Create(App().Handle());
  SendMessageW(form.Handle(), WM_CHAR, 'e', 0);
  SendMessageW(form.Handle(), WM_CHAR, 'x', 0);
  SendMessageW(form.Handle(), WM_CHAR, 'k', 0);
  EXPECT_EQ(form.clicks, 3);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "画像がありません");
  EXPECT_EQ(errors[1], "");  // not an error object: an empty message
  form.Destroy();
}

}  // namespace
}  // namespace fenwisp

namespace fenwisp {
namespace {

class ClickCounter : public Form {
 public:
  ClickCounter() : Form([] {
    FormDesign d;
    d.border = BorderStyle::kNone;
    d.client_width = 50;
    d.client_height = 50;
    return d;
  }()) {}
  int clicks = 0;

 protected:
  void FormClick() override { ++clicks; }
};

TEST(FormClick, OnlyAPressAndReleaseWithTheCaptureKeptAllAlong) {
  test::CollectedErrors();
  const LPARAM at = MAKELPARAM(10, 10);
  const struct {
    const char* what;
    std::vector<UINT> messages;
    int clicks;
  } cases[] = {
      {"press, release", {WM_LBUTTONDOWN, WM_LBUTTONUP}, 1},
      {"release alone", {WM_LBUTTONUP}, 0},
      // A system move takes the capture; a window manager may still deliver
      // the release afterwards.
      {"press, capture lost, release", {WM_LBUTTONDOWN, WM_CAPTURECHANGED, WM_LBUTTONUP}, 0},
      {"double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClickCounter form;
    form.Create(App().Handle());
    for (const UINT m : c.messages) {
      SendMessageW(form.Handle(), m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                   m == WM_CAPTURECHANGED ? 0 : at);
    }
    EXPECT_EQ(form.clicks, c.clicks);
    form.Destroy();
  }
}

// Whether a left press on the photo still arms a move after what followed:
// a pending move must not outlive the capture, or the next plain hover over
// the photo (button up, released over another window) starts a move.
TEST(PhotoDrag, APendingMoveEndsWithTheReleaseOrTheCapture) {
  test::CollectedErrors();
  test::TempDir dir;
  TMainForm form(dir.File("Fenwisp.exe"));
  form.Create(App().Handle());
  test::CollectedErrors().clear();
  const LPARAM at = MAKELPARAM(10, 10);
  const struct {
    const char* what;
    std::vector<UINT> messages;
    bool pending;
  } cases[] = {
      {"left press", {WM_LBUTTONDOWN}, true},
      {"left press, release", {WM_LBUTTONDOWN, WM_LBUTTONUP}, false},
      {"left press, capture lost", {WM_LBUTTONDOWN, WM_CAPTURECHANGED}, false},
      {"right press", {WM_RBUTTONDOWN}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form.MovePending = false;
    for (const UINT m : c.messages) {
      SendMessageW(form.Handle(), m, m == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                   m == WM_CAPTURECHANGED ? 0 : at);
    }
    EXPECT_EQ(form.MovePending, c.pending);
    if (GetCapture() == form.Handle()) ReleaseCapture();
  }
  form.Destroy();
}

}  // namespace
}  // namespace fenwisp
