// The capture as the program has it: its menu item and hot key, and the
// part chosen made a new photo at exactly its place, at 100 %, saved as a
// PNG beside the program as a pasted picture is.
#include "capture/capture.h"
#include "photo_window/constants.h"
#include "photo_window/main_form.h"
#include "photo_window/pasted_file.h"
#include "program/program.h"
#include "win/popup_menu.h"

namespace fenwisp {

namespace {

constexpr char kCaptionCapture[] = "画面を切り取る(&K)";

}  // namespace

bool TProgram::Capturing() const { return capture_->Active(); }

HWND TProgram::CaptureWindow() const { return capture_->Window(); }

void TProgram::MnuCaptureClick() { StartCapture(true); }

// Pressed while a menu is open, the menu goes first, and is not in the
// picture either.
void TProgram::CaptureKeyPressed() {
  if (capture_->Active()) return;
  if (PopupMenu::AnyOpen()) {
    EndMenu();
    StartCapture(true);
    return;
  }
  StartCapture(false);
}

void TProgram::StartCapture(bool after_menu) {
  auto chosen = [this](FrozenPart& part) { CapturedPart(part); };
  if (after_menu) {
    capture_->StartAfterMenu(chosen);
  } else {
    capture_->Start(chosen);
  }
}

// The PNG is written from the frozen picture's own rows, which are let go
// of before the photo reads the file. A screen has no background colour to
// key: the photo starts with the see-through option off.
void TProgram::CapturedPart(FrozenPart& part) {
  const CaptureRect rect = part.Rect();
  PastedFile pasted(program_path_);
  {
    PngFileWriter writer(pasted);
    for (int y = 0; y < rect.Height(); ++y) {
      if (!writer.Rows(part.Row(y), y, 1, rect.Width(), rect.Height(), false)) break;
    }
    writer.CheckStarted();
    writer.Finish();
  }
  part.Free();
  AddPastedPhoto(pasted, [&](const std::string& name) {
    PhotoSettings settings;
    settings.file_name = name;
    settings.left = rect.left;
    settings.top = rect.top;
    settings.transparent = false;
    AddPhotoInPlace(settings);
  });
}

void TProgram::SetCaptureHotKey(const CaptureKey& key) {
  if (key == capture_key_) return;
  capture_key_ = key;
  RegisterCaptureKey();
}

// Another program may hold the key: then the item shows none, and nothing
// else complains.
void TProgram::RegisterCaptureKey() {
  const HWND window = window_.Handle();
  if (!window) return;
  UnregisterHotKey(window, kCaptureHotKeyId);
  capture_key_registered_ =
      !capture_key_.Off() &&
      RegisterHotKey(window, kCaptureHotKeyId, capture_key_.modifiers | MOD_NOREPEAT, capture_key_.key);
  CaptionCaptureItem();
}

void TProgram::CaptionCaptureItem() {
  MnuCapture.caption = kCaptionCapture;
  if (capture_key_registered_) MnuCapture.caption += "\t" + CaptureKeyText(capture_key_);
  MnuCapture.enabled = !capture_->Active();
}

}  // namespace fenwisp
