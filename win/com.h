// COM on the window thread: entered the first time something needs it (a
// shortcut to follow, the shell to open an item, a picture to decode) and
// left at exit, and the owner of one interface pointer.
//
// Start-up makes no COM object, so it neither loads ole32 nor enters an
// apartment. The shell's objects and ShellExecute expect a single-threaded
// apartment on the thread that calls them, and the program has one thread,
// the window thread: EnsureCom is called there, before each such use.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace fenwisp {

// Enters a single-threaded apartment on the calling thread the first time;
// later calls return at once. True when COM can be used on this thread: the
// apartment was entered here, or the thread was already in one (entered by
// someone else, even the multithreaded one; that is left alone at exit).
// False when the initialisation failed; a later call tries again. Throws
// Error when ole32 cannot be loaded.
bool EnsureCom();

// CoCreateInstance for an in-process server, through ole32 as loaded for
// EnsureCom. E_UNEXPECTED when COM has not been entered.
HRESULT CreateComInstance(REFCLSID clsid, REFIID iid, void** object);

// PropVariantClear through the same ole32: frees what a PROPVARIANT holds.
// Does nothing when COM has not been entered (nothing can have filled one).
void ClearPropVariant(PROPVARIANT* value);

// Leaves the apartment EnsureCom entered, if it entered one. Called once at
// exit on the window thread, after every COM object has been released.
void ReleaseCom();

// Owner of one COM interface pointer: releases it when done. Move-only.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ~ComPtr() { reset(); }

  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  void reset() {
    if (pointer_) std::exchange(pointer_, nullptr)->Release();
  }
  // For the out-parameter of CoCreateInstance / QueryInterface.
  void** put() {
    reset();
    return reinterpret_cast<void**>(&pointer_);
  }
  // For a typed out-parameter (IWICImagingFactory::CreateStream, say).
  T** out() {
    reset();
    return &pointer_;
  }

 private:
  T* pointer_ = nullptr;
};

}  // namespace fenwisp
