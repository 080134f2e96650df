// The notification-area icon's left clicks as the shell reports them: each
// answered at once while the program keeps up, and those reported while the
// program was busy answered together, in one go, once they are all in. And
// the icon asked for on a thread of its own: the system's answer taken
// later, a refusal raised then, and what is done with the icon meanwhile
// waiting for the answer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "test_support.h"
#include "win/hidden_window.h"
#include "win/tray_icon.h"

namespace fenwisp {
namespace {

// The window the icon lives on, handing it its messages as the program's
// window does.
class IconWindow : public HiddenWindow {
 public:
  explicit IconWindow(TrayIcon& icon) : icon_(icon) {}
  ~IconWindow() override { Destroy(); }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case kMsgTrayNotify: icon_.Notify(static_cast<UINT>(lparam)); return 0;
      case kMsgTrayClicks: icon_.AnswerWaitingClicks(); return 0;
      default: return HiddenWindow::Dispatch(message, wparam, lparam);
    }
  }

 private:
  TrayIcon& icon_;
};

class TrayClicksTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.Create(L"FenwispTrayIconTest", nullptr);
    icon_.on_click = [this](int clicks) { answers_.push_back(clicks); };
    icon_.StartCreate(window_.Handle(), window_.Handle(), LoadIconW(nullptr, IDI_APPLICATION), "test");
    icon_.FinishCreate();
  }
  void TearDown() override { icon_.Remove(); }

  // Reports from the shell's thread, while this thread is busy: they wait
  // until it looks at its messages again.
  void ReportFromAnotherThread(const std::vector<UINT>& mouse_messages) {
    const HWND window = icon_.Handle();
    std::thread shell([&] {
      for (const UINT message : mouse_messages) SendNotifyMessageW(window, kMsgTrayNotify, 0, message);
    });
    shell.join();
  }

  TrayIcon icon_;
  IconWindow window_{icon_};
  std::vector<int> answers_;
};

TEST_F(TrayClicksTest, EachClickIsAnsweredAtOnceWhileTheProgramKeepsUp) {
  for (int i = 1; i <= 3; ++i) {
    SendMessageW(icon_.Handle(), kMsgTrayNotify, 0, WM_LBUTTONDOWN);
    SendMessageW(icon_.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
    EXPECT_EQ(answers_, std::vector<int>(static_cast<std::size_t>(i), 1));
  }
  test::PumpMessages();
  EXPECT_EQ(answers_, std::vector<int>(3, 1));
}

TEST_F(TrayClicksTest, ClicksReportedWhileTheProgramWasBusyAreAnsweredTogether) {
  const struct {
    const char* name;
    std::vector<UINT> reports;
    std::vector<int> answers;
  } cases[] = {
      {"one click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, {1}},
      {"three double clicks",
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP,
        WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
       {6}},
      {"presses and moves alone", {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers_.clear();
    ReportFromAnotherThread(c.reports);
    EXPECT_TRUE(answers_.empty());  // nothing while busy
    test::PumpMessages();
    EXPECT_EQ(answers_, c.answers);
  }
}

// While a modal form is up the icon's window is disabled: clicks made then
// are not answered, not even once it is enabled again.
TEST_F(TrayClicksTest, NoClickIsAnsweredWhileTheIconsWindowIsDisabled) {
  EnableWindow(icon_.Handle(), FALSE);
  ReportFromAnotherThread({WM_LBUTTONUP, WM_LBUTTONUP, WM_LBUTTONUP});
  test::PumpMessages();
  SendMessageW(icon_.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_TRUE(answers_.empty());
  EnableWindow(icon_.Handle(), TRUE);
  SendMessageW(icon_.Handle(), kMsgTrayNotify, 0, WM_LBUTTONUP);
  EXPECT_EQ(answers_, std::vector<int>{1});
}

class TrayAnswerTest : public testing::Test {
 protected:
  void SetUp() override { window_.Create(L"FenwispTrayAnswerTest", nullptr); }
  static HICON Icon() { return LoadIconW(nullptr, IDI_APPLICATION); }
  HWND Window() const { return window_.Handle(); }

  TrayIcon icon_;
  IconWindow window_{icon_};
};

TEST_F(TrayAnswerTest, TheIconIsThereOnceItsAnswerIsTaken) {
  icon_.StartCreate(Window(), Window(), Icon(), "test");
  EXPECT_NO_THROW(icon_.FinishCreate());
  EXPECT_TRUE(icon_.Shown());
  icon_.Remove();
  EXPECT_FALSE(icon_.Shown());
}

// Refused by the shell, which holds one icon per window and number, or
// with no window to be on: the error comes when the answer is taken.
TEST_F(TrayAnswerTest, ARefusalIsRaisedWhenTheAnswerIsTaken) {
  TrayIcon first;
  first.StartCreate(Window(), Window(), Icon(), "first");
  first.FinishCreate();
  const struct {
    const char* name;
    HWND window;
  } cases[] = {{"a second icon on the window", Window()}, {"no window", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrayIcon second;
    second.StartCreate(c.window, c.window, Icon(), "second");
    try {
      second.FinishCreate();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Cannot Create System Shell Notification Icon");
    }
    EXPECT_FALSE(second.Shown());
  }
  EXPECT_TRUE(first.Shown());
  first.Remove();
}

// Taken away before its answer was taken, the icon is gone for good: had
// the thread added it after the removal, the shell would refuse the
// window another.
TEST_F(TrayAnswerTest, AnIconTakenAwayBeforeItsAnswerStaysAway) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    icon_.StartCreate(Window(), Window(), Icon(), "test");
    icon_.Remove();
    EXPECT_FALSE(icon_.Shown());
    TrayIcon again;
    again.StartCreate(Window(), Window(), Icon(), "again");
    EXPECT_NO_THROW(again.FinishCreate());
    again.Remove();
  }
}

}  // namespace
}  // namespace fenwisp
