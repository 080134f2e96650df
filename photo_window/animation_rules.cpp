#include "photo_window/animation_rules.h"

#include <algorithm>

namespace fenwisp {

int FrameDelayMs(int hundredths) { return hundredths <= 1 ? 100 : hundredths * 10; }

namespace {

// Along one axis: the output pixels [first, last) whose source pixels meet
// [from, to). The resampler's own SourceColumns says what each output pixel
// reads (rows are read by the same rule as columns, with the axes
// swapped); what it reads only moves forward as the output pixel does, so
// each end is found by halving.
struct Span {
  int first = 0;
  int last = 0;
};

Span ReachedSpan(int src, int src_other, int dst, int dst_other, int from, int to) {
  const auto reads = [&](int i) { return resample::SourceColumns(src, src_other, dst, dst_other, {i, 0, i + 1, 1}); };
  // The first output pixel that reads past `from`, and the first that reads
  // nothing before `to`.
  int low = 0, high = dst;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (reads(mid).right > from) high = mid; else low = mid + 1;
  }
  Span span{low, low};
  high = dst;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (reads(mid).left >= to) high = mid; else low = mid + 1;
  }
  span.last = low;
  return span;
}

}  // namespace

resample::Part ResampledChange(int src_width, int src_height, int dst_width, int dst_height,
                               const gif::Composer::Rect& changed) {
  if (changed.Empty() || src_width <= 0 || src_height <= 0 || dst_width <= 0 || dst_height <= 0) return {};
  const Span x = ReachedSpan(src_width, src_height, dst_width, dst_height, changed.left, changed.right);
  const Span y = ReachedSpan(src_height, src_width, dst_height, dst_width, changed.top, changed.bottom);
  if (x.first >= x.last || y.first >= y.last) return {};
  return {x.first, y.first, x.last, y.last};
}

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
