#include "platform/com.h"

namespace fenwisp {

namespace {

// The ole32 entry points this module uses, found when COM is first
// needed rather than bound at load time.
struct Ole32 {
  HMODULE module = nullptr;
  decltype(&CoInitializeEx) initialize = nullptr;
  decltype(&CoUninitialize) uninitialize = nullptr;
  decltype(&CoCreateInstance) create_instance = nullptr;
  decltype(&PropVariantClear) clear_variant = nullptr;

  bool Load() {
    if (module) return true;
    // Kept loaded to the end: COM objects and the DLLs behind them may
    // outlive any one caller.
    const HMODULE loaded = LoadLibraryA("ole32.dll");
    if (!loaded) return false;
    initialize = reinterpret_cast<decltype(initialize)>(
        reinterpret_cast<void*>(GetProcAddress(loaded, "CoInitializeEx")));
    uninitialize = reinterpret_cast<decltype(uninitialize)>(
        reinterpret_cast<void*>(GetProcAddress(loaded, "CoUninitialize")));
    create_instance = reinterpret_cast<decltype(create_instance)>(
        reinterpret_cast<void*>(GetProcAddress(loaded, "CoCreateInstance")));
    clear_variant = reinterpret_cast<decltype(clear_variant)>(
        reinterpret_cast<void*>(GetProcAddress(loaded, "PropVariantClear")));
    if (!initialize || !uninitialize || !create_instance || !clear_variant) {
      FreeLibrary(loaded);
      return false;
    }
    module = loaded;
    return true;
  }
};

enum class ComState {
  kNotStarted,
  kOwned,     // this module entered the apartment and leaves it at exit
  kBorrowed,  // the thread was already in the multithreaded apartment
};

// One window thread, so plain statics: no other thread ever gets here.
Ole32 ole32;
ComState state = ComState::kNotStarted;

}  // namespace

bool EnsureCom() {
  if (state != ComState::kNotStarted) return true;
  if (!ole32.Load()) return false;
  const HRESULT result = ole32.initialize(nullptr, COINIT_APARTMENTTHREADED);
  if (result == S_OK || result == S_FALSE) {
    // S_FALSE: already initialised on this thread; the count is still ours
    // to give back.
    state = ComState::kOwned;
  } else if (result == RPC_E_CHANGED_MODE) {
    state = ComState::kBorrowed;
  } else {
    return false;
  }
  return true;
}

HRESULT CreateComInstance(REFCLSID clsid, REFIID iid, void** object) {
  *object = nullptr;
  if (state == ComState::kNotStarted) return E_UNEXPECTED;
  return ole32.create_instance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

void ClearPropVariant(PROPVARIANT* value) {
  if (state != ComState::kNotStarted) ole32.clear_variant(value);
}

void ReleaseCom() {
  if (state == ComState::kOwned) ole32.uninitialize();
  state = ComState::kNotStarted;
}

}  // namespace fenwisp
