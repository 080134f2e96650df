// Giving way to full-screen programs, in-process: the system's event hook
// is set while the option is on and gone when it is off, no timer runs for
// it, and a window covering the monitor hides the photo until another
// window comes to the front; the settings never say hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ini_text.h"
#include "foreground_fixture.h"
#include "win/win_event_hook.h"

namespace fenwisp {
namespace {

LRESULT CALLBACK PlainWindowProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(w, message, wparam, lparam);
}

using test::BringToFront;

// A window of another kind in front: a borderless one the size of the
// monitor (a game, a video), or a captioned one, maximised.
class FrontWindow {
 public:
  FrontWindow(DWORD style, const RECT& r, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PlainWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FenwispFullScreenTestWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"front", style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(window_, show);
    BringToFront(window_);
  }
  ~FrontWindow() { DestroyWindow(window_); }
  FrontWindow(const FrontWindow&) = delete;
  FrontWindow& operator=(const FrontWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_;
};

class FullScreenTest : public test::ForegroundTest {
 protected:
  void ChooseHideFullScreen() {
    program_->Foreground().item.checked = !program_->Foreground().item.checked;
    program_->Foreground().item.on_click(program_->Foreground().item);
  }
  RECT Monitor() const {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(first_->Handle(), MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
  }
  // Runs the messages for `ms` milliseconds; the timer messages that came
  // for the photo window meanwhile.
  int TimerMessagesFor(int ms) {
    int timers = 0;
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_TIMER && msg.hwnd == first_->Handle()) ++timers;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    return timers;
  }
};

TEST_F(FullScreenTest, TheHookIsSetWhileTheOptionIsOnAndGoneWhenOffAndNoTimerRuns) {
  Start("[OPTIONS]\r\nHIDEFULLSCREEN=1\r\n");
  EXPECT_TRUE(program_->HidesForFullScreen());
  // One hook, on every change of foreground, while a window of this
  // process is in front (another program's in front adds one on its
  // process, which the end-to-end tests see at work).
  BringToFront(first_->Handle());
  EXPECT_EQ(TimerMessagesFor(300), 0);
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_ + 1);
  {
    // Another window in front, not full screen: its events are followed
    // too, and still no timer.
    FrontWindow small(WS_POPUP, RECT{10, 10, 110, 60}, SW_SHOW);
    EXPECT_EQ(TimerMessagesFor(1500), 0);
    EXPECT_TRUE(first_->Visible());
  }
  ChooseHideFullScreen();
  EXPECT_FALSE(program_->HidesForFullScreen());
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_);
  EXPECT_EQ(IniText(SplitIniLines(Ini())).HasSection("OPTIONS"), false);
  ChooseHideFullScreen();
  BringToFront(first_->Handle());
  EXPECT_EQ(TimerMessagesFor(300), 0);
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_ + 1);
  EXPECT_EQ(IniText(SplitIniLines(Ini())).Value("OPTIONS", "HIDEFULLSCREEN"), "1");
}

TEST_F(FullScreenTest, AWindowCoveringTheMonitorHidesThePhotoUntilAnotherComesToTheFront) {
  Start("[OPTIONS]\r\nHIDEFULLSCREEN=1\r\n");
  const std::string saved = Ini();
  {
    FrontWindow full(WS_POPUP, Monitor(), SW_SHOW);
    ASSERT_EQ(GetForegroundWindow(), full.Handle());
    EXPECT_TRUE(WaitVisible(false));
    EXPECT_EQ(program_->GivenWayCount(), 1u);
    program_->SaveSettings();
    EXPECT_EQ(Ini(), saved) << "the settings never say hidden";

    // Another window in front: the photo comes back, and leaves the focus
    // where it is.
    FrontWindow small(WS_POPUP, RECT{10, 10, 110, 60}, SW_SHOW);
    EXPECT_TRUE(WaitVisible(true));
    EXPECT_EQ(GetForegroundWindow(), small.Handle());
    EXPECT_EQ(program_->GivenWayCount(), 0u);

    // The full-screen window again in front, and the photos shown by hand
    // (the icon, the hot key): they stay shown.
    BringToFront(full.Handle());
    EXPECT_TRUE(WaitVisible(false));
    program_->Tray().Icon.on_click(1);
    EXPECT_TRUE(first_->Visible());
    EXPECT_EQ(TimerMessagesFor(500), 0);
    EXPECT_TRUE(first_->Visible());

    // Off while a full-screen window is in front: the photo comes back.
    BringToFront(full.Handle());
    EXPECT_TRUE(WaitVisible(false));
    ChooseHideFullScreen();
    EXPECT_TRUE(first_->Visible());
  }
  EXPECT_TRUE(test::CollectedErrors().empty());
}

TEST_F(FullScreenTest, AMaximisedCaptionedWindowOrTheOptionOffHidesNothing) {
  Start("");
  EXPECT_FALSE(program_->HidesForFullScreen());
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_);
  {
    FrontWindow full(WS_POPUP, Monitor(), SW_SHOW);
    EXPECT_FALSE(WaitVisible(false)) << "the option is off";
  }
  ChooseHideFullScreen();
  FrontWindow maximised(WS_OVERLAPPEDWINDOW, RECT{50, 50, 450, 350}, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(IsZoomed(maximised.Handle()));
  EXPECT_FALSE(WaitVisible(false)) << "a maximised window with a title bar";
}

}  // namespace
}  // namespace fenwisp
