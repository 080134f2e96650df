/*
 * Reduces a path to a fixed-length hash, so that equal paths yield equal names.
 */
#include "core/instance_name.h"

#include <cstdint>

namespace fenwisp {

std::string InstanceObjectName(std::string_view normalised_path, std::string_view purpose) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : normalised_path) {
    // Without the cast, a signed char of 0x80 or above would sign-extend into the hash's upper
    // bits.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string name = "Local\\Fenwisp-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  name += '-';
  name += purpose;
  return name;
}

}  // namespace fenwisp
