// Reading Windows bitmap (BMP) files into 32-bit pixels. No Windows here, so
// the reader builds natively, tests in milliseconds and can be fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace fenwisp::bmp {

enum class Status {
  kOk,           // a picture was read
  kEmpty,        // the file is empty: an empty picture, not an error
  kInvalid,      // not a sound bitmap: "BM" missing, truncated, impossible, ...
  kTooLarge,     // a sound bitmap, larger than kMaxSide or kMaxPixels allow
  kOutOfMemory,  // memory for the decoded pixels could not be had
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

// Largest picture the reader accepts (larger sound files give kTooLarge,
// once everything else about them has been checked). A side may be at most kMaxSide pixels
// and the decoded picture at most kMaxPixels pixels (512 MiB of 32-bit
// pixels): a 32-bit process has 2 GiB of address space and must hold the
// decoded picture and its device bitmap at the same time, so anything larger
// could not be shown anyway. That is still more than 130 megapixels.
inline constexpr int kMaxSide = 65535;
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 27;

// What a file's headers say, for a caller that wants the size before it
// decodes. Filled only when ReadInfo returns kOk.
struct Info {
  int width = 0;
  int height = 0;           // always positive; see top_down
  int bits_per_pixel = 0;   // 1, 4, 8, 16, 24 or 32
  bool top_down = false;    // rows stored top row first (negative height)
  bool run_length = false;  // RLE8 or RLE4 compressed
};

// Checks the headers, the colour table and that the pixel data can fit in the
// file, exactly as Decode does, without decoding pixels: kOk here means
// Decode can still fail only on the pixel data itself (a colour index out of
// range, a broken RLE stream).
Status ReadInfo(const std::uint8_t* data, std::size_t size, Info& out);

// Receives decoded rows: output rows top .. top + count - 1 (0 is the
// picture's top row), `width` pixels of 4 bytes each (B, G, R and a fourth
// byte that means nothing: rows may be the file's own bytes), at `rows`,
// which need not be 4-byte aligned. When `bottom_up` the memory starts with
// the band's bottom row (the order of a bottom-up DIB), else with its top
// row. Returning false stops the decoding.
using BandSink = std::function<bool(const void* rows, int top, int count, bool bottom_up)>;

// Decodes a whole BMP file held in memory a band of at most `band_rows`
// rows at a time, in the order the file stores them, so a caller can pass
// each band on (to a device bitmap, say) without a picture-sized buffer.
// Run-length coded files are decoded whole and handed on as one band, top
// row first; bottom-up 32-bit files whose rows need no decoding are handed
// on whole, as the file's own bytes. Same checks and results as Decode; kInvalid also when the sink
// stops.
Status DecodeBands(const std::uint8_t* data, std::size_t size, int band_rows, const BandSink& sink);

}  // namespace fenwisp::bmp
