// Putting each photo in its place: a drag snaps the window flush against a
// nearby edge of its monitor's work area or of another shown photo
// (snap_rules.h), Alt held turning that off for the drag; the arrow keys
// nudge a focused photo by a pixel (ten with Shift), saved once they rest;
// and a photo locked in place is moved by none of these.
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "photo_window/snap_rules.h"
#include "win/font.h"

namespace fenwisp {

namespace {

bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

}  // namespace

void TMainForm::SetLocked(bool on) {
  locked_ = on;
  MnuLock.checked = on;
}

// The item has already toggled its own mark.
void TMainForm::MnuLockClick() {
  SetLocked(MnuLock.checked);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

ScreenPoint TMainForm::Snapped(const ScreenRect& rect, bool off) const {
  const std::vector<MonitorArea> monitors = monitors_();
  if (monitors.empty()) return {rect.left, rect.top};
  SnapQuery query;
  query.window = rect;
  query.work = NearestMonitor(rect, monitors).work;
  query.others = host_.OtherPhotoWindows(*this);
  query.dpi = DpiOfWindow(Handle());
  query.off = off;
  return SnappedPlace(query);
}

// The place each step proposes is worked out afresh from the pointer's
// offset since the start, not from the last step's snapped place: a window
// snapped once does not stick there, and a pointer moved by one pixel away
// from every edge moves it by one pixel.
void TMainForm::MoveStarting() {
  POINT pointer{};
  GetCursorPos(&pointer);
  RECT window{};
  GetWindowRect(Handle(), &window);
  system_move_ = PhotoDrag{pointer, {window.left, window.top}, AltHeld()};
}

void TMainForm::Moving(RECT& proposed) {
  const int width = proposed.right - proposed.left, height = proposed.bottom - proposed.top;
  if (!system_move_) MoveStarting();
  if (locked_) {
    proposed = {system_move_->origin.x, system_move_->origin.y, system_move_->origin.x + width,
                system_move_->origin.y + height};
    return;
  }
  POINT pointer{};
  GetCursorPos(&pointer);
  system_move_->snapping_off = system_move_->snapping_off || AltHeld();
  const ScreenPoint raw{system_move_->origin.x + pointer.x - system_move_->pointer.x,
                        system_move_->origin.y + pointer.y - system_move_->pointer.y};
  const ScreenPoint place = Snapped(RectAt(raw, width, height), system_move_->snapping_off);
  proposed = {place.x, place.y, place.x + width, place.y + height};
}

// Arrow keys move the photo a pixel, or ten with Shift; the place is
// written once they have rested a second, as the wheel's scale is.
void TMainForm::FormKeyDown(UINT key, ShiftState shift) {
  int dx = 0, dy = 0;
  switch (key) {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: return;
  }
  if (locked_) return;
  const int step = (shift & MK_SHIFT) ? 10 : 1;
  host_.Happened(*this, PhotoEvent::kTouched);
  MoveTo({Left() + dx * step, Top() + dy * step});
  SetTimer(Handle(), kNudgeRestTimer, kNudgeRestMs, nullptr);
}

void TMainForm::NudgeRested() {
  KillTimer(Handle(), kNudgeRestTimer);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

}  // namespace fenwisp
