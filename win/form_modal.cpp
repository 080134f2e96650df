// A form shown modally: the program's other windows disabled while it is
// up, and the messages run until it closes.
#include "win/form.h"

#include <vector>

#include "core/error.h"
#include "win/button.h"
#include "win/control.h"

namespace fenwisp {

namespace {

// The program's other top-level windows of this thread, disabled for a
// scope and enabled again at its end (those that were enabled before).
// Visible windows, as any modal loop does, and hidden ones the program made
// itself: the hidden photo, the program's window (which the
// notification-area icon is on) and the application's window still get the
// hot key and the icon's messages, and see from being disabled that a modal
// form is up. Hidden
// windows of the system's own (input-method windows) are left alone.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(this));
  }
  ~OtherWindowsDisabled() {
    for (HWND w : disabled_) {
      if (IsWindow(w)) EnableWindow(w, TRUE);
    }
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK DisableOne(HWND w, LPARAM self_param) {
    auto* self = reinterpret_cast<OtherWindowsDisabled*>(self_param);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(w, GWLP_HINSTANCE));
    const bool ours = instance == GetModuleHandleW(nullptr);
    if (w != self->except_ && IsWindowEnabled(w) && (IsWindowVisible(w) || ours)) {
      self->disabled_.push_back(w);
      EnableWindow(w, FALSE);
    }
    return TRUE;
  }

  HWND except_;
  std::vector<HWND> disabled_;
};

}  // namespace

int Form::ShowModal() {
  if (Visible() || modal_) throw Error("Cannot make a visible window modal");
  modal_result_ = kModalNone;
  {
    // Enabled again before this form hides, so that Windows gives the
    // activation back to the program's window rather than to another
    // program's.
    OtherWindowsDisabled disabled(window_.get());
    modal_ = true;
    Show();
    SetForegroundWindow(window_.get());
    if (Control* first = FirstFocusControl()) SetFocus(first->Handle());
    // The dialog manager's keyboard rules: Enter presses the default button
    // (DM_GETDEFID); Escape sends IDCANCEL, which only a cancel button
    // would answer.
    MSG msg;
    while (modal_result_ == kModalNone && window_.get()) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
        break;
      }
      if (got == -1) break;
      if (!IsDialogMessageW(window_.get(), &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    modal_ = false;
  }
  if (window_.get()) Hide();
  return modal_result_;
}

}  // namespace fenwisp
