// Turning and mirroring the photo on screen: the 回転と反転 submenu. The
// picture is turned before it is shown (Bitmap::SetOrientation), so it
// reaches ShowPicture as any picture does, at the photo's scale, with its
// own outline or its key colour; the window keeps its centre. The file is
// never changed; the orientation is saved with the photo.
#include "photo_window/main_form.h"

namespace fenwisp {

void TMainForm::TurnPhoto(TurnCommand command) {
  if (Photo.Empty()) return;
  const Orientation before = orientation_;
  Photo.SetOrientation(Turned(before, command));
  orientation_ = Photo.GetOrientation();
  try {
    Zoom(scale_percent_, kKeepCentre);
  } catch (...) {
    // Not shown (memory ran out at this scale): the photo stays as it was
    // shown, and so does what is saved of it.
    orientation_ = before;
    Photo.SetOrientation(before);
    throw;
  }
}

}  // namespace fenwisp
