// The left button: dragging the photo by any drawn pixel, and a plain click
// that opens the newest temp menu file or the version-check page.
#include "photo_window/main_form.h"
#include "program/program.h"

namespace fenwisp {

namespace {
// The system's move command (SC_MOVE) with the caption hit-test code: the
// window then moves with the pointer as if its caption were dragged.
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;
}  // namespace

// Any press makes this the photo the hot key and the icon's menu are about.
void TMainForm::FormMouseDown(MouseButton button, ShiftState, int x, int y) {
  program_.SetCurrentPhoto(*this);
  if (button != MouseButton::kLeft) return;
  MovePending = true;
  press_point_ = {x, y};
}

// The system's move loop takes the capture away, so the release never
// reaches FormClick: a drag never counts as a click.
void TMainForm::FormMouseMove(ShiftState, int x, int y) {
  // A mouse-move message at the point of the press is no movement.
  if (!MovePending || (x == press_point_.x && y == press_point_.y)) return;
  ReleaseCapture();
  SendMessageW(Handle(), WM_SYSCOMMAND, kMoveByCaption, 0);
  MovePending = false;
}

void TMainForm::FormMouseUp(MouseButton button, ShiftState, int, int) {
  if (button == MouseButton::kLeft) MovePending = false;
}

// Released over another window, the button's release never comes here:
// without this the next plain hover over the photo would start a move.
void TMainForm::WMCaptureChanged() { MovePending = false; }

void TMainForm::FormClick() { program_.OpenNewestEntry(); }

}  // namespace fenwisp
