#include "photo_window/snap_rules.h"

#include <cstdlib>
#include <optional>

namespace fenwisp {

int SnapDistance(int dpi) {
  // MulDiv(10, dpi, 96): halves round away from zero.
  return (kSnapDistance96 * dpi * 2 + 96) / (96 * 2);
}

namespace {

// One axis: the moving window's two edges [low, high), the edges it may
// snap to, and the shift that puts the nearest within `reach` on it.
struct Axis {
  int low;
  int high;
  int reach;
  std::optional<int> shift;

  void Consider(int mine, int edge) {
    const int d = edge - mine;
    if (std::abs(d) <= reach && (!shift || std::abs(d) < std::abs(*shift))) shift = d;
  }
  // Another window's edge: either of the moving window's edges may meet it.
  void Against(int edge) {
    Consider(low, edge);
    Consider(high, edge);
  }
};

bool Overlap(int low_a, int high_a, int low_b, int high_b) { return low_a < high_b && low_b < high_a; }

}  // namespace

ScreenPoint SnappedPlace(const SnapQuery& q) {
  const ScreenRect& w = q.window;
  ScreenPoint place{w.left, w.top};
  if (q.off) return place;
  const int reach = SnapDistance(q.dpi);
  Axis x{w.left, w.right, reach, std::nullopt};
  Axis y{w.top, w.bottom, reach, std::nullopt};
  // The work area is met from inside: left edge to left edge, and so on.
  x.Consider(w.left, q.work.left);
  x.Consider(w.right, q.work.right);
  y.Consider(w.top, q.work.top);
  y.Consider(w.bottom, q.work.bottom);
  for (const ScreenRect& o : q.others) {
    if (Overlap(w.top, w.bottom, o.top, o.bottom)) {
      x.Against(o.left);
      x.Against(o.right);
    }
    if (Overlap(w.left, w.right, o.left, o.right)) {
      y.Against(o.top);
      y.Against(o.bottom);
    }
  }
  if (x.shift) place.x += *x.shift;
  if (y.shift) place.y += *y.shift;
  return place;
}

}  // namespace fenwisp
