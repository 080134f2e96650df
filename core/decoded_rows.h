// Rows of 32-bit pixels as a picture decoder hands them over: placed in the
// upright picture by the file's orientation tag, and checked for
// transparency. No Windows here, so it builds natively and tests in
// milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fenwisp::rows {

// The orientation tag of photo files (EXIF/TIFF tag 274): how the stored
// picture must be turned to stand upright. 1 = as stored, 2 = mirrored left
// to right, 3 = turned half round, 4 = mirrored top to bottom, 5 = mirrored
// along the top-left to bottom-right diagonal, 6 = turned a quarter
// clockwise, 7 = mirrored along the other diagonal, 8 = turned a quarter
// anticlockwise. Any other value is taken as 1.
int NormalOrientation(int tag);

// Orientations 5 to 8 swap the picture's width and height.
bool SwapsSides(int orientation);

// Places stored rows top .. top + count - 1 of a stored picture `width` x
// `height` (rows of `width` pixels, top row first, at `rows`) where they
// belong in the upright picture: `upright` holds its rows top-down, each
// as wide as the upright picture (height when the sides swap, else width),
// with no padding. The bands may come in any order; once every stored row
// has been placed, every upright pixel has been written once.
void PlaceRows(int orientation, const std::uint32_t* rows, int width, int height, int top,
               int count, std::uint32_t* upright);

// Whether any of the pixels (B, G, R, A in memory: alpha in the top byte)
// is less than fully opaque.
bool AnyTransparent(const std::uint32_t* pixels, std::size_t count);

}  // namespace fenwisp::rows
