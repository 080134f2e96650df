// Never lost off-screen: when the displays change, a photo left out of
// reach moves onto the nearest monitor; the menu's "画面内に戻す" brings it
// whole onto the screen and to the front. The new place is the photo's
// position from then on, saved at exit as after a drag. At start a saved
// position is used as it is, even off-screen.
#include "photo_window/main_form.h"

namespace fenwisp {

namespace {

ScreenRect ToScreenRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<MonitorArea>*>(list)->push_back(
        {ToScreenRect(info.rcMonitor), ToScreenRect(info.rcWork)});
  }
  return TRUE;
}

}  // namespace

std::vector<MonitorArea> DisplayMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// While the window shows a part of the photo, the photo moves and the part
// it then shows is drawn.
void TMainForm::MoveTo(const ScreenPoint& place) {
  if (place.x == Left() && place.y == Top()) return;
  if (view_) {
    PlacePhoto(place, 0);
    ShowPicture(Photo);
    return;
  }
  SetWindowPos(Handle(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RefreshView();
}

// A monitor removed or added, a resolution or scaling change, the taskbar
// moved or resized: the photo moves only when no monitor's work area still
// shows enough of it to be dragged or right-clicked.
void TMainForm::KeepInView() {
  if (const auto place = RescuedPlace(PhotoRect(), monitors_())) MoveTo(*place);
}

// What can be seen changes with the displays.
void TMainForm::WMDisplayChange() {
  KeepInView();
  RefreshView();
}

// The taskbar moved, grew or hid itself.
void TMainForm::WMSettingChange(UINT action) {
  if (action == SPI_SETWORKAREA) KeepInView();
}

void TMainForm::MnuBackOnScreenClick() {
  MoveTo(BroughtBackPlace(PhotoRect(), monitors_()));
  ShowOnTop(true);
}

}  // namespace fenwisp
