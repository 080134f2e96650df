// A photo larger than what the monitors can show of it: its window covers
// only the part that can be seen (viewport_rules.h), drawn from the photo
// at its scale, and the rest is drawn as it comes into view. The photo
// keeps its own place and size, which the rest of the program sees as the
// window's: the settings, a zoom's anchor, a move, the fit of a new photo.
#include "core/error.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "win/dib.h"

namespace fenwisp {

int TMainForm::Left() const { return view_ ? view_->origin.x : Form::Left(); }
int TMainForm::Top() const { return view_ ? view_->origin.y : Form::Top(); }
int TMainForm::ClientWidth() const { return view_ ? view_->size.width : Form::ClientWidth(); }
int TMainForm::ClientHeight() const { return view_ ? view_->size.height : Form::ClientHeight(); }

void TMainForm::SetLeft(int left) { MoveTo({left, Top()}); }
void TMainForm::SetTop(int top) { MoveTo({Left(), top}); }

ScreenRect TMainForm::ShownPart() const {
  if (!view_) return {0, 0, Form::ClientWidth(), Form::ClientHeight()};
  const ScreenRect& part = view_->part;
  const ScreenPoint& at = view_->origin;
  return {part.left - at.x, part.top - at.y, part.right - at.x, part.bottom - at.y};
}

ScreenRect TMainForm::PhotoRect() const { return RectAt({Left(), Top()}, ClientWidth(), ClientHeight()); }

void TMainForm::PlacePhoto(const ScreenPoint& place, UINT redraw) {
  if (view_) {
    view_->origin = place;
    return;
  }
  SetWindowPos(Handle(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | redraw);
}

// The part is resampled from the photo straight into a picture of its own
// size (a zoomed photo is never made whole), and handed to the system with
// the window's new place, so the window moves, changes size and shows it
// in one step. With the key off it is painted over the window's colour.
void TMainForm::ShowPart(const Bitmap& picture, ScreenPoint origin, ShownSize size, const ScreenRect& part) {
  const int width = part.right - part.left, height = part.bottom - part.top;
  std::uint32_t* pixels = nullptr;
  UniqueBitmap shown = MakeDib32Section(width, height, pixels);
  if (!shown || !pixels) throw Error(kNoMemoryToShow);
  const resample::Part at{part.left - origin.x, part.top - origin.y, part.right - origin.x,
                          part.bottom - origin.y};
  if (!picture.ResamplePartInto(pixels, size.width, size.height, at, TransparentColor(), picture.KeyColour(),
                                true)) {
    throw Error(kNoMemoryToShow);
  }
  placing_part_ = true;
  try {
    if (TransparentColor()) {
      SetOutlinePicture(shown.get(), POINT{part.left, part.top});
    } else {
      SetOutlinePicture(nullptr);
      SetWindowPos(Handle(), nullptr, part.left, part.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  } catch (...) {
    placing_part_ = false;
    throw;
  }
  placing_part_ = false;
  view_ = PhotoView{origin, size, part};
  shown_ = std::move(shown);
  shown_pixels_ = nullptr;
  shown_alpha_ = picture.Transparent() || TransparentColor();
  frame_block_ = 0;
  if (!TransparentColor()) Invalidate();
}

void TMainForm::WindowMoved(const WINDOWPOS& pos) {
  if (!view_ || placing_part_ || (pos.flags & SWP_NOMOVE)) return;
  const int dx = pos.x - view_->part.left, dy = pos.y - view_->part.top;
  if (dx == 0 && dy == 0) return;
  view_->origin = {view_->origin.x + dx, view_->origin.y + dy};
  view_->part = {pos.x, pos.y, view_->part.right + dx, view_->part.bottom + dy};
  PostMessageW(Handle(), kMsgShowMovedPart, 0, 0);
}

// A photo that comes to be larger than the screen (the displays shrank) or
// fits it again, or whose window another program moved, is shown afresh:
// the part on the screen follows.
void TMainForm::RefreshView() {
  if (Photo.Empty()) return;
  if (view_ || VisiblePart(PhotoRect(), monitors_())) ShowPicture(Photo);
}

}  // namespace fenwisp
