// The photo: reading it, fitting the window, the colour key, painting, and
// the two commands that change the photo and switch the key.
#include "photo_window/main_form.h"
#include "photo_window/photo_rules.h"

namespace fenwisp {

// `path` as the settings file names it; a relative one is the program
// folder's.
void TMainForm::LoadPhoto(const std::string& path) { LoadPhoto(path, std::nullopt); }
void TMainForm::LoadPhoto(const std::string& path, Bitmap& picture) { LoadPhoto(path, std::nullopt, &picture); }

// A photo new to the window comes up whole on the monitor it lands on: one
// that would not fit its work area at the scale takes a smaller step and
// moves onto it (placement_rules.h). The window moves before the picture
// is made, without drawing, so the picture arrives in its place.
void TMainForm::LoadNewPhoto(const std::string& path, const ScreenRect& lands_near, Bitmap* picture) {
  LoadPhoto(path, lands_near, picture);
}

void TMainForm::LoadPhoto(const std::string& path, const std::optional<ScreenRect>& lands_near, Bitmap* picture) {
  // Read into a new picture first: a file that fails leaves the window with
  // its size, its key colour, its picture and its photo path, so a failed
  // change never costs the user the photo at the next start.
  // The picture is read straight into the display's own format (one
  // conversion, band by band).
  Bitmap loaded;
  if (picture) {
    loaded = std::move(*picture);
  } else {
    loaded.LoadFromFile(host_.FullPath(path));
  }
  loaded.SetOrientation(orientation_);
  if (lands_near) {
    const NewPhotoView view = FitNewPhoto(loaded.Width(), loaded.Height(), scale_percent_,
                                          {Left(), Top()}, *lands_near, monitors_());
    if (view.percent != scale_percent_) {
      SetScalePercent(view.percent);
      PlacePhoto(view.place, SWP_NOREDRAW);
    }
  }
  Photo = std::move(loaded);
  list_picture_.reset();
  PhotoFileName = path;
  ShowPicture(Photo);
  StartAnimation();
}

// The dialog opens in the photo's folder, on the choice that lists it.
void TMainForm::MnuChangePhotoClick() {
  OpdPhoto.file_name = host_.FullPath(PhotoFileName);
  OpdPhoto.filter_index = PhotoFilterIndex(OpdPhoto.file_name);
  if (!OpdPhoto.Execute(Handle())) return;
  LoadNewPhoto(OpdPhoto.file_name, PhotoRect());
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

// The item has already toggled its own mark.
void TMainForm::MnuTransparentClick() {
  SetTransparentColor(MnuTransparent.checked);
  list_picture_.reset();
  // At another scale the key is part of the resampled picture; an
  // animation is shown through the key only while the key is on.
  if (scale_percent_ != kNaturalScale || Photo.Animation()) ShowPicture(Photo);
  host_.Happened(*this, PhotoEvent::kSettingsChanged);
}

// The same dialog as for a change; the picture chosen becomes a new photo
// beside this one. Cancel, or a file that does not load, changes nothing.
void TMainForm::MnuAddPhotoClick() {
  OpdPhoto.file_name = host_.FullPath(PhotoFileName);
  OpdPhoto.filter_index = PhotoFilterIndex(OpdPhoto.file_name);
  if (!OpdPhoto.Execute(Handle())) return;
  host_.OpenPhotos(*this, {OpdPhoto.file_name});
}

void TMainForm::MnuClosePhotoClick() { host_.Happened(*this, PhotoEvent::kCloseAsked); }

}  // namespace fenwisp
