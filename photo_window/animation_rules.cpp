/*
 * Start sets an absolute due time, Wait measures against it and Advance moves it on; while paused,
 * left_ stands in for it.
 */
#include "photo_window/animation_rules.h"

#include <algorithm>

namespace fenwisp {

int FrameDelayMs(int hundredths) { return hundredths <= 1 ? 100 : hundredths * 10; }

AnimationClock::AnimationClock(int frame_count, int loop_count)
    : frame_count_(frame_count), loop_count_(loop_count) {}

void AnimationClock::Start(std::int64_t now, int delay_ms) {
  frame_ = 0;
  loops_done_ = 0;
  due_ = now + delay_ms;
  paused_ = false;
  ended_ = frame_count_ < 2;
}

int AnimationClock::NextFrame() const {
  if (ended_) return -1;
  if (frame_ + 1 < frame_count_) return frame_ + 1;
  // The last frame: once more from the start, or the end.
  if (loop_count_ == 0) return 0;
  // A count of 2 gives 3 plays: the last frame wraps while loops_done_ is 0 or 1.
  const int plays = loop_count_ == gif::kNoLoopCount ? 1 : loop_count_ + 1;
  return loops_done_ + 1 < plays ? 0 : -1;
}

void AnimationClock::Advance(std::int64_t now, int delay_ms) {
  const int next = NextFrame();
  if (next < 0) {
    ended_ = true;
    return;
  }
  if (next == 0) ++loops_done_;
  frame_ = next;
  due_ += delay_ms;
  // Due at 100 with a 50 ms delay: at 130 the next is due at 150, at 170 it is 220.
  if (due_ < now) due_ = now + delay_ms;
}

int AnimationClock::Wait(std::int64_t now) const {
  const std::int64_t from_now = (paused_ ? now + left_ : due_) - now;
  return static_cast<int>(std::clamp<std::int64_t>(from_now, 0, 0x7FFFFFFF));
}

void AnimationClock::Pause(std::int64_t now) {
  if (paused_) return;
  // An overdue frame keeps 0, so it is due at once on resuming.
  left_ = std::max<std::int64_t>(due_ - now, 0);
  paused_ = true;
}

void AnimationClock::Resume(std::int64_t now) {
  if (!paused_) return;
  due_ = now + left_;
  paused_ = false;
}

}  // namespace fenwisp
