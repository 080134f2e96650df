#include "foreground/full_screen_rules.h"

#include "core/ascii_case.h"

namespace fenwisp {

// The desktop (Progman, the WorkerW behind its icons, the desktop window's
// own class) and the taskbars of the first and the other monitors; class
// names compare as Windows compares them, without case.
bool IsShellClass(std::string_view name) {
  for (const std::string_view shell :
       {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "#32769"}) {
    if (EqualIgnoringAsciiCase(name, shell)) return true;
  }
  return false;
}

bool CoversAsFullScreen(const ForegroundFacts& window, const FullScreenBox& monitor) {
  if (!window.visible || window.shell || (window.captioned && window.maximised)) return false;
  if (monitor.left >= monitor.right || monitor.top >= monitor.bottom) return false;
  const FullScreenBox& r = window.rect;
  return r.left <= monitor.left && r.top <= monitor.top && r.right >= monitor.right && r.bottom >= monitor.bottom;
}

}  // namespace fenwisp
