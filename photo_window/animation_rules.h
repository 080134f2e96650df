// When an animation's frames are shown: each frame's delay, the loops, and
// the schedule that keeps a loop from drifting. No Windows here; times are
// milliseconds on any clock that only goes forward.
#pragma once

#include <cstdint>

#include "core/gif_compose.h"
#include "core/resample.h"

namespace fenwisp {

// A frame's delay as it plays, in milliseconds, from the file's hundredths
// of a second: 0 and 1 play as 100 ms, as browsers do.
int FrameDelayMs(int hundredths);

// The part of a picture resampled from src_width x src_height to
// dst_width x dst_height (core/resample.h) that a change of the source's
// `changed` reaches: every output pixel whose filter reads a changed
// source pixel, and at most a pixel more on a side. Outside it the
// output of the frame before is the output of this one. Empty (left ==
// right) when nothing changed.
resample::Part ResampledChange(int src_width, int src_height, int dst_width, int dst_height,
                               const gif::Composer::Rect& changed);

class AnimationClock {
 public:
  // `loop_count` as the file gives it: 0 plays forever, n plays n more
  // times after the first (as browsers count), gif::kNoLoopCount plays once.
  AnimationClock(int frame_count, int loop_count);

  // Frame 0 is shown at `now`, for `delay_ms`.
  void Start(std::int64_t now, int delay_ms);
  int Frame() const { return frame_; }
  // It has stopped on its frame for good: the last loop is over, or a frame
  // could not be read.
  bool Ended() const { return ended_; }
  // The frame that comes next, or -1 when the animation ends on this one.
  int NextFrame() const;
  // NextFrame() is shown, for `delay_ms`, timed from when it was due, not
  // from `now`: a late timer does not push the frames after it. A frame
  // late by more than its whole delay (the program was kept busy) is
  // shown for its delay from now instead of being hurried past.
  void Advance(std::int64_t now, int delay_ms);
  // No frame comes after this one.
  void End() { ended_ = true; }
  // Milliseconds from `now` until the next frame is due; 0 when it is.
  int Wait(std::int64_t now) const;

  // Held (stopped by the user, or not on screen): the time left of the
  // frame is kept, and runs on from `now` when resumed.
  void Pause(std::int64_t now);
  void Resume(std::int64_t now);

 private:
  int frame_count_;
  int loop_count_;
  int frame_ = 0;
  int loops_done_ = 0;
  std::int64_t due_ = 0;
  std::int64_t left_ = 0;
  bool paused_ = false;
  bool ended_ = false;
};

}  // namespace fenwisp
