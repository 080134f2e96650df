/*
 * Works out by plain rectangle arithmetic which part of an oversized photo its window covers.
 * VisiblePart measures the photo against the joint bounds of the monitors, then either leaves the
 * window whole or cuts the photo to those bounds.
 */
#include "photo_window/viewport_rules.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace fenwisp {

ScreenRect RectAt(ScreenPoint origin, int width, int height) {
  const auto end = [](int start, int length) {
    // Added in 64 bits, as the sum may pass an int: 2147483000 + 1000 ends at INT_MAX instead of
    // wrapping.
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{start} + length, INT_MAX));
  };
  return {origin.x, origin.y, end(origin.x, width), end(origin.y, height)};
}

ScreenRect VirtualScreen(const std::vector<MonitorArea>& monitors) {
  if (monitors.empty()) return {};
  ScreenRect all = monitors.front().monitor;
  for (const MonitorArea& m : monitors) {
    all.left = std::min(all.left, m.monitor.left);
    all.top = std::min(all.top, m.monitor.top);
    all.right = std::max(all.right, m.monitor.right);
    all.bottom = std::max(all.bottom, m.monitor.bottom);
  }
  return all;
}

std::optional<ScreenRect> VisiblePart(const ScreenRect& photo, const std::vector<MonitorArea>& monitors) {
  if (monitors.empty()) return std::nullopt;
  const ScreenRect bounds = VirtualScreen(monitors);
  const bool fits = std::int64_t{photo.right} - photo.left <= std::int64_t{bounds.right} - bounds.left &&
                    std::int64_t{photo.bottom} - photo.top <= std::int64_t{bounds.bottom} - bounds.top;
  if (fits) return std::nullopt;
  ScreenRect part{std::max(photo.left, bounds.left), std::max(photo.top, bounds.top),
                  std::min(photo.right, bounds.right), std::min(photo.bottom, bounds.bottom)};
  // No overlap on this axis: a photo from 2000 to 5000 against bounds 0 to 1920 is cut to
  // 2000..1920, and clamping 0 into 2000..4999 picks column 2000.
  if (part.left >= part.right) {
    part.left = std::clamp(bounds.left, photo.left, photo.right - 1);
    part.right = part.left + 1;
  }
  if (part.top >= part.bottom) {
    part.top = std::clamp(bounds.top, photo.top, photo.bottom - 1);
    part.bottom = part.top + 1;
  }
  return part;
}

}  // namespace fenwisp
