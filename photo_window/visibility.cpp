// Hiding and showing the photos, the notification-area icon, Escape, the
// hot key, a later start's request to come forward, and the menu's
// Hide/Show caption. Hiding and showing are the program's: every photo at
// once.
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "photo_window/visibility_rules.h"
#include "program/program.h"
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

void TMainForm::PumPopupMenuPopup() { program_.MenuOpening(*this); }

std::vector<bool> TProgram::PhotosShown() const {
  std::vector<bool> shown;
  for (const PhotoEntry& photo : photos_) {
    if (photo.window) shown.push_back(photo.window->Visible());
  }
  return shown;
}

// The current photo comes last, so it ends up in front of the others.
void TProgram::ShowPhotos(bool bring_to_front) {
  for (const PhotoEntry& photo : photos_) {
    if (photo.window && photo.window != current_) ShowPhotoByHand(*photo.window, false);
  }
  if (current_) ShowPhotoByHand(*current_, bring_to_front);
}

// Shown by hand, the photo's tie says shown too, so a window of Fenwisp's
// own coming to the front (the photo clicked) keeps it up.
void TProgram::ShowPhotoByHand(TMainForm& photo, bool bring_to_front) {
  if (PhotoEntry* entry = EntryOf(photo)) {
    entry->held_back = false;
    entry->tie_hides = false;
    entry->shown_by_hand = true;
  }
  photo.ShowOnTop(bring_to_front);
}

// Hidden by hand, no rule shows them again: only the user does.
void TProgram::HidePhotos() {
  for (PhotoEntry& photo : photos_) {
    photo.held_back = false;
    photo.shown_by_hand = false;
    if (photo.window && photo.window->Visible()) photo.window->Hide();
  }
}

// Every photo shown: all hide; any one hidden (ほかの写真を隠す, say): all
// show (visibility_rules.h).
void TProgram::MnuHideClick() {
  if (ToggleAllPhotos(PhotosShown()) == ToggleAction::kHideAll) {
    HidePhotos();
  } else {
    ShowPhotos(true);
  }
}

// Each click on the icon hides or shows every photo: clicks answered
// together end as they would one by one, and an even number changes nothing.
void TProgram::TrayIconClicks(int clicks) {
  if (clicks % 2 == 1) MnuHideClick();
}

// Ctrl+V and Ctrl+C arrive as the control characters they type.
void TMainForm::FormKeyPress(wchar_t key) {
  if (key == L'\x1B' && Visible()) program_.HidePhotos();  // Escape
  if (key == L'\x16') MnuPasteClick();                     // Ctrl+V
  if (key == L'\x03') MnuCopyClick();                      // Ctrl+C
}

// The hot key brings every photo back and opens the current one's menu at
// its centre.
void TProgram::HotKey() {
  if (!current_) return;
  ShowPhotos(false);
  SetForegroundWindow(current_->Handle());
  UpdateWindow(current_->Handle());
  RECT r;
  GetWindowRect(current_->Handle(), &r);
  current_->PumPopupMenu.Popup(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

// Every photo shown, the current one in front. While a modal form is up
// (the About box) the photos take no input: that form comes forward
// instead.
void TProgram::BringForward() {
  if (!current_) return;
  if (!IsWindowEnabled(current_->Handle())) {
    const HWND box = GetLastActivePopup(GetWindow(current_->Handle(), GW_OWNER));
    if (IsWindowVisible(box)) SetForegroundWindow(box);
    return;
  }
  ShowPhotos(true);
}

// The message loop ends; every photo is saved as the program ends.
void TProgram::MnuExitClick() { App().Terminate(); }

// The start-up check shows the registry as it is now: Task Manager, another
// copy or the user may have changed it since the last look.
void TProgram::MenuOpening(TMainForm& photo) {
  FreeRetiredItems();
  MnuHide.caption = ToggleAllPhotos(PhotosShown()) == ToggleAction::kHideAll ? kCaptionHide : kCaptionShow;
  MnuStartup.checked = StartsWithWindows();
  MnuHideFullScreen.checked = hide_full_screen_;
  photo.MnuClosePhoto.enabled = ShownPhotoCount() > 1;
  photo.MnuHideOthers.enabled = ShownPhotoCount() > 1;
  BuildPhotoList(photo);
  // What the clipboard holds now, which any program may have changed.
  photo.MnuPaste.enabled = TMainForm::ClipboardCanPaste();
  photo.MnuCopy.enabled = !photo.Photo.Empty();
  ArrangeShowWithMenu(photo);
  CaptionCaptureItem();
  ArrangeMenu(photo);
}

}  // namespace fenwisp
