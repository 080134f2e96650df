// The photo's scale: the ladder the wheel climbs, the shown size and its
// limits, and where the window goes so that the pointer (or the centre)
// stays on the same photo pixel. No Windows here.
#pragma once

#include <cstdint>

namespace fenwisp {

// The wheel's steps, in percent.
inline constexpr int kScaleLadder[] = {10, 15, 20, 25, 33, 50, 67, 75, 100,
                                       125, 150, 200, 300, 400, 600, 800};
// The menu's choices, in its order.
inline constexpr int kScaleChoices[] = {400, 200, 100, 50, 25};
// The photo at its own size: nothing is resampled.
inline constexpr int kNaturalScale = 100;
// The longest side a photo takes at a scale other than 100 %. Only the
// part of it that can be seen is drawn (viewport_rules.h), so this
// only keeps its place and size, in screen pixels, far inside an int: every
// picture the readers take goes up the whole ladder.
inline constexpr std::int64_t kMaxShownSide = std::int64_t{1} << 24;
// One notch of a wheel, in the units its messages count.
inline constexpr int kWheelNotch = 120;

struct ShownSize {
  int width;
  int height;
};

// One side of the photo at `percent`: rounded to the nearest pixel (halves
// up), at least 1 for a side that is not empty.
std::int64_t ScaledSide(int side, int percent);
// The photo of width x height at `percent`, if that is within the limit.
// 100 % always fits: it is the photo itself.
bool ScaleFits(int width, int height, int percent);
// The size the window takes at `percent` (one that fits).
ShownSize ScaledSize(int width, int height, int percent);

// The ladder step after `percent` in the direction of `notches` (positive:
// larger), one step per notch; a scale off the ladder goes first to the next
// step that way. A larger step that would not fit is not taken (the
// climb stops at the last that fits); a smaller one that would not fit is
// passed over. At the end of the ladder the scale stays.
int SteppedScale(int percent, int notches, int width, int height);

// The scale a photo is shown at when `percent` was asked for: that one when
// it fits, else the nearest smaller ladder step that does (100 % at worst).
int FittingScale(int percent, int width, int height);

// Where the new picture's left (or top) edge goes, on one axis, so that the
// point `pointer` pixels into the old picture of `old_size` stays over the
// same place of the photo in the new picture of `new_size`: the pointer's
// pixel centre keeps its proportion, to within a pixel.
int AnchoredEdge(int old_edge, int pointer, int old_size, int new_size);
// Where the edge goes so the picture's centre stays.
int CentredEdge(int old_edge, int old_size, int new_size);

// Adds up a wheel's deltas into whole notches: high-resolution wheels send
// parts of one. A turn the other way starts afresh.
class WheelNotches {
 public:
  // The whole notches this delta completes (positive: away from the user).
  int Add(int delta);

 private:
  int pending_ = 0;
};

}  // namespace fenwisp
