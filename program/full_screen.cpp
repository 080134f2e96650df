// Giving way to full-screen programs: 全画面では隠す(&F). While it is on,
// a hook on the system's foreground changes, and one on the foreground
// window's process (the window's moves and size, its hiding, its end),
// post one look at the foreground window to the photo window later starts
// talk to;
// the photos on each monitor that window covers as a full-screen program
// (program/full_screen_rules.h) are hidden, and shown again, where they
// were and without taking the focus, once it no longer does. No timer:
// nothing runs while nothing changes. Which photos gave way is kept here
// only, so a crash never leaves photos hidden at the next start.
#include <algorithm>
#include <vector>

#include "photo_window/main_form.h"
#include "program/full_screen_rules.h"
#include "program/program.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

FullScreenBox BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddMonitorHandle(HMONITOR monitor, HDC, RECT*, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
}

bool IsShellWindow(HWND window) {
  if (window == GetShellWindow() || window == GetDesktopWindow()) return true;
  wchar_t name[256] = L"";
  return GetClassNameW(window, name, 256) > 0 && IsShellClass(Utf8(name));
}

// The monitors `foreground` covers as a full-screen program.
std::vector<HMONITOR> CoveredMonitors(HWND foreground) {
  std::vector<HMONITOR> covered;
  RECT rect{};
  if (!foreground || !GetWindowRect(foreground, &rect)) return covered;
  ForegroundFacts facts;
  facts.rect = BoxOf(rect);
  facts.shell = IsShellWindow(foreground);
  const LONG style = GetWindowLongW(foreground, GWL_STYLE);
  facts.captioned = (style & WS_CAPTION) == WS_CAPTION;
  facts.maximised = IsZoomed(foreground) != FALSE;
  facts.visible = IsWindowVisible(foreground) && !IsIconic(foreground);
  std::vector<HMONITOR> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitorHandle, reinterpret_cast<LPARAM>(&monitors));
  for (const HMONITOR monitor : monitors) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) && CoversAsFullScreen(facts, BoxOf(info.rcMonitor))) {
      covered.push_back(monitor);
    }
  }
  return covered;
}

// A photo that gave way, back where it was, on top, the focus left where
// it is.
void ShowGivenBack(HWND photo) {
  ShowWindow(photo, SW_SHOWNA);
  SetWindowPos(photo, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void TProgram::MnuHideFullScreenClick() {
  SetHideForFullScreen(MnuHideFullScreen.checked);
  SaveSettings();
}

// On, the foreground hook is set and the window in front now is looked at
// at once; off, both hooks go and every photo that gave way comes back.
void TProgram::SetHideForFullScreen(bool on) {
  hide_full_screen_ = on;
  MnuHideFullScreen.checked = on;
  foreground_ = nullptr;
  shown_by_hand_ = false;
  foreground_window_hook_.Reset();
  if (!on) {
    foreground_hook_.Reset();
    GiveBackPhotos();
    return;
  }
  foreground_hook_.Set(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, 0, 0,
                       [this](DWORD event, HWND window, LONG object, LONG) { FullScreenEvent(event, window, object); });
  CheckFullScreen();
}

// A window come to the front (the same one again too), or a change to the
// one in front (it moved, grew, was hidden or went): one look, posted, for
// all the events that come before it.
void TProgram::FullScreenEvent(DWORD event, HWND window, LONG object) {
  const bool front_changed = object == OBJID_WINDOW && window && window == foreground_;
  if (event == EVENT_SYSTEM_FOREGROUND) {
    new_foreground_ = true;
  } else if (!front_changed) {
    return;
  }
  // The window goes: the look may come before it is quite gone.
  if (event == EVENT_OBJECT_DESTROY && front_changed) front_gone_ = window;
  if (check_posted_ || !anchor_ || !anchor_->Handle()) return;
  check_posted_ = PostMessageW(anchor_->Handle(), kMsgCheckFullScreen, 0, 0) != FALSE;
}

// The events of the foreground window's process (its thread alone is not
// taken by every system: Wine refuses a hook on another process's
// thread): another program's only, as the photos, their menus and boxes
// are never full-screen programs.
void TProgram::FollowForeground(HWND foreground) {
  foreground_ = foreground;
  shown_by_hand_ = false;
  if (foreground != front_gone_) front_gone_ = nullptr;
  DWORD process = 0;
  if (!foreground || !GetWindowThreadProcessId(foreground, &process) || process == GetCurrentProcessId()) {
    foreground_window_hook_.Reset();
    return;
  }
  foreground_window_hook_.Set(EVENT_OBJECT_DESTROY, EVENT_OBJECT_LOCATIONCHANGE, process, 0,
                              [this](DWORD event, HWND window, LONG object, LONG) {
                                FullScreenEvent(event, window, object);
                              });
}

void TProgram::CheckFullScreen() {
  check_posted_ = false;
  if (!hide_full_screen_ || ended_) return;
  const HWND foreground = GetForegroundWindow();
  if (foreground != foreground_ || new_foreground_) FollowForeground(foreground);
  new_foreground_ = false;
  // Shown by hand in front of this very window, they stay shown.
  const bool there = foreground && foreground != front_gone_ && IsWindow(foreground);
  const std::vector<HMONITOR> covered =
      shown_by_hand_ || !there ? std::vector<HMONITOR>{} : CoveredMonitors(foreground);
  for (const PhotoEntry& photo : photos_) {
    if (!photo.window || !photo.window->Handle()) continue;
    const HWND window = photo.window->Handle();
    const auto gave_way = std::find(given_way_.begin(), given_way_.end(), window);
    const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    const bool give_way = std::find(covered.begin(), covered.end(), monitor) != covered.end();
    if (give_way && photo.window->Visible()) {
      photo.window->Hide();
      if (gave_way == given_way_.end()) given_way_.push_back(window);
    } else if (!give_way && gave_way != given_way_.end()) {
      given_way_.erase(gave_way);
      ShowGivenBack(window);
    }
  }
}

void TProgram::GiveBackPhotos() {
  const std::vector<HWND> gave_way = std::move(given_way_);
  given_way_.clear();
  for (const PhotoEntry& photo : photos_) {
    if (photo.window && std::find(gave_way.begin(), gave_way.end(), photo.window->Handle()) != gave_way.end()) {
      ShowGivenBack(photo.window->Handle());
    }
  }
}

void TProgram::VisibilitySetByHand() {
  given_way_.clear();
  shown_by_hand_ = hide_full_screen_;
}

}  // namespace fenwisp
