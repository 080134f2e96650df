// Move-only owners of Win32 handles, one line per kind. Borrowed handles stay
// plain HWND/HBITMAP/...; the program's own GDI objects, DCs, files, menus,
// icons and global memory are freed by these types. Windows are owned by
// OwnedWindow (win/owned_window.h), which their window procedure keeps
// up to date, and the shell's blocks that a call hands back are freed
// where they are taken (a drop by FinishDrop, the command line's array by
// LocalFree).
#pragma once

#include <windows.h>

#include <type_traits>
#include <utility>

namespace fenwisp {

// `Invalid` is the value that holds nothing: null for most handles,
// INVALID_HANDLE_VALUE for what CreateFile returns.
template <class H, auto Free, auto Invalid = H{}>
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
  explicit operator bool() const { return handle_ != Empty(); }
  H release() { return std::exchange(handle_, Empty()); }
  void reset(H handle = Empty()) {
    if (handle_ != Empty()) Free(handle_);
    handle_ = handle;
  }

 private:
  // A function, not a constant: INVALID_HANDLE_VALUE is a cast that cannot
  // be a template argument, so it comes as a function that returns it.
  static H Empty() {
    if constexpr (std::is_invocable_v<decltype(Invalid)>) {
      return Invalid();
    } else {
      return Invalid;
    }
  }

  H handle_ = Empty();
};

namespace detail {
inline HANDLE InvalidFile() { return INVALID_HANDLE_VALUE; }
inline void DeleteGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void DestroyMenuHandle(HMENU h) { DestroyMenu(h); }
inline void DestroyIconHandle(HICON h) { DestroyIcon(h); }
inline void DeleteMemoryDc(HDC h) { DeleteDC(h); }
inline void UnmapView(void* view) { UnmapViewOfFile(view); }
inline void FreeGlobal(HGLOBAL memory) { GlobalFree(memory); }
}  // namespace detail

using UniqueBitmap = Unique<HBITMAP, &detail::DeleteGdiObject>;
using UniqueFont = Unique<HFONT, &detail::DeleteGdiObject>;
using UniqueBrush = Unique<HBRUSH, &detail::DeleteGdiObject>;
using UniqueRegion = Unique<HRGN, &detail::DeleteGdiObject>;
using UniqueMenu = Unique<HMENU, &detail::DestroyMenuHandle>;
using UniqueIcon = Unique<HICON, &detail::DestroyIconHandle>;
using UniqueMemoryDc = Unique<HDC, &detail::DeleteMemoryDc>;
using UniqueKey = Unique<HKEY, &RegCloseKey>;

// A kernel object: a file mapping, a process, an event (null when none).
using UniqueHandle = Unique<HANDLE, &CloseHandle>;
// CreateFile returns INVALID_HANDLE_VALUE, not null, when it fails.
using UniqueFile = Unique<HANDLE, &CloseHandle, &detail::InvalidFile>;
// A mapped view of a file or of a file mapping.
using UniqueView = Unique<void*, &detail::UnmapView>;
// Global memory, as the clipboard takes it: freed unless released to the
// clipboard, which owns what it was given.
using UniqueGlobal = Unique<HGLOBAL, &detail::FreeGlobal>;
// A mutex this thread holds: released, not closed, at the end (the mutex's
// own handle is a UniqueHandle, which must outlive this).
using HeldMutex = Unique<HANDLE, &ReleaseMutex>;

// Selects an object into a DC for a scope and puts the old one back.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() {
    if (old_) SelectObject(dc_, old_);
  }
  // Whether the object went in: a bitmap that another DC holds, or one
  // that is no bitmap at all, does not.
  bool Selected() const { return old_ != nullptr; }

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

// A window's DC, or the screen's for no window, for a scope (GetDC and
// ReleaseDC); null when the system gives none.
class WindowDc {
 public:
  explicit WindowDc(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace fenwisp
