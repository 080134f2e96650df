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
  // A picture with transparency of its own shows that outline while the key
  // is on. Any other (every bitmap, a JPEG, a PNG that is opaque all over)
  // takes its corner colour as the key.
  SetOutlinePicture(Photo.Transparent() ? Photo.Handle() : nullptr);
  SetClientSize(Photo.Width(), Photo.Height());
  // The key is the corner as the display holds it, after the conversion:
  // on a display with fewer colours, every colour mapped to the same value
  // is see-through too.
  if (!Photo.Empty() && !Photo.Transparent()) SetTransparentColorValue(Photo.Pixel(0, 0));
  Invalidate();
  StartAnimation();
}

// Over the background colour: a transparent picture, shown whole while the
// key is off, blends with it.
void TMainForm::FormPaint(HDC dc) { Photo.Draw(dc, 0, 0); }

void TMainForm::MnuChangePhotoClick() {
  OpdPhoto.file_name = PhotoFileName;
  if (!OpdPhoto.Execute(Handle())) return;
  LoadPhoto(OpdPhoto.file_name);
  SaveSettings();
}

// The item has already toggled its own mark.
void TMainForm::MnuTransparentClick() {
  SetTransparentColor(MnuTransparent.checked);
  SaveSettings();
}

}  // namespace fenwisp
