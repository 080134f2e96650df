// COM for the window thread: started the first time something needs it and
// kept until the program ends, and the owner of one interface pointer.
//
// Nothing here runs at start-up: ole32 is loaded, and the thread's apartment
// entered, only when a feature first asks (EnsureCom). A start that needs no
// COM object never enters an apartment.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace fenwisp {

// Enters a single-threaded apartment on the calling thread, the window
// thread, the first time; later calls return at once. False when COM cannot
// be had here (ole32 missing, or the initialisation failed): the caller then
// has no COM object to make, and a later call tries again. A thread already
// in the multithreaded apartment (made so by someone else) can still make
// objects: that counts as started, and is not undone at exit.
bool EnsureCom();

// CoCreateInstance for an in-process server, through the ole32 that
// EnsureCom loaded. E_UNEXPECTED when COM has not been started.
HRESULT CreateComInstance(REFCLSID clsid, REFIID iid, void** object);

// PropVariantClear, through the same ole32: frees what a PROPVARIANT holds.
// Does nothing when COM has not been started (nothing can have filled one).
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
