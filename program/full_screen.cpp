// The window in front, followed through the system's event hooks: giving
// way to full-screen programs (全画面では隠す(&F)) and photos tied to a
// program (program/tied_photos.cpp). While either is asked for, a hook on
// the system's foreground changes, and, for giving way, one on the
// foreground window's process (the window's moves and size, its hiding,
// its end), post one look at the foreground window to the photo window
// later starts talk to. Each photo is then hidden while a rule hides it
// (program/tied_photo_rules.h: its tie, a full-screen program on its
// monitor, program/full_screen_rules.h) and shown again, where it was and
// without taking the focus, once none does. No timer: nothing runs while
// nothing changes, and with neither asked for no hook is held. Which
// photos a rule hid is kept here only, so a crash never leaves photos
// hidden at the next start.
#include <algorithm>
#include <vector>

#include "core/path_text.h"
#include "photo_window/main_form.h"
#include "program/full_screen_rules.h"
#include "program/program.h"
#include "program/running_programs.h"
#include "program/tied_photo_rules.h"
#include "win/wide.h"

namespace fenwisp {

namespace {

FullScreenBox BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddMonitorHandle(HMONITOR monitor, HDC, RECT*, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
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

// The window in front as the tie sees it: whose it is, and the name of its
// program's file.
struct FrontProgram {
  FrontKind kind = FrontKind::kNothing;  // kAnotherProgram for any program's
  std::string name;

  FrontKind For(const std::string& tied) const {
    if (kind == FrontKind::kAnotherProgram || kind == FrontKind::kDesktop) {
      if (!name.empty() && SameProgramName(name, tied)) return FrontKind::kItsProgram;
    }
    return kind;
  }
};

// The desktop is the desktop whichever process shows it; Fenwisp shows
// none.
FrontProgram FrontProgramOf(HWND foreground) {
  FrontProgram front;
  DWORD process = 0;
  if (!foreground || !GetWindowThreadProcessId(foreground, &process)) return front;
  const bool shell = IsShellWindow(foreground);
  if (!shell && process == GetCurrentProcessId()) {
    front.kind = FrontKind::kFenwisp;
    return front;
  }
  front.kind = shell ? FrontKind::kDesktop : FrontKind::kAnotherProgram;
  front.name = ExtractFileName(ProgramPathOfProcess(process));
  return front;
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

// On, the window in front now is looked at at once; off, every photo that
// gave way comes back (but those their tie hides).
void TProgram::SetHideForFullScreen(bool on) {
  hide_full_screen_ = on;
  MnuHideFullScreen.checked = on;
  foreground_ = nullptr;
  foreground_window_hook_.Reset();
  for (PhotoEntry& photo : photos_) photo.shown_by_hand = false;
  WatchForeground();
  CheckFullScreen();
}

bool TProgram::AnyPhotoTied() const {
  return std::any_of(photos_.begin(), photos_.end(),
                     [](const PhotoEntry& p) { return p.window && !p.window->ShowWith().empty(); });
}

void TProgram::WatchForeground() {
  if (ended_ || !(hide_full_screen_ || AnyPhotoTied())) {
    foreground_hook_.Reset();
    foreground_window_hook_.Reset();
    foreground_ = nullptr;
    return;
  }
  if (!hide_full_screen_) foreground_window_hook_.Reset();
  if (foreground_hook_.Active()) return;
  foreground_ = nullptr;
  foreground_hook_.Set(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, 0, 0,
                       [this](DWORD event, HWND window, LONG object, LONG) { FullScreenEvent(event, window, object); });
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
  if (check_posted_ || !window_.Handle()) return;
  check_posted_ = PostMessageW(window_.Handle(), kMsgCheckFullScreen, 0, 0) != FALSE;
}

// Another window in front: what was shown by hand is no longer. While
// photos give way, the events of its process are followed too (its thread
// alone is not taken by every system: Wine refuses a hook on another
// process's thread): another program's only, as the photos, their menus
// and boxes are never full-screen programs.
void TProgram::FollowForeground(HWND foreground) {
  foreground_ = foreground;
  for (PhotoEntry& photo : photos_) photo.shown_by_hand = false;
  if (foreground != front_gone_) front_gone_ = nullptr;
  DWORD process = 0;
  if (!hide_full_screen_ || !foreground || !GetWindowThreadProcessId(foreground, &process) ||
      process == GetCurrentProcessId()) {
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
  if (ended_) return;
  if (!WatchesForeground()) {
    GiveBackPhotos();
    return;
  }
  const HWND foreground = GetForegroundWindow();
  if (foreground != foreground_ || new_foreground_) FollowForeground(foreground);
  new_foreground_ = false;
  const bool there = foreground && foreground != front_gone_ && IsWindow(foreground);
  const std::vector<HMONITOR> covered =
      hide_full_screen_ && there ? CoveredMonitors(foreground) : std::vector<HMONITOR>{};
  const FrontProgram front = there ? FrontProgramOf(foreground) : FrontProgram{};
  for (PhotoEntry& photo : photos_) {
    if (!photo.window || !photo.window->Handle()) continue;
    const HWND window = photo.window->Handle();
    const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    const std::string& tied = photo.window->ShowWith();
    TiedPhotoFacts facts;
    facts.tied = !tied.empty();
    facts.front = front.For(tied);
    facts.shown_by_hand = photo.shown_by_hand;
    facts.full_screen = std::find(covered.begin(), covered.end(), monitor) != covered.end();
    facts.tie_hid = photo.tie_hides;
    const TiedPhotoVerdict verdict = DecideTiedPhoto(facts);
    photo.tie_hides = verdict.tie_hides;
    if (verdict.hidden && photo.window->Visible()) {
      photo.window->Hide();
      photo.held_back = true;
    } else if (!verdict.hidden && photo.held_back) {
      photo.held_back = false;
      ShowGivenBack(window);
    }
  }
}

void TProgram::GiveBackPhotos() {
  for (PhotoEntry& photo : photos_) {
    if (!photo.held_back) continue;
    photo.held_back = false;
    if (photo.window && photo.window->Handle()) ShowGivenBack(photo.window->Handle());
  }
}

std::size_t TProgram::GivenWayCount() const {
  return static_cast<std::size_t>(
      std::count_if(photos_.begin(), photos_.end(), [](const PhotoEntry& p) { return p.held_back; }));
}

}  // namespace fenwisp
