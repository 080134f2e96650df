// System DLLs that the program loads at first use instead of at start-up.
//
// A program's imported DLLs are all loaded before its first line runs, and a
// start that never opens the open dialog, follows a shortcut or reads a
// version resource should not pay for comdlg32, ole32 and version. Their
// functions are called through SystemFunction objects declared at the end of
// this file, by the same name and with the same type as the import:
//
//   comdlg32::GetOpenFileNameW(&ofn);
//
// The first call loads the DLL from the system folder and looks the function
// up; later calls go straight through the pointer. When either fails the call
// throws an Error whose message names the DLL or the function, which the
// message loop shows in the error box like any other failure. A function the
// program can do without (one of a newer Windows) is looked up with Find,
// which gives null instead:
//
//   if (auto* get_dpi = user32::GetDpiForWindow.Find()) dpi = get_dpi(window);
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <dwmapi.h>
#include <objbase.h>
#include <winver.h>

#include <atomic>

namespace fenwisp {

// One system DLL, loaded the first time one of its functions is needed and
// kept to the end of the process.
class SystemLibrary {
 public:
  constexpr explicit SystemLibrary(const char* file_name) : file_name_(file_name) {}
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  const char* FileName() const { return file_name_; }
  // Whether the DLL has been loaded (by a call of one of its functions).
  bool Loaded() const { return module_.load(std::memory_order_acquire) != nullptr; }
  // The exported function's address; loads the DLL first if need be. Throws
  // Error when the DLL cannot be loaded or does not export the function.
  FARPROC Address(const char* function);
  // The same, or null when the DLL or the function is missing.
  FARPROC FindAddress(const char* function) noexcept;

 private:
  HMODULE Module();
  HMODULE LoadModule() noexcept;

  const char* file_name_;
  std::atomic<HMODULE> module_{nullptr};
};

// A function of a SystemLibrary, called as the imported function would be.
// F is the function's own type, decltype(::Name), calling convention
// included: an argument converts exactly as in a direct call, and a function
// of another convention does not compile.
template <class F>
class SystemFunction;

template <class R, class... A>
class SystemFunction<R WINAPI(A...)> {
 public:
  using Pointer = R(WINAPI*)(A...);

  constexpr SystemFunction(SystemLibrary& library, const char* name)
      : library_(library), name_(name) {}
  SystemFunction(const SystemFunction&) = delete;
  SystemFunction& operator=(const SystemFunction&) = delete;

  R operator()(A... args) { return Get()(args...); }

  // Looked up once; racing first calls on two threads find the same address.
  Pointer Get() {
    Pointer pointer = pointer_.load(std::memory_order_acquire);
    if (!pointer) {
      pointer = reinterpret_cast<Pointer>(reinterpret_cast<void*>(library_.Address(name_)));
      pointer_.store(pointer, std::memory_order_release);
    }
    return pointer;
  }

  // The function, or null when the DLL or the function is missing; looked
  // up once either way.
  Pointer Find() noexcept {
    if (!looked_up_.load(std::memory_order_acquire)) {
      pointer_.store(reinterpret_cast<Pointer>(reinterpret_cast<void*>(library_.FindAddress(name_))),
                     std::memory_order_release);
      looked_up_.store(true, std::memory_order_release);
    }
    return pointer_.load(std::memory_order_acquire);
  }

 private:
  SystemLibrary& library_;
  const char* name_;
  std::atomic<Pointer> pointer_{nullptr};
  std::atomic<bool> looked_up_{false};
};

// The DLLs and functions used after start-up, if at all. Constant-initialised:
// usable from any constructor, at any time.
namespace comdlg32 {
inline SystemLibrary Library{"comdlg32.dll"};
inline SystemFunction<decltype(::GetOpenFileNameW)> GetOpenFileNameW{Library, "GetOpenFileNameW"};
}  // namespace comdlg32

namespace ole32 {
inline SystemLibrary Library{"ole32.dll"};
inline SystemFunction<decltype(::CoInitializeEx)> CoInitializeEx{Library, "CoInitializeEx"};
inline SystemFunction<decltype(::CoUninitialize)> CoUninitialize{Library, "CoUninitialize"};
inline SystemFunction<decltype(::CoCreateInstance)> CoCreateInstance{Library, "CoCreateInstance"};
inline SystemFunction<decltype(::PropVariantClear)> PropVariantClear{Library, "PropVariantClear"};
inline SystemFunction<decltype(::CreateStreamOnHGlobal)> CreateStreamOnHGlobal{Library, "CreateStreamOnHGlobal"};
inline SystemFunction<decltype(::GetHGlobalFromStream)> GetHGlobalFromStream{Library, "GetHGlobalFromStream"};
}  // namespace ole32

namespace version {
inline SystemLibrary Library{"version.dll"};
inline SystemFunction<decltype(::GetFileVersionInfoSizeW)> GetFileVersionInfoSizeW{
    Library, "GetFileVersionInfoSizeW"};
inline SystemFunction<decltype(::GetFileVersionInfoW)> GetFileVersionInfoW{
    Library, "GetFileVersionInfoW"};
inline SystemFunction<decltype(::VerQueryValueW)> VerQueryValueW{Library, "VerQueryValueW"};
}  // namespace version

// The desktop window manager's view of a window (its visible frame, whether
// it is cloaked), which a capture's click on a window and the list of
// programs behind windows go by where it is there; Windows Vista and later,
// looked up with Find, as a system may lack it.
namespace dwmapi {
inline SystemLibrary Library{"dwmapi.dll"};
inline SystemFunction<decltype(::DwmGetWindowAttribute)> DwmGetWindowAttribute{Library, "DwmGetWindowAttribute"};

// A window the system keeps off the screen though it says it is visible
// (a suspended store app's, one on another virtual desktop); never where
// the system has no window manager to ask.
inline bool Cloaked(HWND window) {
  auto* get = DwmGetWindowAttribute.Find();
  DWORD cloaked = 0;
  return get && SUCCEEDED(get(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0;
}
}  // namespace dwmapi

// Functions of Windows 10 1607 and later: the program still runs without
// them, so they are only ever looked up with Find.
namespace user32 {
inline SystemLibrary Library{"user32.dll"};
inline SystemFunction<decltype(::GetDpiForWindow)> GetDpiForWindow{Library, "GetDpiForWindow"};
inline SystemFunction<decltype(::AdjustWindowRectExForDpi)> AdjustWindowRectExForDpi{
    Library, "AdjustWindowRectExForDpi"};
}  // namespace user32

}  // namespace fenwisp
