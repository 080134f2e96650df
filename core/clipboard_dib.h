// A picture on the clipboard as a packed DIB (CF_DIB, CF_DIBV5): an
// information header, the bit masks and colour table, then the pixels, with
// no file header before them. It is outside input, so it is read with every
// size checked, by the BMP reader (core/bmp_reader.h), which gets the same
// bytes as a file. No Windows here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/bmp_reader.h"

namespace fenwisp::clip {

// What a packed DIB holds, from its headers.
struct DibLayout {
  std::size_t header_size = 0;
  // Where the pixels start, counted from the information header.
  std::size_t pixel_offset = 0;
  int bits_per_pixel = 0;
  // The alpha mask: a 32-bit picture's alpha bits, one run of ones, from a
  // header of version 3 or later (CF_DIBV5's) or a BI_ALPHABITFIELDS
  // header's fourth mask; 0 when the picture has no alpha channel.
  std::uint32_t alpha_mask = 0;
};

// Reads the headers of a packed DIB of `size` bytes: the header's size and
// kind (BITMAPINFOHEADER or a later version, as the clipboard holds them), the masks after a BITMAPINFOHEADER (three for BI_BITFIELDS, four for
// BI_ALPHABITFIELDS), the colour table (biClrUsed entries, or 2^bits for
// 8 bits or fewer), and the pixels after them. False when the headers
// cannot be those of a DIB or run past the data. Whether the pixels are
// all there is the BMP reader's check.
bool ReadDibLayout(const std::uint8_t* data, std::size_t size, DibLayout& out);

// The picture as DecodePackedDib hands it on.
struct DibPicture {
  int width = 0;
  int height = 0;
  // The picture keeps its alpha: it has an alpha mask and some pixel's
  // alpha is not zero (taken to 8 bits). A picture whose alpha bits are all zero (what most
  // programs leave in the fourth byte) is opaque.
  bool alpha = false;
};

// Receives rows top .. top + count - 1 of the picture, top row first,
// `width` pixels each, packed: 0xAARRGGBB (in memory B, G, R, A), the
// colours not premultiplied, alpha 255 in an opaque picture. Returning
// false stops the decoding.
using DibRows = std::function<bool(const std::uint32_t* rows, int top, int count)>;

// Decodes a packed DIB a band of at most `band_rows` rows at a time, top to
// bottom, and hands each band to `rows`. Every kind of DIB the BMP reader
// takes is taken (1, 4, 8, 16, 24 and 32 bits, bit fields, run-length
// coding, top-down or bottom-up); a bottom-up one is turned over in the
// copy, so the rows still come top to bottom. Returns kInvalid for data that is no
// DIB (or when `rows` stops), kTooLarge for a sound one past the reader's
// limits, kOutOfMemory when the copy the reader works on cannot be had:
// a run-length coded DIB is copied once behind a file header; any other
// only its headers and one band of its stored rows at a time, so beyond the
// data a decoding holds two bands. `picture` is filled before the first
// band.
bmp::Status DecodePackedDib(const std::uint8_t* data, std::size_t size, int band_rows, DibPicture& picture,
                            const DibRows& rows);

// The rows of an uncompressed 24-bit DIB as they are stored: a paste hands
// each to its PNG as it is and widens it into its own 32-bit picture, with
// no copy of a band between.
struct StoredRgbRows {
  const std::uint8_t* top_row = nullptr;  // the picture's top row
  std::ptrdiff_t step = 0;                // from a row to the one below it: negative bottom-up
  int width = 0;
  int height = 0;

  // Row y of the picture, top row 0: `width` pixels of blue, green, red.
  const std::uint8_t* Row(int y) const { return top_row + step * y; }
};

// True, with its rows, for a packed DIB of 24-bit pixels that
// DecodePackedDib reads (so its headers are sound, every pixel is there
// and it is within the reader's limits); false for any other, which
// DecodePackedDib then reads or refuses as it does.
bool FindStoredRgbRows(const std::uint8_t* data, std::size_t size, StoredRgbRows& out);

// A stored row of FindStoredRgbRows's as `width` pixels, in the form
// DecodePackedDib hands them on: 0xFFRRGGBB.
void WidenRgbRow(const std::uint8_t* row, std::uint32_t* out, int width);

}  // namespace fenwisp::clip
