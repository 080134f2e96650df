// Turning and mirroring the photo on screen: the 回転と反転 submenu. The
// picture is turned before it is shown (Bitmap::SetOrientation), so it
// reaches ShowPicture as any picture does, at the photo's scale, with its
// own outline or its key colour; the window keeps its centre. The file is
// never changed; the orientation is saved with the photo.
#include "photo_window/main_form.h"
#include "photo_window/turn_rules.h"

namespace fenwisp {

void TMainForm::TurnPhoto(TurnCommand command) {
  if (Photo.Empty()) return;
  const Orientation before = orientation_;
  const int old_width = ClientWidth(), old_height = ClientHeight();
  Photo.SetOrientation(Turned(before, command));
  try {
    const ShownSize size = ScaledSize(Photo.Width(), Photo.Height(), scale_percent_);
    // Moved first, without drawing: the picture then arrives in its place.
    PlacePhoto({TurnedEdge(Left(), old_width, size.width), TurnedEdge(Top(), old_height, size.height)},
               SWP_NOREDRAW);
    ShowPicture(Photo);
  } catch (...) {
    // Not shown (memory ran out at this scale): the photo stays as it was
    // shown, and so does what is saved of it.
    Photo.SetOrientation(before);
    throw;
  }
  orientation_ = Photo.GetOrientation();
  list_picture_.reset();
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

}  // namespace fenwisp
