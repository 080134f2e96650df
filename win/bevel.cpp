#include "win/bevel.h"

namespace fenwisp {

namespace {
// The etched line is two one-pixel lines, shadow over highlight. The
// control draws the edge at both its top and bottom, so a window of exactly
// this height shows one clean line.
constexpr int kLineHeight = 2;
}  // namespace

// Only the top edge is drawn: the window covers the bounds' width and the
// line, not the whole box.
SIZE Bevel::SizeAt(int dpi) const { return {ScaleToDpi(bounds.width, dpi), kLineHeight}; }

}  // namespace fenwisp
