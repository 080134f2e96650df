// Hiding and showing the photo, the notification-area icon, Escape, the
// hot key, and the menu's Hide/Show caption.
#include "photo_window/main_form.h"
#include "photo_window/constants.h"

namespace fenwisp {

void TMainForm::ShowOnTop(bool bring_to_front) {
  Show();
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
  if (bring_to_front) SetForegroundWindow(Handle());
}

void TMainForm::MnuHideClick() {
  if (Visible()) {
    Hide();
  } else {
    ShowOnTop(true);
  }
}

void TMainForm::TrayIconClick() { MnuHideClick(); }

// The start-up check shows the registry as it is now: Task Manager, another
// copy or the user may have changed it since the last look.
void TMainForm::PumPopupMenuPopup() {
  MnuHide.caption = Visible() ? kCaptionHide : kCaptionShow;
  MnuStartup.checked = StartsWithWindows();
  ShowAnimationItem();
}

void TMainForm::FormKeyPress(wchar_t key) {
  if (key == L'\x1B' && Visible()) Hide();  // Escape
}

// The hot key brings the photo back with its menu, at the photo's centre.
void TMainForm::WMHotKey() {
  if (!Visible()) ShowOnTop(false);
  SetForegroundWindow(Handle());
  UpdateWindow(Handle());
  RECT r;
  GetWindowRect(Handle(), &r);
  PumPopupMenu.Popup(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

// Shown if hidden, as the notification-area icon shows it, and in front.
// While a modal form is up (the About box) the photo takes no input: that
// form comes forward instead.
void TMainForm::WMBringForward() {
  if (!IsWindowEnabled(Handle())) {
    const HWND box = GetLastActivePopup(GetWindow(Handle(), GW_OWNER));
    if (IsWindowVisible(box)) SetForegroundWindow(box);
    return;
  }
  ShowOnTop(true);
}

void TMainForm::MnuExitClick() { Close(); }

}  // namespace fenwisp
