#include "win/system_library.h"

#include <string>

#include "core/error.h"

namespace fenwisp {

// From the system folder only: a DLL of the same name in the program's own
// folder (a downloads folder, say) is never picked up. If two threads race
// here, both loads give the same module and the extra reference is harmless.
HMODULE SystemLibrary::LoadModule() noexcept {
  HMODULE module = module_.load(std::memory_order_acquire);
  if (module) return module;
  module = LoadLibraryExA(file_name_, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module) module_.store(module, std::memory_order_release);
  return module;
}

HMODULE SystemLibrary::Module() {
  const HMODULE module = LoadModule();
  if (!module) throw Error(std::string("システムの ") + file_name_ + " を読み込めません");
  return module;
}

FARPROC SystemLibrary::Address(const char* function) {
  const FARPROC address = GetProcAddress(Module(), function);
  if (!address) throw Error(std::string(file_name_) + " に " + function + " が見つかりません");
  return address;
}

FARPROC SystemLibrary::FindAddress(const char* function) noexcept {
  const HMODULE module = LoadModule();
  return module ? GetProcAddress(module, function) : nullptr;
}

}  // namespace fenwisp
