#include "tray/tray_presence.h"

#include "win/application.h"

namespace fenwisp {

TrayPresence::TrayPresence() {
  MnuHide.caption = kCaptionHide;
  MnuHide.on_click = [this](MenuItem&) {
    if (on_toggle) on_toggle();
  };
  // Clicks answered together end as they would one by one, and an even
  // number changes nothing.
  Icon.on_click = [this](int clicks) {
    if (clicks % 2 == 1 && on_toggle) on_toggle();
  };
}

void TrayPresence::StartShow(HWND window, HWND form) {
  Icon.StartCreate(window, form, ProgramIcon(), kApplicationTitle);
}

void TrayPresence::SetPhoto(PopupMenu& menu, HWND form) {
  Icon.menu = &menu;
  Icon.SetForm(form);
}

void TrayPresence::SetClickThrough(bool any) { Icon.SetHint(any ? kHintClickThrough : kApplicationTitle); }

void TrayPresence::SetAllShown(bool all_shown) { MnuHide.caption = all_shown ? kCaptionHide : kCaptionShow; }

}  // namespace fenwisp
