// libFuzzer entry for the block of paths a later start hands to the running
// copy (core/handed_paths.h), which any program on the desktop can send:
// a block that is taken gives paths that are each well-formed, within the
// limits, and that make exactly the same block again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/handed_paths.h"
#include "core/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  const auto paths = fenwisp::ReadHandedPaths(block);
  if (!paths) return 0;
  if (paths->empty() || paths->size() > fenwisp::kMaxHandedPaths) std::abort();
  for (const std::string& path : *paths) {
    if (path.empty() || path.size() > fenwisp::kMaxHandedPathBytes ||
        path.find('\0') != std::string::npos ||
        fenwisp::Utf16ToUtf8(fenwisp::Utf8ToUtf16(path)) != path) {
      std::abort();
    }
  }
  if (fenwisp::HandedPathsBlock(*paths) != block) std::abort();
  return 0;
}
