// Move-only owners of Win32 handles, one line per kind. Borrowed handles stay
// plain HWND/HBITMAP/...; only these types free what they hold.
#pragma once

#include <windows.h>

#include <utility>

namespace fenwisp {

template <class H, auto Free>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H handle) : handle_(handle) {}
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : handle_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Unique() { reset(); }

  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != H{}; }
  H release() { return std::exchange(handle_, H{}); }
  void reset(H handle = H{}) {
    if (handle_ != H{}) Free(handle_);
    handle_ = handle;
  }

 private:
  H handle_{};
};

namespace detail {
inline void CloseFile(HANDLE h) {
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}
inline void DeleteGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void DestroyMenuHandle(HMENU h) { DestroyMenu(h); }
inline void DestroyIconHandle(HICON h) { DestroyIcon(h); }
inline void DeleteMemoryDc(HDC h) { DeleteDC(h); }
inline void CloseKey(HKEY h) { RegCloseKey(h); }
}  // namespace detail

using UniqueBitmap = Unique<HBITMAP, &detail::DeleteGdiObject>;
using UniqueFont = Unique<HFONT, &detail::DeleteGdiObject>;
using UniqueMenu = Unique<HMENU, &detail::DestroyMenuHandle>;
using UniqueIcon = Unique<HICON, &detail::DestroyIconHandle>;
using UniqueMemoryDc = Unique<HDC, &detail::DeleteMemoryDc>;
using UniqueKey = Unique<HKEY, &detail::CloseKey>;

// CreateFile returns INVALID_HANDLE_VALUE, not 0, when it fails.
class UniqueFile {
 public:
  explicit UniqueFile(HANDLE h) : handle_(h) {}
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  ~UniqueFile() { detail::CloseFile(handle_); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Selects an object into a DC for a scope and puts the old one back.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() { SelectObject(dc_, old_); }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &ps_); }
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// The screen's DC, for a scope.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace fenwisp
