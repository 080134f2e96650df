// The left button: dragging the photo by any drawn pixel, and a plain click
// that opens the newest temp menu file or the version-check page. A photo
// whose window shows only a part of it is dragged here, not by the system's
// move (which would move that part alone): it follows the pointer, each move
// drawing what comes into view; the system merges the pointer's moves
// while one is drawn, so the photo keeps up. Either way it snaps to the
// edges near it (photo_window/arrange.cpp); a photo locked in place is not
// dragged at all.
#include "photo_window/main_form.h"

namespace fenwisp {

namespace {
// The system's move command (SC_MOVE) with the caption hit-test code: the
// window then moves with the pointer as if its caption were dragged.
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;
}  // namespace

// Any press makes this the photo the hot key and the icon's menu are about.
void TMainForm::FormMouseDown(MouseButton button, ShiftState, int x, int y) {
  host_.Happened(*this, PhotoEvent::kTouched);
  if (button != MouseButton::kLeft) return;
  MovePending = true;
  press_point_ = {x, y};
}

// The system's move loop takes the capture away, so the release never
// reaches FormClick: a drag never counts as a click.
void TMainForm::FormMouseMove(ShiftState, int x, int y) {
  RECT window;
  GetWindowRect(Handle(), &window);
  const POINT screen{window.left + x, window.top + y};
  if (drag_) {
    DragTo(screen);
    return;
  }
  // A mouse-move message at the point of the press is no movement.
  if (!MovePending || (x == press_point_.x && y == press_point_.y)) return;
  if (locked_) {
    // A drag of a locked photo is nothing: no move, and no click at its
    // release (the capture let go takes the click away).
    MovePending = false;
    ReleaseCapture();
    return;
  }
  if (view_) {
    // Released and taken again: the press is then no click.
    ReleaseCapture();
    SetCapture(Handle());
    drag_ = PhotoDrag{POINT{window.left + press_point_.x, window.top + press_point_.y}, {Left(), Top()},
                      GetKeyState(VK_MENU) < 0};
    DragTo(screen);
    return;
  }
  ReleaseCapture();
  SendMessageW(Handle(), WM_SYSCOMMAND, kMoveByCaption, 0);
  MovePending = false;
}

void TMainForm::FormMouseUp(MouseButton button, ShiftState, int, int) {
  if (button != MouseButton::kLeft) return;
  MovePending = false;
  drag_.reset();
}

// Released over another window, the button's release never comes here:
// without this the next plain hover over the photo would start a move.
void TMainForm::WMCaptureChanged() {
  MovePending = false;
  drag_.reset();
}

// The photo moves by as much as the pointer since the press (snapped to
// the edges near it), its part on the screen drawn anew. A window that is
// the whole photo again (the displays changed during the drag) simply
// moves.
void TMainForm::DragTo(POINT screen) {
  const ScreenPoint raw{drag_->origin.x + (screen.x - drag_->pointer.x),
                        drag_->origin.y + (screen.y - drag_->pointer.y)};
  drag_->snapping_off = drag_->snapping_off || GetKeyState(VK_MENU) < 0;
  const ScreenPoint place = Snapped(RectAt(raw, ClientWidth(), ClientHeight()), drag_->snapping_off);
  if (place.x == Left() && place.y == Top()) return;
  host_.Happened(*this, PhotoEvent::kTouched);
  if (view_) {
    PlacePhoto(place, 0);
    ShowPicture(Photo);
    return;
  }
  PlacePhoto(place, 0);
  RefreshView();
}

void TMainForm::FormClick() { host_.Happened(*this, PhotoEvent::kClicked); }

}  // namespace fenwisp
