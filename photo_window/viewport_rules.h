// The window of a photo larger than what the monitors can show: it covers
// only the part of the photo that can be seen, within the virtual screen,
// while the photo keeps its own place and size. Rectangles in screen
// pixels, right and bottom exclusive. No Windows here.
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

// The window for a photo at `photo`: none while the window can simply be
// the photo, as it lies within the virtual screen or is no larger than it
// (a photo that fits the screen stays whole wherever it is dragged), and
// with no monitors. Otherwise the part of the photo within the virtual
// screen, which holds no more pixels than the screen; for a photo wholly
// outside it, its column, row or corner pixel nearest it (a window must
// show something of the photo, wherever it was saved).
std::optional<ScreenRect> VisiblePart(const ScreenRect& photo, const std::vector<MonitorArea>& monitors);

}  // namespace fenwisp
