#include "win/win_event_hook.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fenwisp {

namespace {

// The hook procedure gets the hook's handle and no pointer of ours: each
// live hook with its owner. Hooks are set, reset and called on the thread
// that set them (out of context, the calls come through its message loop).
std::vector<std::pair<HWINEVENTHOOK, WinEventHook*>>& Owners() {
  static std::vector<std::pair<HWINEVENTHOOK, WinEventHook*>> owners;
  return owners;
}

void Forget(HWINEVENTHOOK hook) {
  auto& owners = Owners();
  owners.erase(std::remove_if(owners.begin(), owners.end(), [hook](const auto& o) { return o.first == hook; }),
               owners.end());
}

}  // namespace

WinEventHook::~WinEventHook() { Reset(); }

bool WinEventHook::Set(DWORD first, DWORD last, DWORD process, DWORD thread, Handler handler) {
  Reset();
  UniqueWinEventHook hook(
      SetWinEventHook(first, last, nullptr, &WinEventHook::Receive, process, thread, WINEVENT_OUTOFCONTEXT));
  if (!hook) return false;
  handler_ = std::move(handler);
  Owners().emplace_back(hook.get(), this);
  hook_ = std::move(hook);
  return true;
}

void WinEventHook::Reset() {
  if (!hook_) return;
  Forget(hook_.get());
  hook_.reset();
  handler_ = nullptr;
}

std::size_t WinEventHook::LiveCount() { return Owners().size(); }

// An event already queued when its hook went finds no owner and is dropped.
void CALLBACK WinEventHook::Receive(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                    DWORD, DWORD) {
  for (const auto& [live, owner] : Owners()) {
    if (live == hook) {
      // A copy: the handler may reset or set this very hook.
      const Handler handler = owner->handler_;
      if (handler) handler(event, window, object, child);
      return;
    }
  }
}

}  // namespace fenwisp
