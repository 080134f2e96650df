// Reading Windows bitmap (BMP) files into 32-bit pixels. No Windows here, so
// the reader builds natively, tests in milliseconds and can be fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fenwisp::bmp {

enum class Status {
  kOk,       // a picture was read
  kEmpty,    // the file is empty: an empty picture, not an error
  kInvalid,  // not a sound bitmap: "BM" missing, truncated, impossible, ...
};

// A decoded picture: rows top-down, each pixel 0x00RRGGBB (in memory B, G,
// R, 0), the layout of a 32-bit top-down DIB.
struct Image {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels;
};

// Decodes a whole BMP file held in memory. On kInvalid or kEmpty `out` is
// left empty (width and height 0, no pixels). Never reads outside
// [data, data + size) and never allocates before the sizes are checked.
Status Decode(const std::uint8_t* data, std::size_t size, Image& out);

}  // namespace fenwisp::bmp
