// The application object and forms: no taskbar button, errors escaping a
// handler reach the error box and the loop goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "photo_window/main_form.h"
#include "win/application.h"
#include "core/error.h"
#include "win/dib.h"
#include "win/handles.h"
#include "solo_photo.h"
#include "win/hidden_window.h"
#include "test_support.h"

namespace fenwisp {
namespace {

using test::HasTaskbarButton;

TEST(MainForm, DesignedBorderlessTopmostAndWithoutTaskbarButton) {
  test::CollectedErrors();
  test::TempDir dir;
  test::ScopedForm<test::SoloPhoto> form(dir.File("Fenwisp.exe"));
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

// A form that notes, in its own FormDestroy, the name it holds: a note
// shows the handler ran while the whole form, derived part and all, still
// existed.
class EndingForm : public Form {
 public:
  explicit EndingForm(std::string name) : Form(FormDesign{}), name_(std::move(name)) {}
  static inline std::vector<std::string> ended;

 protected:
  void FormDestroy() override { ended.push_back(name_); }

 private:
  std::string name_;
};

TEST(FormEnd, FormDestroyRunsOnEveryWayAFormEnds) {
  test::CollectedErrors().clear();
  EndingForm::ended.clear();
  {
    test::ScopedForm<EndingForm> form("Destroy");
    form.Create(App().Handle());
    form.Destroy();
  }
  {
    test::ScopedForm<EndingForm> form("DestroyWindow from outside");
    form.Create(App().Handle());
    DestroyWindow(form.Handle());
    EXPECT_EQ(form.Handle(), nullptr);
  }
  {
    // Owned windows go with their owner.
    test::ScopedForm<EndingForm> owner("owner");
    owner.Create(App().Handle());
    test::ScopedForm<EndingForm> form("the owner's end");
    form.Create(owner.Handle());
    owner.Destroy();
    EXPECT_EQ(form.Handle(), nullptr);
  }
  {
    test::ScopedForm<EndingForm> form("left to its scope");
    form.Create(App().Handle());
  }
  // The application's own forms, the first the main form: closing it, or
  // WM_CLOSE from outside to it or to the application's window, ends the
  // loop, and the application destroys every form.
  const struct {
    const char* way;
    void (*end)(Form& main, Form& other);
  } ways[] = {
      {"Close", [](Form& main, Form&) { main.Close(); }},
      {"WM_CLOSE to the main form",
       [](Form& main, Form&) { PostMessageW(main.Handle(), WM_CLOSE, 0, 0); }},
      {"WM_CLOSE to another form",
       [](Form&, Form& other) { PostMessageW(other.Handle(), WM_CLOSE, 0, 0); }},
      {"WM_CLOSE to the application",
       [](Form&, Form&) { PostMessageW(App().Handle(), WM_CLOSE, 0, 0); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    ASSERT_EQ(App().MainForm(), nullptr);
    Form* main = App().CreateForm<EndingForm>(std::string("main: ") + w.way);
    Form* other = App().CreateForm<EndingForm>(std::string("other: ") + w.way);
    w.end(*main, *other);
    App().Run();
  }
  // Each once; the order (an owner and the form it owns) is the system's.
  std::vector<std::string> want = {
      "Destroy", "DestroyWindow from outside", "the owner's end", "owner", "left to its scope",
      "other: Close", "main: Close",
      "other: WM_CLOSE to the main form", "main: WM_CLOSE to the main form",
      "other: WM_CLOSE to another form", "main: WM_CLOSE to another form",
      "other: WM_CLOSE to the application", "main: WM_CLOSE to the application"};
  std::vector<std::string> ended = EndingForm::ended;
  std::sort(ended.begin(), ended.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(ended, want);
  EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{});
}

// A form whose click handler fails, as a handler of the program might.
class FailingForm : public Form {
 public:
  FailingForm() : Form(FormDesign{}) {}
  int clicks = 0;

 protected:
  void FormKeyPress(wchar_t key) override {
    ++clicks;
    if (key == L'e') throw Error("画像がありません");
    if (key == L'x') throw 42;
  }
};

// A hidden window whose private message runs the work given to it.
class WorkingWindow : public HiddenWindow {
 public:
  static constexpr UINT kMsgWork = WM_APP + 0x301;
  void Work(void (*work)()) { SendMessageW(Handle(), kMsgWork, 0, reinterpret_cast<LPARAM>(work)); }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message != kMsgWork) return HiddenWindow::Dispatch(message, wparam, lparam);
    reinterpret_cast<void (*)()>(lparam)();
    return 0;
  }
};

// Steps that go on past a failure: each failure its own box, in order, from
// the window procedure that ran them (top-level or message-only alike),
// once every step ran.
TEST(Application, StepsRunPastFailuresWhoseBoxesComeInOrderAtTheEnd) {
  static std::vector<std::string> ran;
  for (const bool message_only : {false, true}) {
    SCOPED_TRACE(message_only ? "message-only" : "top-level");
    auto& errors = test::CollectedErrors();
    errors.clear();
    ran.clear();
    WorkingWindow window;
    if (message_only) {
      window.CreateMessageOnly(L"FenwispWorkingWindow");
    } else {
      window.Create(L"FenwispWorkingWindow", App().Handle());
    }
    window.Work([] {
      Steps steps;
      steps.Run([] { ran.push_back("first"); });
      steps.Run([] {
        ran.push_back("second");
        throw Error("一つ目");
      });
      steps.Run([] {
        ran.push_back("third");
        Steps inner;
        inner.Run([] { throw Error("二つ目"); });
        inner.Run([] { throw std::bad_alloc(); });
        inner.Raise();
      });
      steps.Run([] { ran.push_back("fourth"); });
      // Nothing shown before the last step ran.
      EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{});
      steps.Raise();
      ran.push_back("after");
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"一つ目", "二つ目", "メモリが不足しています"}));
    // Steps that all ran raise nothing.
    errors.clear();
    window.Work([] {
      Steps steps;
      steps.Run([] {});
      steps.Raise();
      ran.push_back("all ran");
    });
    EXPECT_EQ(ran.back(), "all ran");
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

// The one way a window is owned: the window goes with its owner, without
// reaching the owner's derived part (gone by then), and an owner whose
// window was destroyed elsewhere knows it.
TEST(OwnedWindow, GoesWithItsOwnerAndItsOwnerKnowsWhenItWentElsewhere) {
  test::CollectedErrors().clear();
  EndingForm::ended.clear();
  HWND form_window = nullptr;
  HWND hidden_window = nullptr;
  {
    EndingForm form("not destroyed by its owner");
    form.Create(App().Handle());
    form_window = form.Handle();
    WorkingWindow hidden;
    hidden.Create(L"FenwispWorkingWindow", App().Handle());
    hidden_window = hidden.Handle();
    ASSERT_TRUE(IsWindow(form_window));
    ASSERT_TRUE(IsWindow(hidden_window));
  }
  EXPECT_FALSE(IsWindow(form_window));
  EXPECT_FALSE(IsWindow(hidden_window));
  EXPECT_EQ(EndingForm::ended, std::vector<std::string>{});

  WorkingWindow owner;
  owner.Create(L"FenwispWorkingWindow", nullptr);
  EndingForm form("its owner window's end");
  form.Create(owner.Handle());
  WorkingWindow hidden;
  hidden.Create(L"FenwispWorkingWindow", owner.Handle());
  owner.Destroy();
  EXPECT_EQ(owner.Handle(), nullptr);
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_EQ(hidden.Handle(), nullptr);
  EXPECT_EQ(EndingForm::ended, std::vector<std::string>{"its owner window's end"});
  EXPECT_EQ(test::CollectedErrors(), std::vector<std::string>{});
}

TEST(Application, AnErrorEscapingAHandlerIsShownAndTheNextMessageRuns) {
  auto& errors = test::CollectedErrors();
  errors.clear();
  test::ScopedForm<FailingForm> form;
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
    test::ScopedForm<ClickCounter> form;
    form.Create(App().Handle());
    for (const UINT m : c.messages) {
      SendMessageW(form.Handle(), m, m == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                   m == WM_CAPTURECHANGED ? 0 : at);
    }
    EXPECT_EQ(form.clicks, c.clicks);
    form.Destroy();
  }
}

// A picture that the system does not hand to a layered window is an error,
// not a window that shows nothing (or the picture before); the window then
// takes the next good picture as usual.
TEST(FormOutline, APictureTheSystemCannotShowIsAnError) {
  test::CollectedErrors();
  const auto design = [] {
    FormDesign d;
    d.border = BorderStyle::kNone;
    d.color_key = true;
    d.client_width = 10;
    d.client_height = 10;
    return d;
  };
  std::uint32_t* pixels = nullptr;
  const UniqueBitmap good = MakeDib32Section(20, 12, pixels);
  ASSERT_TRUE(good);
  // One held by another DC (a bitmap goes into one DC at a time), one
  // deleted.
  const UniqueMemoryDc holder(CreateCompatibleDC(nullptr));
  const UniqueBitmap held = MakeDib32Section(20, 12, pixels);
  const SelectGuard hold(holder.get(), held.get());
  ASSERT_TRUE(hold.Selected());
  const HBITMAP deleted = MakeDib32Section(20, 12, pixels).get();
  const struct {
    const char* what;
    HBITMAP picture;
  } cases[] = {{"held by another DC", held.get()}, {"deleted", deleted}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedForm<Form> form(design());
    form.Create(App().Handle());
    try {
      form.SetOutlinePicture(c.picture);
      ADD_FAILURE() << "shown";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "メモリが不足しているため画像を表示できません");
    }
    form.SetOutlinePicture(good.get());
    EXPECT_EQ(form.ClientWidth(), 20);
    EXPECT_EQ(form.ClientHeight(), 12);
    form.SetOutlinePicture(nullptr);
  }
}

// Whether a left press on the photo still arms a move after what followed:
// a pending move must not outlive the capture, or the next plain hover over
// the photo (button up, released over another window) starts a move.
TEST(PhotoDrag, APendingMoveEndsWithTheReleaseOrTheCapture) {
  test::CollectedErrors();
  test::TempDir dir;
  test::ScopedForm<test::SoloPhoto> form(dir.File("Fenwisp.exe"));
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
