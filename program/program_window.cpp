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
  if (message == TrayIcon::TaskbarCreatedMessage() && message != 0) {
    program_.Tray().Icon.TaskbarCreated();
    return 0;
  }
  switch (message) {
    // The notification-area icon lives on this window.
    case kMsgTrayNotify:
      program_.Tray().Icon.Notify(static_cast<UINT>(lparam));
      return 0;
    case kMsgTrayClicks:
      program_.Tray().Icon.AnswerWaitingClicks();
      return 0;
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
      if (wparam) EndSession();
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

// The icon taken away, and every photo saved.
void ProgramWindow::EndSession() {
  program_.Tray().Icon.Remove();
  program_.SaveSettings();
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
