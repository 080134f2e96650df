// Word that a process has ended, without a timer: the system waits on the
// process on a thread of its pool and, when it ends, a message is posted to
// a window of ours. Owned: the wait goes when the object goes or is reset.
#pragma once

#include <windows.h>

#include "win/handles.h"

namespace fenwisp {

class ProcessEndWatch {
 public:
  ProcessEndWatch() = default;
  ~ProcessEndWatch();
  ProcessEndWatch(const ProcessEndWatch&) = delete;
  ProcessEndWatch& operator=(const ProcessEndWatch&) = delete;

  // When process `process` ends, `message` is posted to `window`, once;
  // instead of any process watched before. False when the process cannot
  // be watched (it has ended, or may not be opened): then none is.
  bool Watch(DWORD process, HWND window, UINT message);
  void Reset();
  bool Active() const { return wait_ != nullptr; }

 private:
  static void CALLBACK Ended(void* self, BOOLEAN timed_out);

  UniqueHandle process_;
  HANDLE wait_ = nullptr;  // a pool wait on process_, unregistered by Reset
  HWND window_ = nullptr;
  UINT message_ = 0;
};

}  // namespace fenwisp
