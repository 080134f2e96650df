// Animated GIFs for the tests, put together byte by byte: a 256-colour
// global palette, frames at their offsets with their delays, disposals and
// transparent indices, and an optional NETSCAPE2.0 loop count. The LZW
// stream is plain 9-bit codes with a clear code often enough that the code
// size never grows: large, but any decoder reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fenwisp::test {

struct GifFramePlan {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 10;        // hundredths of a second
  int disposal = 0;      // 0 none, 1 leave, 2 background, 3 previous
  int transparent = -1;  // index, or -1
  std::vector<std::uint8_t> indices;  // width x height, rows top-down
};

// No NETSCAPE2.0 extension at all: the animation plays once.
constexpr int kNoLoops = -1;

// `palette` as 0xRRGGBB, at most 256 colours.
std::string MakeAnimatedGif(int width, int height, const std::vector<std::uint32_t>& palette,
                            const std::vector<GifFramePlan>& frames, int loop_count);

// A frame of one palette index all over.
GifFramePlan SolidFrame(int left, int top, int width, int height, std::uint8_t index, int delay = 10);

// A GIF image's data: the indices as LZW codes of `code_bits` bits, one
// code per index and a clear code before every `clear_every` of them (no
// compression, nothing to get wrong), in sub-blocks of at most 255 bytes
// ended by an empty one.
std::string GifImageData(const std::vector<int>& indices, int code_bits, std::size_t clear_every);

}  // namespace fenwisp::test
