/*
 * Starts a capture from a menu click or the hot key, writes the chosen part row by row as a PNG
 * and hands that file with its screen place to the owner's callback. The key's registration
 * belongs to the window last given to SetWindow; a change of window or of key ends in Register,
 * which also renews the item's caption.
 */
#include "capture/capture_command.h"

#include "capture/capture.h"
#include "picture/pasted_file.h"

namespace fenwisp {

namespace {

constexpr char kCaptionCapture[] = "画面を切り取る(&K)";

}  // namespace

CaptureCommand::CaptureCommand(std::string program_path, Captured captured)
    : program_path_(std::move(program_path)), captured_(std::move(captured)),
      capture_(std::make_unique<ScreenCapture>()) {
  item.on_click = [this](MenuItem&) { MenuClick(); };
  MenuOpening();
}

CaptureCommand::~CaptureCommand() { SetWindow(nullptr); }

bool CaptureCommand::Active() const { return capture_->Active(); }

void CaptureCommand::Cancel() { capture_->Cancel(); }

HWND CaptureCommand::Window() const { return capture_->Window(); }

// The old window's key must go before window_ is overwritten, as Register knows just the new one.
// With null, Register returns at once and no key stays registered, which is what the destructor
// uses.
void CaptureCommand::SetWindow(HWND window) {
  if (window_) UnregisterHotKey(window_, kCaptureHotKeyId);
  window_ = window;
  key_registered_ = false;
  Register();
}

void CaptureCommand::SetKey(const CaptureKey& key) {
  if (key == key_) return;
  key_ = key;
  Register();
}

void CaptureCommand::Register() {
  if (!window_) return;
  UnregisterHotKey(window_, kCaptureHotKeyId);
  // MOD_NOREPEAT keeps a held key from sending more hot key messages.
  key_registered_ =
      !key_.Off() && RegisterHotKey(window_, kCaptureHotKeyId, key_.modifiers | MOD_NOREPEAT, key_.key);
  MenuOpening();
}

void CaptureCommand::MenuOpening() {
  item.caption = kCaptionCapture;
  if (key_registered_) item.caption += "\t" + CaptureKeyText(key_);
  item.enabled = !capture_->Active();
}

void CaptureCommand::KeyPressed() {
  if (capture_->Active()) return;
  if (PopupMenu::AnyOpen()) {
    EndMenu();
    Start(true);
    return;
  }
  Start(false);
}

void CaptureCommand::Start(bool after_menu) {
  auto chosen = [this](FrozenPart& part) { Chosen(part); };
  if (after_menu) {
    capture_->StartAfterMenu(chosen);
  } else {
    capture_->Start(chosen);
  }
}

// The PNG is written from the frozen picture's own rows, which are let go
// of before the photo reads the file.
void CaptureCommand::Chosen(FrozenPart& part) {
  const CaptureRect rect = part.Rect();
  PastedFile pasted(program_path_);
  {
    // The writer lives only in this block: it is gone before the picture is freed and the file is
    // handed on.
    PngFileWriter writer(pasted);
    for (int y = 0; y < rect.Height(); ++y) {
      if (!writer.Rows(part.Row(y), y, 1, rect.Width(), rect.Height(), false)) break;
    }
    writer.CheckStarted();
    writer.Finish();
  }
  part.Free();
  captured_(pasted, rect);
}

}  // namespace fenwisp
