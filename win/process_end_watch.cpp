#include "win/process_end_watch.h"

namespace fenwisp {

ProcessEndWatch::~ProcessEndWatch() { Reset(); }

bool ProcessEndWatch::Watch(DWORD process, HWND window, UINT message) {
  Reset();
  process_.reset(OpenProcess(SYNCHRONIZE, FALSE, process));
  if (!process_) return false;
  window_ = window;
  message_ = message;
  if (!RegisterWaitForSingleObject(&wait_, process_.get(), &ProcessEndWatch::Ended, this, INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    wait_ = nullptr;
    process_.reset();
    return false;
  }
  return true;
}

// Waits for a call already running to finish, so none comes after.
void ProcessEndWatch::Reset() {
  if (wait_) UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
  wait_ = nullptr;
  process_.reset();
}

// On a thread of the system's pool: only the post, which any thread may do.
void CALLBACK ProcessEndWatch::Ended(void* self, BOOLEAN) {
  const auto* watch = static_cast<const ProcessEndWatch*>(self);
  PostMessageW(watch->window_, watch->message_, 0, 0);
}

}  // namespace fenwisp
