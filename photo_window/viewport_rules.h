// The window of a photo larger than what the monitors can show: it covers
// only the part of the photo that can be seen, within the virtual screen
// and a margin around it, while the photo keeps its own place and size.
// Rectangles in screen pixels, right and bottom exclusive. No Windows here.
#pragma once

#include <optional>
#include <vector>

#include "photo_window/placement_rules.h"

namespace fenwisp {

// The rectangle of `width` x `height` at `origin`, its far edges kept
// within an int.
ScreenRect RectAt(ScreenPoint origin, int width, int height);

// The smallest rectangle that holds every monitor; empty with none.
ScreenRect VirtualScreen(const std::vector<MonitorArea>& monitors);

// Where a photo's window may lie: the virtual screen and, around it, a
// margin of a quarter of its shorter side, so that a photo dragged a little
// way brings in what was already drawn. At most 2.25 times the virtual
// screen's pixels.
ScreenRect ViewBounds(const std::vector<MonitorArea>& monitors);

// The window for a photo at `photo`: none while the photo lies within the
// bounds (the window is then the photo itself), and with no monitors;
// otherwise the part of the photo within the bounds, or, for a photo wholly
// outside them, its column, row or corner pixel nearest them (a window
// must show something of the photo, wherever it was saved).
std::optional<ScreenRect> VisiblePart(const ScreenRect& photo, const std::vector<MonitorArea>& monitors);

}  // namespace fenwisp
