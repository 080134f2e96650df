// A hook on the system's accessibility events (SetWinEventHook), out of
// context: the events come to the thread that set it, through its message
// loop, as they happen, and nothing runs while nothing happens. The hook is
// owned: it is removed when the object goes or is reset.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>

#include "win/handles.h"

namespace fenwisp {

namespace detail {
inline void UnhookEvent(HWINEVENTHOOK hook) { UnhookWinEvent(hook); }
}  // namespace detail

using UniqueWinEventHook = Unique<HWINEVENTHOOK, &detail::UnhookEvent>;

class WinEventHook {
 public:
  // The event, the window it is about and the part of it (OBJID_WINDOW
  // for the window itself, CHILDID_SELF).
  using Handler = std::function<void(DWORD event, HWND window, LONG object, LONG child)>;

  WinEventHook() = default;
  ~WinEventHook();
  WinEventHook(const WinEventHook&) = delete;
  WinEventHook& operator=(const WinEventHook&) = delete;

  // Events `first` to `last` of thread `thread` of process `process` (0
  // and 0: of every thread) go to `handler` from now on, instead of those
  // set before. False when the system sets no hook: then there is none.
  bool Set(DWORD first, DWORD last, DWORD process, DWORD thread, Handler handler);
  void Reset();
  bool Active() const { return static_cast<bool>(hook_); }

  // Hooks of this process alive now.
  static std::size_t LiveCount();

 private:
  static void CALLBACK Receive(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                               DWORD thread, DWORD time);

  UniqueWinEventHook hook_;
  Handler handler_;
};

}  // namespace fenwisp
