/*
 * Scale arithmetic for zooming: sides are scaled and held to a limit, and the window's edge is
 * placed so that a chosen point stays still. SteppedScale and FittingScale take a ladder step only
 * if ScaleFits accepts it. WheelNotches alone keeps state between calls.
 */
#include "photo_window/zoom_rules.h"

#include <iterator>

namespace fenwisp {

namespace {

// Division rounding toward minus infinity: positions may be negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // C++ truncates toward zero: -3 / 2 gives -1 with a remainder, so one less makes it -2.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t ScaledSide(int side, int percent) {
  if (side <= 0) return 0;
  // Doubled so that halves round up in whole numbers: 3 at 50 % is (300 + 100) / 200 = 2.
  const std::int64_t scaled = (static_cast<std::int64_t>(side) * percent * 2 + 100) / 200;
  return scaled < 1 ? 1 : scaled;
}

bool ScaleFits(int width, int height, int percent) {
  // The natural scale passes at any size, which gives FittingScale its last resort.
  if (percent == kNaturalScale) return true;
  const std::int64_t w = ScaledSide(width, percent), h = ScaledSide(height, percent);
  return w <= kMaxShownSide && h <= kMaxShownSide;
}

ShownSize ScaledSize(int width, int height, int percent) {
  return {static_cast<int>(ScaledSide(width, percent)), static_cast<int>(ScaledSide(height, percent))};
}

int SteppedScale(int percent, int notches, int width, int height) {
  int scale = percent;
  for (; notches > 0; --notches) {
    // The ladder must ascend: the first entry above the scale is the next step up, and one too
    // large ends the climb.
    const int* next = std::begin(kScaleLadder);
    while (next != std::end(kScaleLadder) && *next <= scale) ++next;
    if (next == std::end(kScaleLadder) || !ScaleFits(width, height, *next)) break;
    scale = *next;
  }
  for (; notches < 0; ++notches) {
    // Downward, entries that do not fit are passed over; with none left, the scale reached so far
    // is returned.
    const int* next = std::end(kScaleLadder);
    do {
      if (next == std::begin(kScaleLadder)) return scale;
      --next;
    } while (*next >= scale || !ScaleFits(width, height, *next));
    scale = *next;
  }
  return scale;
}

int FittingScale(int percent, int width, int height) {
  if (ScaleFits(width, height, percent)) return percent;
  for (auto step = std::rbegin(kScaleLadder); step != std::rend(kScaleLadder); ++step) {
    if (*step < percent && ScaleFits(width, height, *step)) return *step;
  }
  return kNaturalScale;
}

int AnchoredEdge(int old_edge, int pointer, int old_size, int new_size) {
  // The pointer's pixel centre, (pointer + 1/2) / old_size of the way
  // across, lands (pointer + 1/2) * new_size / old_size into the new
  // picture; the pixel holding that place goes under the pointer.
  const std::int64_t into = FloorDiv((2 * static_cast<std::int64_t>(pointer) + 1) * new_size,
                                     2 * static_cast<std::int64_t>(old_size));
  // Pointer 10 on a side going from 100 to 200: into is 21 * 200 / 200 = 21, so the edge moves by
  // -11 and pixel 21 lies under the pointer.
  return static_cast<int>(old_edge + pointer - into);
}

int CentredEdge(int old_edge, int old_size, int new_size) {
  return static_cast<int>(old_edge + FloorDiv(static_cast<std::int64_t>(old_size) - new_size, 2));
}

int WheelNotches::Add(int delta) {
  // A change of direction drops the unfinished part of a notch, so the wheel answers at once.
  if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0)) pending_ = 0;
  pending_ += delta;
  const int notches = pending_ / kWheelNotch;
  // The remainder waits for the next call: three half notches one way return 0, 1, 0.
  pending_ -= notches * kWheelNotch;
  return notches;
}

}  // namespace fenwisp
