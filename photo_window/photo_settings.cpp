// A photo's values as the settings file keeps them, and the photo set from
// them.
#include "photo_window/main_form.h"

namespace fenwisp {

PhotoSettings TMainForm::Settings() const {
  PhotoSettings s;
  s.file_name = PhotoFileName;
  s.left = Left();
  s.top = Top();
  s.transparent = TransparentColor();
  s.opacity = OpacityPercent();
  s.click_through = ClickThrough();
  s.scale = ScalePercent();
  s.animation_stopped = animation_stopped_;
  s.orientation = orientation_;
  s.locked = locked_;
  s.show_with = show_with_;
  return s;
}

// The file name is kept as the file has it, a relative path included, so
// the file keeps it that way; it is resolved where it is used.
void TMainForm::ApplySettings(const PhotoSettings& s) {
  SetTransparentColor(s.transparent);
  MnuTransparent.checked = s.transparent;
  // One move to the place, not one for each side.
  MoveTo({s.left, s.top});
  SetOpacityPercent(s.opacity);
  SetPhotoClickThrough(s.click_through);
  SetScalePercent(s.scale);
  animation_stopped_ = s.animation_stopped;
  MnuStopAnimation.checked = s.animation_stopped;
  orientation_ = s.orientation;
  SetLocked(s.locked);
  show_with_ = s.show_with;
  PhotoFileName = s.file_name;
}

}  // namespace fenwisp
