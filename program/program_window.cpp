#include "program/program_window.h"

#include "program/program.h"
#include "win/single_instance.h"

namespace fenwisp {

LRESULT ProgramWindow::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) {
  // A registered message has no fixed number for the switch.
  if (message == BringForwardMessage() && message != 0) {
    program_.BringForward();
    return 0;
  }
  switch (message) {
    case kMsgOpenHandedPaths:
      program_.OpenHandedPaths();
      return 0;
    case kMsgFreeClosedPhotos:
      program_.FreeClosedPhotos();
      return 0;
    case kMsgCheckFullScreen:
      program_.CheckFullScreen();
      return 0;
    case WM_HOTKEY:
      HotKey(static_cast<int>(wparam));
      return 0;
    case WM_COPYDATA:
      return program_.ReceiveHandedPaths(*reinterpret_cast<const COPYDATASTRUCT*>(lparam)) ? TRUE : FALSE;
    case WM_ENDSESSION:
      // Once this returns, Windows may end the process at any moment.
      if (wparam) program_.SaveSettings();
      return 0;
    case WM_CLOSE:
      program_.Exit();
      return 0;
    case WM_DESTROY:
      going_ = true;
      program_.End();
      return 0;
    default:
      return HiddenWindow::Dispatch(message, wparam, lparam);
  }
}

// The hot key reaches the window even while it is disabled (a modal form
// such as the About box is up): then it does nothing, as the program's
// windows take no input.
void ProgramWindow::HotKey(int id) {
  if (!IsWindowEnabled(Handle())) return;
  if (id == kCaptureHotKeyId) {
    program_.Capture().KeyPressed();
  } else {
    program_.HotKey();
  }
}

}  // namespace fenwisp
