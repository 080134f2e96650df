#include "photo_window/placement_rules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "photo_window/zoom_rules.h"

namespace fenwisp {

namespace {

// Sizes and distances in 64 bits: a saved position may lie anywhere an int
// reaches, and right - left of such a rectangle overflows an int.
std::int64_t Width(const ScreenRect& r) { return std::int64_t{r.right} - r.left; }
std::int64_t Height(const ScreenRect& r) { return std::int64_t{r.bottom} - r.top; }

// The overlap of two spans along one axis, 0 when they are apart.
std::int64_t Overlap(int a_start, int a_end, int b_start, int b_end) {
  return std::max<std::int64_t>(0, std::int64_t{std::min(a_end, b_end)} - std::max(a_start, b_start));
}

// The gap between two spans along one axis, 0 when they touch or overlap.
std::int64_t Gap(int a_start, int a_end, int b_start, int b_end) {
  return std::max<std::int64_t>({0, std::int64_t{b_start} - a_end, std::int64_t{a_start} - b_end});
}

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  return Overlap(a.left, a.right, b.left, b.right) * Overlap(a.top, a.bottom, b.top, b.bottom);
}

double SquaredDistance(const ScreenRect& a, const ScreenRect& b) {
  const auto dx = static_cast<double>(Gap(a.left, a.right, b.left, b.right));
  const auto dy = static_cast<double>(Gap(a.top, a.bottom, b.top, b.bottom));
  return dx * dx + dy * dy;
}

// The start of a span of `length` moved the shortest way into
// [area_start, area_end), or to area_start when it does not fit.
int PlacedWithin(int start, std::int64_t length, int area_start, int area_end) {
  const std::int64_t last = std::int64_t{area_end} - length;
  if (last <= area_start) return area_start;
  return static_cast<int>(std::clamp<std::int64_t>(start, area_start, last));
}

}  // namespace

bool EnoughInView(const ScreenRect& photo, const std::vector<MonitorArea>& monitors) {
  const std::int64_t need_x = std::min<std::int64_t>(kMinimumInView, Width(photo));
  const std::int64_t need_y = std::min<std::int64_t>(kMinimumInView, Height(photo));
  return std::any_of(monitors.begin(), monitors.end(), [&](const MonitorArea& m) {
    const std::int64_t x = Overlap(photo.left, photo.right, m.work.left, m.work.right);
    const std::int64_t y = Overlap(photo.top, photo.bottom, m.work.top, m.work.bottom);
    return x > 0 && y > 0 && x >= need_x && y >= need_y;
  });
}

const MonitorArea& NearestMonitor(const ScreenRect& photo, const std::vector<MonitorArea>& monitors) {
  const MonitorArea* nearest = &monitors.front();
  std::int64_t best_overlap = OverlapArea(photo, nearest->monitor);
  double best_distance = SquaredDistance(photo, nearest->monitor);
  for (const MonitorArea& m : monitors) {
    const std::int64_t overlap = OverlapArea(photo, m.monitor);
    const double distance = SquaredDistance(photo, m.monitor);
    const bool nearer = best_overlap > 0 || overlap > 0 ? overlap > best_overlap : distance < best_distance;
    if (nearer) {
      nearest = &m;
      best_overlap = overlap;
      best_distance = distance;
    }
  }
  return *nearest;
}

ScreenPoint PlacedWhollyOn(const ScreenRect& photo, const ScreenRect& area) {
  return {PlacedWithin(photo.left, Width(photo), area.left, area.right),
          PlacedWithin(photo.top, Height(photo), area.top, area.bottom)};
}

std::optional<ScreenPoint> RescuedPlace(const ScreenRect& photo, const std::vector<MonitorArea>& monitors) {
  if (monitors.empty() || EnoughInView(photo, monitors)) return std::nullopt;
  return PlacedWhollyOn(photo, NearestMonitor(photo, monitors).work);
}

ScreenPoint BroughtBackPlace(const ScreenRect& photo, const std::vector<MonitorArea>& monitors) {
  if (monitors.empty()) return {photo.left, photo.top};
  return PlacedWhollyOn(photo, NearestMonitor(photo, monitors).work);
}

ScreenPoint AddedPhotoPlace(const ScreenRect& beside, int width, int height,
                            const std::vector<MonitorArea>& monitors, const std::vector<ScreenPoint>& taken) {
  const auto is_taken = [&](ScreenPoint at) { return std::find(taken.begin(), taken.end(), at) != taken.end(); };
  const auto step = [](ScreenPoint at) { return ScreenPoint{at.x + kAddedPhotoOffset, at.y + kAddedPhotoOffset}; };
  ScreenPoint wanted = step({beside.left, beside.top});
  const ScreenRect* work = monitors.empty() ? nullptr : &NearestMonitor(beside, monitors).work;
  const auto placed = [&](ScreenPoint at) {
    return work ? PlacedWhollyOn({at.x, at.y, at.x + width, at.y + height}, *work) : at;
  };
  ScreenPoint at = placed(wanted);
  for (std::size_t tries = 0; tries < taken.size() && is_taken(at); ++tries) {
    wanted = step(wanted);
    if (work && (wanted.x + width > work->right || wanted.y + height > work->bottom)) {
      wanted = step({work->left, work->top});
    }
    at = placed(wanted);
  }
  return at;
}

NewPhotoView FitNewPhoto(int width, int height, int percent, ScreenPoint at, const ScreenRect& lands_near,
                         const std::vector<MonitorArea>& monitors) {
  const int shown = FittingScale(percent, width, height);
  const NewPhotoView as_it_is{shown, at};
  if (monitors.empty()) return as_it_is;
  const ScreenRect& area = NearestMonitor(lands_near, monitors).work;
  const auto fits = [&](int scale) {
    const ShownSize size = ScaledSize(width, height, scale);
    return size.width <= Width(area) && size.height <= Height(area);
  };
  if (fits(shown)) return as_it_is;
  int scale = kScaleLadder[0];
  for (const int step : kScaleLadder) {
    if (step < shown && fits(step)) scale = step;
  }
  const ShownSize size = ScaledSize(width, height, scale);
  const auto end = [](int start, int length) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{start} + length, INT_MAX));
  };
  return {scale, PlacedWhollyOn({at.x, at.y, end(at.x, size.width), end(at.y, size.height)}, area)};
}

ScreenPoint PhotoMenuPlace(const ScreenRect& window, bool drawn_at_centre, const std::vector<MonitorArea>& monitors,
                           ScreenPoint pointer) {
  if (!drawn_at_centre || window.right <= window.left || window.bottom <= window.top) return pointer;
  const ScreenPoint centre{window.left + (window.right - window.left) / 2,
                           window.top + (window.bottom - window.top) / 2};
  for (const MonitorArea& m : monitors) {
    const ScreenRect& r = m.monitor;
    if (centre.x >= r.left && centre.x < r.right && centre.y >= r.top && centre.y < r.bottom) return centre;
  }
  return pointer;
}

}  // namespace fenwisp
