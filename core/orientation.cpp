#include "core/orientation.h"

#include <algorithm>
#include <cstddef>

namespace fenwisp {

namespace {

struct Place {
  std::ptrdiff_t x, y;
};

// Where pixel (x, y) of a `width` x `height` picture lies once turned.
// The formula is affine, so it also gives the steps between neighbours.
Place TurnedPlace(Orientation o, std::ptrdiff_t width, std::ptrdiff_t height, std::ptrdiff_t x, std::ptrdiff_t y) {
  Place p{x, y};
  switch (o.quarter_turns & 3) {
    case 0: break;
    case 1: p = {height - 1 - y, x}; break;
    case 2: p = {width - 1 - x, height - 1 - y}; break;
    case 3: p = {y, width - 1 - x}; break;
  }
  if (o.mirrored) p.x = (o.SwapsSides() ? height : width) - 1 - p.x;
  return p;
}

}  // namespace

// A mirror image is the turn the other way seen in a mirror: turning a
// mirrored picture to the right is mirroring one turned to the left. Top to
// bottom is left to right and a half turn.
Orientation Turned(Orientation now, TurnCommand command) {
  const int right = now.mirrored ? 3 : 1;
  switch (command) {
    case TurnCommand::kRight: now.quarter_turns += right; break;
    case TurnCommand::kLeft: now.quarter_turns += 4 - right; break;
    case TurnCommand::kMirrorLeftRight: now.mirrored = !now.mirrored; break;
    case TurnCommand::kMirrorTopBottom:
      now.mirrored = !now.mirrored;
      now.quarter_turns += 2;
      break;
  }
  now.quarter_turns &= 3;
  return now;
}

PixelRect TurnedPart(Orientation o, int width, int height, const PixelRect& part) {
  if (part.Empty()) return {};
  const Place a = TurnedPlace(o, width, height, part.left, part.top);
  const Place b = TurnedPlace(o, width, height, part.right - 1, part.bottom - 1);
  return {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
          static_cast<int>(std::max(a.x, b.x)) + 1, static_cast<int>(std::max(a.y, b.y)) + 1};
}

// Every orientation is a start and two steps through the turned picture:
// one walk per row whatever the orientation, a copy of whole rows when it
// is upright.
void TurnPixels(Orientation o, const std::uint32_t* rows, int width, int height, const PixelRect& part,
                std::uint32_t* turned) {
  if (part.Empty()) return;
  const std::ptrdiff_t w = width, h = height;
  const std::ptrdiff_t turned_width = o.SwapsSides() ? h : w;
  const auto index = [&](Place p) { return p.x + p.y * turned_width; };
  const std::ptrdiff_t origin = index(TurnedPlace(o, w, h, 0, 0));
  const std::ptrdiff_t step_x = index(TurnedPlace(o, w, h, 1, 0)) - origin;
  const std::ptrdiff_t step_y = index(TurnedPlace(o, w, h, 0, 1)) - origin;
  const std::ptrdiff_t count = part.right - part.left;
  for (std::ptrdiff_t y = part.top; y < part.bottom; ++y) {
    const std::uint32_t* from = rows + (y - part.top) * w + part.left;
    std::uint32_t* to = turned + origin + part.left * step_x + y * step_y;
    if (step_x == 1) {
      std::copy(from, from + count, to);
      continue;
    }
    for (std::ptrdiff_t x = 0; x < count; ++x, to += step_x) *to = from[x];
  }
}

}  // namespace fenwisp
