// Where a dragged photo goes: its window put flush against a nearby edge
// of its monitor's work area or of another photo. No Windows here.
#pragma once

#include <vector>

#include "photo_window/placement_rules.h"

namespace fenwisp {

// How near (in pixels at 96 DPI) an edge must come to be snapped.
inline constexpr int kSnapDistance96 = 10;

// kSnapDistance96 at `dpi`, rounded to the nearest pixel as MulDiv rounds.
int SnapDistance(int dpi);

// One dragged window at the place the pointer says.
struct SnapQuery {
  ScreenRect window;               // where the drag would put it
  ScreenRect work;                 // its monitor's work area
  std::vector<ScreenRect> others;  // the other shown photos' windows
  int dpi = 96;                    // its monitor's
  bool off = false;                // Alt held during the drag: no snapping
};

// The window's top-left corner once snapped. On each axis apart: an edge of
// the window (left or right; top or bottom) within SnapDistance of an edge
// of the work area, or of a parallel edge of another window that overlaps
// it along the other axis, is put on that edge; of all such edges of the
// axis the nearest wins (the first of equals), so one axis moves once at
// most. Nothing near, or `off`: the place stays as it is.
ScreenPoint SnappedPlace(const SnapQuery& query);

}  // namespace fenwisp
