#include "core/gif_blocks.h"

#include <cstring>

namespace fenwisp::gif {

namespace {

// The end of a run of data sub-blocks starting at `at` (just past its zero
// terminator), or 0 when the file ends first.
std::size_t SkipSubBlocks(const std::uint8_t* data, std::size_t size, std::size_t at) {
  while (at < size) {
    const std::size_t length = data[at];
    ++at;
    if (length == 0) return at;
    at += length;
  }
  return 0;
}

std::size_t ColourTableBytes(std::uint8_t flags) {
  return (flags & 0x80) ? 3u << ((flags & 0x07) + 1) : 0;
}

}  // namespace

WholeFrames FindWholeFrames(const std::uint8_t* data, std::size_t size) {
  WholeFrames whole;
  whole.cut = true;
  if (size < 13 || std::memcmp(data, "GIF", 3) != 0) return whole;
  std::size_t at = 13 + ColourTableBytes(data[10]);
  while (at < size) {
    const std::uint8_t introducer = data[at];
    if (introducer == 0x3B) {
      whole.cut = false;
      return whole;
    }
    std::size_t end = 0;
    if (introducer == 0x21 && at + 2 <= size) {
      end = SkipSubBlocks(data, size, at + 2);
      // A graphic control extension: 0xF9, its block of 4, then the packed
      // field whose lowest bit says a transparent colour index follows.
      if (end != 0 && data[at + 1] == 0xF9 && at + 4 <= size && data[at + 2] >= 1 && (data[at + 3] & 0x01)) {
        whole.transparent_colour = true;
      }
    } else if (introducer == 0x2C && at + 10 <= size) {
      const std::size_t code_size_at = at + 10 + ColourTableBytes(data[at + 9]);
      if (code_size_at < size) end = SkipSubBlocks(data, size, code_size_at + 1);
      if (end != 0) {
        whole.length = end;
        ++whole.frames;
      }
    }
    if (end == 0) return whole;  // cut off, or a byte no block begins with
    at = end;
  }
  return whole;
}

}  // namespace fenwisp::gif
