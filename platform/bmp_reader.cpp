#include "platform/bmp_reader.h"

namespace fenwisp::bmp {

// Placeholder until the reader lands.
Status Decode(const std::uint8_t*, std::size_t size, Image& out) {
  out = Image{};
  return size == 0 ? Status::kEmpty : Status::kInvalid;
}

}  // namespace fenwisp::bmp
