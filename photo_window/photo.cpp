// The photo: reading it, fitting the window, the colour key, painting, and
// the two commands that change the photo and switch the key.
#include "photo_window/main_form.h"

namespace fenwisp {

void TMainForm::LoadPhoto(const std::string& path) {
  PhotoFileName = path;
  // Read into a new picture first: a file that fails leaves the window with
  // its size, its key colour and its picture.
  // The picture is read straight into the display's own format (one
  // conversion, band by band).
  Bitmap loaded;
  loaded.LoadFromFile(path);
  Photo = std::move(loaded);
  ShowPicture(Photo);
  StartAnimation();
}

void TMainForm::MnuChangePhotoClick() {
  OpdPhoto.file_name = PhotoFileName;
  if (!OpdPhoto.Execute(Handle())) return;
  LoadPhoto(OpdPhoto.file_name);
  SaveSettings();
}

// The item has already toggled its own mark.
void TMainForm::MnuTransparentClick() {
  SetTransparentColor(MnuTransparent.checked);
  // At another scale the key is part of the resampled picture; an
  // animation is shown through the key only while the key is on.
  if (scale_percent_ != kNaturalScale || Photo.Animation()) ShowPicture(Photo);
  SaveSettings();
}

}  // namespace fenwisp
