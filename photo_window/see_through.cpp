// The photo behind glass: its opacity, and click-through, where the photo
// stays in view while every click, drag and wheel goes to what is behind it.
#include "photo_window/constants.h"
#include "photo_window/main_form.h"

namespace fenwisp {

namespace {

// Percent to the layered window's alpha byte, rounded: 50 % is 128.
BYTE OpacityAlpha(int percent) { return static_cast<BYTE>((percent * 255 + 50) / 100); }

}  // namespace

void TMainForm::SetOpacityPercent(int percent) {
  opacity_percent_ = percent;
  SetOpacity(OpacityAlpha(percent));
  for (MenuItem* choice : MnuOpacity.items) choice->checked = choice->tag == percent;
}

// The photo can be reached only through the notification-area icon and the
// hot key while it lets the mouse through: the icon's hint says so (for
// any photo), as the one place that shows it is on.
// The hint is told only of a change: each telling is a call to the shell.
void TMainForm::SetPhotoClickThrough(bool on) {
  const bool changed = on != ClickThrough();
  SetClickThrough(on);
  MnuClickThrough.checked = on;
  if (changed) host_.Happened(*this, PhotoEvent::kClickThroughChanged);
}

void TMainForm::MnuOpacityClick(const MenuItem& sender) {
  SetOpacityPercent(sender.tag);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

// The item has already toggled its own mark.
void TMainForm::MnuClickThroughClick() {
  SetPhotoClickThrough(MnuClickThrough.checked);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

}  // namespace fenwisp
