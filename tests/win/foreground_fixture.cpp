/*
 * Builds a program and its first photo window over a temporary folder, pumps messages on the
 * test's own thread while waiting, and checks at the end that the count of live hooks is back at
 * its starting value.
 */
#include "foreground_fixture.h"

#include "win/application.h"
#include "win/win_event_hook.h"

namespace fenwisp::test {

void BringToFront(HWND window) {
  SetForegroundWindow(window);
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
}

void ForegroundTest::SetUp() {
  CollectedErrors().clear();
  hooks_before_ = WinEventHook::LiveCount();
  WriteFile(dir_.File("Fenwisp.bmp"), MakeBmp24(40, 30, [](int, int) { return 0x336699u; }));
}

void ForegroundTest::TearDown() {
  if (first_) first_->Destroy();
  // The form was built on a reference to the program, so it goes first; the hooks are counted only
  // after both are gone.
  first_.reset();
  program_.reset();
  EXPECT_EQ(WinEventHook::LiveCount(), hooks_before_) << "a hook outlived the program";
}

void ForegroundTest::Start(const std::string& ini) {
  WriteFile(dir_.File("Fenwisp.ini"), ini);
  program_ = std::make_unique<TProgram>(dir_.File("Fenwisp.exe"));
  first_ = std::make_unique<TMainForm>(*program_);
  first_->Create(App().Handle());
  // A failure here returns from Start alone, with ShowOnTop not called; the test body runs on.
  ASSERT_TRUE(CollectedErrors().empty());
  first_->ShowOnTop(true);
}

bool ForegroundTest::WaitVisible(bool visible) {
  const DWORD end = GetTickCount() + 5000;
  // The signed difference survives the tick count's wrap: end 0x10 less now 0xFFFFFFF0 gives 32 ms
  // left.
  while (first_->Visible() != visible && static_cast<int>(end - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    PumpMessages();
  }
  return first_->Visible() == visible;
}

}  // namespace fenwisp::test
