// The capture as the program has it: its menu item 画面を切り取る(&K) and
// its hot key (CAPTUREKEY, Ctrl+Alt+PrintScreen unless the settings say
// otherwise), and the part chosen written as a PNG beside the program, as
// a pasted picture is, for the program to make a photo of in its place.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "capture/capture_rules.h"
#include "win/popup_menu.h"

namespace fenwisp {

class FrozenPart;
class PastedFile;
class ScreenCapture;

// The capture's hot key is registered on the program's window under this
// identifier (the menu's hot key has 0).
inline constexpr int kCaptureHotKeyId = 1;

class CaptureCommand {
 public:
  // The part chosen, its PNG written and named in `pasted` (not yet kept):
  // where it stood on the screen.
  using Captured = std::function<void(PastedFile& pasted, const CaptureRect& place)>;

  // `program_path` is the running program's full path: the PNG goes into
  // the folder beside it.
  CaptureCommand(std::string program_path, Captured captured);
  ~CaptureCommand();
  CaptureCommand(const CaptureCommand&) = delete;
  CaptureCommand& operator=(const CaptureCommand&) = delete;

  // The window the hot key is registered on (the program's), the key
  // registered there at once; null takes it away.
  void SetWindow(HWND window);
  // The key, registered in place of the one before; whether the system
  // gave it to the program (another program may hold it: then the item
  // shows none, and nothing else complains).
  const CaptureKey& Key() const { return key_; }
  void SetKey(const CaptureKey& key);
  bool KeyRegistered() const { return key_registered_; }

  // From the menu, once the menu is gone; by the hot key at once (a menu
  // open then goes first, and is not in the picture either). While a
  // capture is up, neither does more.
  void MenuClick() { Start(true); }
  void KeyPressed();
  bool Active() const;
  void Cancel();
  // The frozen screen's window while a capture is up, else null.
  HWND Window() const;
  // The item's caption with the key while it is registered, and greyed
  // while a capture is up.
  void MenuOpening();

  MenuItem item;

 private:
  void Start(bool after_menu);
  void Chosen(FrozenPart& part);
  void Register();

  std::string program_path_;
  Captured captured_;
  HWND window_ = nullptr;
  CaptureKey key_ = kDefaultCaptureKey;
  bool key_registered_ = false;
  std::unique_ptr<ScreenCapture> capture_;
};

}  // namespace fenwisp
