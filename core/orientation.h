// How a photo is turned on screen: a number of quarter turns clockwise and
// then, or not, a mirror image left to right. Those two say each of the
// eight ways a rectangle can lie in exactly one form, so a turn or a mirror
// from any of them gives one of them again. The picture's own pixels are
// turned into a new buffer; the photo file is never touched. No Windows
// here.
#pragma once

#include <cstdint>

namespace fenwisp {

struct Orientation {
  int quarter_turns = 0;  // clockwise, 0 to 3
  bool mirrored = false;  // left to right, after the turns
  bool Upright() const { return quarter_turns == 0 && !mirrored; }
  // A quarter or three-quarter turn: the picture's width becomes its height.
  bool SwapsSides() const { return quarter_turns % 2 != 0; }
  bool operator==(const Orientation& other) const {
    return quarter_turns == other.quarter_turns && mirrored == other.mirrored;
  }
  bool operator!=(const Orientation& other) const { return !(*this == other); }
};

// The commands of the photo's 回転と反転 submenu.
enum class TurnCommand {
  kRight,            // a quarter turn clockwise
  kLeft,             // a quarter turn anticlockwise
  kMirrorLeftRight,  // left and right change places
  kMirrorTopBottom,  // top and bottom change places
};

// The orientation of a photo shown in `now` once `command` has acted on
// what is on screen.
Orientation Turned(Orientation now, TurnCommand command);

// A part of a picture: columns left to right - 1, rows top to bottom - 1.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  bool operator==(const PixelRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The part of the turned picture that `part` of a `width` x `height`
// picture becomes.
PixelRect TurnedPart(Orientation orientation, int width, int height, const PixelRect& part);

// Copies `part` of a `width` x `height` picture to its place in `turned`,
// the picture in `orientation` (rows top-down with no padding, `height`
// pixels wide when the sides swap). `rows` holds the picture's rows from
// part.top to part.bottom - 1, each `width` pixels with no padding: a
// picture may be turned a band of rows at a time. Pixels are moved as they
// are, alpha and all.
void TurnPixels(Orientation orientation, const std::uint32_t* rows, int width, int height,
                const PixelRect& part, std::uint32_t* turned);

}  // namespace fenwisp
