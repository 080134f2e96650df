// Where the photo goes when it is out of reach: rectangles in, a place out,
// no Windows. Rectangles are screen pixels, right and bottom exclusive, as
// Windows gives them.
#pragma once

#include <optional>
#include <vector>

namespace fenwisp {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }
};

// One monitor: its whole area, and the part of it that windows may use
// (without the taskbar).
struct MonitorArea {
  ScreenRect monitor;
  ScreenRect work;
};

// A photo showing a square of this side (or the whole photo, when it is
// smaller) can still be seen, dragged and right-clicked.
inline constexpr int kMinimumInView = 32;

// Whether at least a kMinimumInView square of the photo (the whole photo
// when it is smaller) lies on the work area of one monitor.
bool EnoughInView(const ScreenRect& photo, const std::vector<MonitorArea>& monitors);

// The monitor nearest the photo, as Windows picks it: the one it overlaps
// most, or, overlapping none, the one at the shortest distance (the first of
// equals). Needs at least one monitor.
const MonitorArea& NearestMonitor(const ScreenRect& photo, const std::vector<MonitorArea>& monitors);

// The photo's top-left corner after moving it the shortest way to lie whole
// on the area; a photo wider or taller than the area is aligned to its left
// or top edge.
ScreenPoint PlacedWhollyOn(const ScreenRect& photo, const ScreenRect& area);

// After the displays changed: where a photo that is no longer enough in
// view goes (whole, onto the nearest monitor's work area), or nothing when
// it stays where it is. No monitors, no move.
std::optional<ScreenPoint> RescuedPlace(const ScreenRect& photo, const std::vector<MonitorArea>& monitors);

// Where the photo goes when the user brings it back: whole, onto the work
// area of the monitor nearest it. No monitors, no move.
ScreenPoint BroughtBackPlace(const ScreenRect& photo, const std::vector<MonitorArea>& monitors);

// How far right of and below the photo it was added beside a new photo goes.
inline constexpr int kAddedPhotoOffset = 32;

// Where a new photo of `width` x `height` goes, added beside `beside`:
// kAddedPhotoOffset right of and below it, moved the shortest way whole
// onto the work area of the monitor nearest `beside` when it would not lie
// on it there (top-left aligned when larger). While another photo's window
// already has its top-left corner exactly there (`taken`), the new one goes
// kAddedPhotoOffset further, back to the work area's top-left corner plus
// kAddedPhotoOffset when it would leave the work area, so no photo is
// hidden exactly under a new one; after as many tries as there are photos,
// it takes the last place tried. No monitors, no move onto one.
ScreenPoint AddedPhotoPlace(const ScreenRect& beside, int width, int height,
                            const std::vector<MonitorArea>& monitors,
                            const std::vector<ScreenPoint>& taken = {});

// How a photo new to its window (chosen in the dialog, added, pasted,
// opened from outside) comes up: its scale and its window's top-left.
struct NewPhotoView {
  int percent = 100;
  ScreenPoint place;
  bool operator==(const NewPhotoView& other) const {
    return percent == other.percent && place == other.place;
  }
};

// A new photo of `width` x `height` whose window is at `at` and whose scale
// is `percent` (as far as the zoom limits allow) lands on the monitor
// nearest `lands_near`: the photo it replaces, or the one it was added
// beside. Fitting that monitor's work area whole at its scale, it stays as
// it is; otherwise it takes the largest ladder step below that fits it
// whole there (the smallest step when none does) and moves the shortest
// way whole onto that work area. No monitors, no change.
NewPhotoView FitNewPhoto(int width, int height, int percent, ScreenPoint at, const ScreenRect& lands_near,
                         const std::vector<MonitorArea>& monitors);

// Where a photo chosen in the list of photos opens its menu: at the centre
// of its window (left + width / 2, top + height / 2) when that point is on
// a monitor and the photo shows something there that takes clicks
// (`drawn_at_centre`: not 0 x 0, not see-through there, not letting the
// mouse through); otherwise at `pointer`, where the user is looking.
ScreenPoint PhotoMenuPlace(const ScreenRect& window, bool drawn_at_centre, const std::vector<MonitorArea>& monitors,
                           ScreenPoint pointer);

}  // namespace fenwisp
