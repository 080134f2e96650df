// Resampling a 32-bit picture to another size. Pixels are B, G, R, A bytes
// (one std::uint32_t each, 0xAARRGGBB) with the colours premultiplied by
// alpha, as a layered window shows them. No Windows here.
//
// - Shrinking (neither side grows): every output pixel is the area-weighted
//   average of the source pixels it covers (a box filter), so nothing
//   aliases and, the colours being premultiplied, a soft edge gets no dark
//   or coloured fringe.
// - Enlarging by a whole factor on both sides: every source pixel becomes
//   an exact block.
// - Any other size: bilinear, clamped at the edges.
//
// The source is read a band of rows at a time, top to bottom, through a
// callback, so a caller can convert (or fetch from a device) one band at a
// time instead of holding a second copy of the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/band.h"

namespace fenwisp::resample {

// Returns `count` rows of the source from row `top` on, packed (`width`
// pixels each, no padding). The pointer must stay valid until the next
// call. Rows are asked for in order, each at most once per band.
using ReadRows = std::function<const std::uint32_t*(int top, int count)>;

// Rows are asked for kBandRows at a time (fewer at the bottom).
using ::fenwisp::kBandRows;

// Writes the `dst_width` x `dst_height` picture to `dst`, whose rows are
// `dst_stride` pixels apart, from the `src_width` x `src_height` one.
// Every size is at least 1.
void Resize(int src_width, int src_height, const ReadRows& read, std::uint32_t* dst,
            int dst_width, int dst_height, std::ptrdiff_t dst_stride);

// A rectangle of the output picture, right and bottom exclusive.
struct Part {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Writes only `part` of the `dst_width` x `dst_height` picture (which lies
// within it and is not empty) to `dst`, the part's top-left pixel, rows
// `dst_stride` pixels apart: the same pixels Resize writes there, at a cost
// that follows the part, not the whole picture. Only the source rows the
// part needs are asked for, in order.
void ResizePart(int src_width, int src_height, const ReadRows& read, std::uint32_t* dst,
                int dst_width, int dst_height, const Part& part, std::ptrdiff_t dst_stride);

// The source columns ResizePart reads for `part`, right exclusive: a caller
// that converts the source as it hands it over need convert only these (a
// part of a photo far wider than the screen reads a small share of each
// row).
struct Columns {
  int left = 0;
  int right = 0;
};
Columns SourceColumns(int src_width, int src_height, int dst_width, int dst_height, const Part& part);

// Copies `count` pixels of an opaque picture, setting every alpha to
// opaque; with `keyed`, pixels whose colour (the low 24 bits) is `key`
// become transparent (0) instead: the colour key turned into alpha before
// resampling, so the key colour never bleeds into the edges.
void OpaqueRow(const std::uint32_t* in, std::uint32_t* out, int count, bool keyed,
               std::uint32_t key);

// Whether this build resamples with SSE2 (the vector path); the plain path
// gives the same pixels.
bool VectorPath();

}  // namespace fenwisp::resample
