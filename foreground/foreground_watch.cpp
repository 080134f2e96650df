#include "foreground/foreground_watch.h"

#include <algorithm>

#include "core/path_text.h"
#include "foreground/full_screen_rules.h"
#include "foreground/running_programs.h"
#include "foreground/tied_photo_rules.h"
#include "win/shell.h"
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

ForegroundWatch::ForegroundWatch(Photos photos, std::function<bool()> post_look)
    : photos_(std::move(photos)), post_look_(std::move(post_look)) {
  item.caption = "全画面では隠す(&F)";
  item.auto_check = true;
  // The item has already toggled its own mark.
  item.on_click = [this](MenuItem&) {
    SetHideForFullScreen(item.checked);
    if (on_option_changed) on_option_changed();
  };
}

void ForegroundWatch::SetHideForFullScreen(bool on) {
  hide_full_screen_ = on;
  item.checked = on;
  foreground_ = nullptr;
  foreground_window_hook_.Reset();
  for (const WatchedPhoto& photo : photos_()) photo.state->shown_by_hand = false;
}

void ForegroundWatch::Watch(bool any_tied) {
  if (stopped_ || !(hide_full_screen_ || any_tied)) {
    foreground_hook_.Reset();
    foreground_window_hook_.Reset();
    foreground_ = nullptr;
    return;
  }
  if (!hide_full_screen_) foreground_window_hook_.Reset();
  if (foreground_hook_.Active()) return;
  foreground_ = nullptr;
  foreground_hook_.Set(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, 0, 0,
                       [this](DWORD event, HWND window, LONG object, LONG) { Event(event, window, object); });
}

void ForegroundWatch::Stop() {
  stopped_ = true;
  foreground_hook_.Reset();
  foreground_window_hook_.Reset();
}

// A window come to the front (the same one again too), or a change to the
// one in front (it moved, grew, was hidden or went): one look, posted, for
// all the events that come before it.
void ForegroundWatch::Event(DWORD event, HWND window, LONG object) {
  const bool front_changed = object == OBJID_WINDOW && window && window == foreground_;
  if (event == EVENT_SYSTEM_FOREGROUND) {
    new_foreground_ = true;
  } else if (!front_changed) {
    return;
  }
  // The window goes: the look may come before it is quite gone.
  if (event == EVENT_OBJECT_DESTROY && front_changed) front_gone_ = window;
  if (look_posted_) return;
  look_posted_ = post_look_();
}

// Another window in front: what was shown by hand is no longer. While
// photos give way, the events of its process are followed too (its thread
// alone is not taken by every system: Wine refuses a hook on another
// process's thread): another program's only, as the photos, their menus
// and boxes are never full-screen programs.
void ForegroundWatch::Follow(HWND foreground) {
  foreground_ = foreground;
  for (const WatchedPhoto& photo : photos_()) photo.state->shown_by_hand = false;
  if (foreground != front_gone_) front_gone_ = nullptr;
  DWORD process = 0;
  if (!hide_full_screen_ || !foreground || !GetWindowThreadProcessId(foreground, &process) ||
      process == GetCurrentProcessId()) {
    foreground_window_hook_.Reset();
    return;
  }
  foreground_window_hook_.Set(EVENT_OBJECT_DESTROY, EVENT_OBJECT_LOCATIONCHANGE, process, 0,
                              [this](DWORD event, HWND window, LONG object, LONG) { Event(event, window, object); });
}

void ForegroundWatch::Look() {
  look_posted_ = false;
  if (stopped_) return;
  if (!Active()) {
    GiveBackPhotos();
    return;
  }
  const HWND foreground = GetForegroundWindow();
  if (foreground != foreground_ || new_foreground_) Follow(foreground);
  new_foreground_ = false;
  const bool there = foreground && foreground != front_gone_ && IsWindow(foreground);
  const std::vector<HMONITOR> covered =
      hide_full_screen_ && there ? CoveredMonitors(foreground) : std::vector<HMONITOR>{};
  const FrontProgram front = there ? FrontProgramOf(foreground) : FrontProgram{};
  for (const WatchedPhoto& photo : photos_()) {
    if (!photo.window) continue;
    GiveWayState& state = *photo.state;
    const HMONITOR monitor = MonitorFromWindow(photo.window, MONITOR_DEFAULTTONEAREST);
    TiedPhotoFacts facts;
    facts.tied = !photo.tied.empty();
    facts.front = front.For(photo.tied);
    facts.shown_by_hand = state.shown_by_hand;
    facts.full_screen = std::find(covered.begin(), covered.end(), monitor) != covered.end();
    facts.tie_hid = state.tie_hides;
    const TiedPhotoVerdict verdict = DecideTiedPhoto(facts);
    state.tie_hides = verdict.tie_hides;
    if (verdict.hidden && IsWindowVisible(photo.window)) {
      ShowWindow(photo.window, SW_HIDE);
      state.held_back = true;
    } else if (!verdict.hidden && state.held_back) {
      state.held_back = false;
      ShowGivenBack(photo.window);
    }
  }
}

void ForegroundWatch::GiveBackPhotos() {
  for (const WatchedPhoto& photo : photos_()) {
    if (!photo.state->held_back) continue;
    photo.state->held_back = false;
    if (photo.window) ShowGivenBack(photo.window);
  }
}

std::size_t ForegroundWatch::GivenWayCount() const {
  const std::vector<WatchedPhoto> photos = photos_();
  return static_cast<std::size_t>(
      std::count_if(photos.begin(), photos.end(), [](const WatchedPhoto& p) { return p.state->held_back; }));
}

void ForegroundWatch::ListPrograms(const std::string& tied, std::vector<std::string>& names,
                                   std::vector<std::shared_ptr<const UniqueBitmap>>& icons) {
  const std::vector<RunningProgram> running = ProgramsWithWindows(GetCurrentProcessId());
  std::vector<std::string> running_names;
  for (const RunningProgram& program : running) running_names.push_back(program.name);
  names = ProgramMenuNames(running_names, tied);
  std::vector<ListedIcon> icons_now;
  icons.clear();
  for (const std::string& name : names) {
    const auto program = std::find_if(running.begin(), running.end(),
                                      [&name](const RunningProgram& p) { return SameProgramName(p.name, name); });
    std::shared_ptr<const UniqueBitmap> icon;
    if (program != running.end()) {
      const auto known = std::find_if(program_icons_.begin(), program_icons_.end(),
                                      [&program](const ListedIcon& i) { return i.path == program->path; });
      if (known != program_icons_.end()) {
        icon = known->bitmap;
      } else {
        // The list renders a copy; this handle goes at the end of the block.
        const UniqueIcon shell_icon = GetSmallShellIcon(program->path);
        icon = icon_renderer_.MenuBitmap(icon_renderer_.AddIcon(shell_icon.get()));
        icon_renderer_.Delete(0);
      }
      icons_now.push_back({program->path, icon});
    }
    icons.push_back(std::move(icon));
  }
  program_icons_ = std::move(icons_now);
}

}  // namespace fenwisp
