// A photo shown on top, its menu opening, and the keys it types: Escape
// hides every photo (the program's), Ctrl+V pastes, Ctrl+C copies.
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "photo_window/visibility_rules.h"
#include "win/application.h"

namespace fenwisp {

void TMainForm::ShowOnTop(bool bring_to_front) {
  Show();
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
  if (bring_to_front) SetForegroundWindow(Handle());
}

// Shown and put on top in one call, leaving the focus where it is.
// ShowWindow would tell the window it is being shown and then ask the
// system to show it, a second trip on top of putting it in front; the
// window is told as ShowWindow tells it.
void TMainForm::ShowOnTopInactive() {
  if (!Visible()) SendMessageW(Handle(), WM_SHOWWINDOW, TRUE, 0);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The program's items first, as they are now, then the photo's own: what
// the clipboard holds now (any program may have changed it), and whether
// there are other photos to close this one beside or hide.
void TMainForm::PumPopupMenuPopup() {
  host_.Happened(*this, PhotoEvent::kMenuOpening);
  const bool others = host_.ShownPhotoCount() > 1;
  MnuClosePhoto.enabled = others;
  MnuHideOthers.enabled = others;
  MnuPhotoList.items = host_.PhotoListItems(*this);
  MnuPaste.enabled = ClipboardCanPaste();
  MnuCopy.enabled = !Photo.Empty();
  ArrangeMenu(host_.MenuItems());
}

// Ctrl+V and Ctrl+C arrive as the control characters they type.
void TMainForm::FormKeyPress(wchar_t key) {
  if (key == L'\x1B' && Visible()) host_.Happened(*this, PhotoEvent::kHideAsked);  // Escape
  if (key == L'\x16') MnuPasteClick();                     // Ctrl+V
  if (key == L'\x03') MnuCopyClick();                      // Ctrl+C
}

}  // namespace fenwisp
