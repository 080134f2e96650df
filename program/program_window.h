// The program's own window: hidden, one per program, made with its first
// photo and gone at the program's end, whose destruction (by whatever way,
// the owner window's end among them) ends the program. It holds what
// belongs to no photo: the hot keys, the window later starts find and hand
// their paths to, the program's private messages, the end of the Windows
// session, the notification-area icon's messages (the icon lives on this
// window: added once it exists, removed before it goes), and a close from
// outside (taskkill, a session tool), which ends the program as its Exit
// command does.
#pragma once

#include <windows.h>

#include "win/hidden_window.h"

namespace fenwisp {

class TProgram;

// The window class, by which tests and tools find the window.
inline constexpr wchar_t kProgramWindowClass[] = L"FenwispProgram";

// The program's private messages, each posted to its window so that it
// comes once the message being handled is over: open the paths a later
// start handed over, free the photos closed meanwhile, and look again
// whether a full-screen program is in front (posted once for any number of
// events that come meanwhile). Their numbers are clear of every other
// private message of the program's windows (win/tray_icon.h, win/form.cpp,
// photo_window/constants.h).
inline constexpr UINT kMsgFreeClosedPhotos = WM_APP + 3;
inline constexpr UINT kMsgCheckFullScreen = WM_APP + 4;
inline constexpr UINT kMsgOpenHandedPaths = WM_APP + 5;

// The menu's hot key, Ctrl+Alt+Enter, registered on the program's window
// under this identifier (the capture's has its own,
// capture/capture_command.h).
inline constexpr int kHotKeyId = 0;

class ProgramWindow : public HiddenWindow {
 public:
  explicit ProgramWindow(TProgram& program) : program_(program) {}
  // Destroyed here, so that its end still reaches the program.
  ~ProgramWindow() override { Destroy(); }
  // Destroys the window, unless it is being destroyed now (its end is what
  // ended the program).
  void DestroyUnlessGoing() {
    if (!going_) Destroy();
  }

 protected:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void HotKey(int id);
  void EndSession();

  TProgram& program_;
  bool going_ = false;  // WM_DESTROY came
};

}  // namespace fenwisp
