#include "win/com.h"

#include "win/system_library.h"

namespace fenwisp {

namespace {

enum class ComState {
  kNotEntered,
  kEntered,   // entered here: left again at exit
  kBorrowed,  // the thread was in the multithreaded apartment already
};

// Only the window thread gets here.
ComState state = ComState::kNotEntered;

}  // namespace

bool EnsureCom() {
  if (state != ComState::kNotEntered) return true;
  // No DDE for OLE 1 documents: nothing here serves them, and it spares the
  // hidden DDE window.
  const HRESULT result =
      ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (result == S_OK || result == S_FALSE) {
    // S_FALSE: the thread was in an apartment already; the call still
    // counts, and is given back at exit like the first.
    state = ComState::kEntered;
  } else if (result == RPC_E_CHANGED_MODE) {
    state = ComState::kBorrowed;
  } else {
    return false;
  }
  return true;
}

HRESULT CreateComInstance(REFCLSID clsid, REFIID iid, void** object) {
  *object = nullptr;
  if (state == ComState::kNotEntered) return E_UNEXPECTED;
  return ole32::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

void ClearPropVariant(PROPVARIANT* value) {
  if (state != ComState::kNotEntered) ole32::PropVariantClear(value);
}

void ReleaseCom() {
  if (state == ComState::kEntered) ole32::CoUninitialize();
  state = ComState::kNotEntered;
}

}  // namespace fenwisp
