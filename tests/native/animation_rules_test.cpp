#include "photo_window/animation_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenwisp {
namespace {

TEST(FrameDelay, ZeroAndOneHundredthPlayAsATenthOfASecond) {
  const struct {
    int hundredths;
    int want_ms;
  } cases[] = {{0, 100}, {1, 100}, {2, 20}, {10, 100}, {20, 200}, {65535, 655350}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hundredths);
    EXPECT_EQ(FrameDelayMs(c.hundredths), c.want_ms);
  }
}

// The frames a three-frame animation shows, in order, until it ends (at
// most 14 of them).
std::string Frames(int loop_count) {
  AnimationClock clock(3, loop_count);
  clock.Start(0, 100);
  std::string shown = "0";
  for (int t = 100; shown.size() < 14 && clock.NextFrame() >= 0; t += 100) {
    clock.Advance(t, 100);
    shown += static_cast<char>('0' + clock.Frame());
  }
  return shown;
}

TEST(AnimationClock, PlaysAsManyLoopsAsTheFileSaysAndStaysOnTheLastFrame) {
  const struct {
    int loop_count;
    const char* want;
  } cases[] = {
      {0, "01201201201201"},        // forever
      {gif::kNoLoopCount, "012"},        // no loop count: once
      {1, "012012"},                // one more time after the first
      {3, "012012012012"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop_count);
    EXPECT_EQ(Frames(c.loop_count), c.want);
  }
}

TEST(AnimationClock, EndsOnTheLastFrameWhenNoFrameFollows) {
  AnimationClock clock(2, gif::kNoLoopCount);
  clock.Start(0, 100);
  clock.Advance(100, 100);
  EXPECT_EQ(clock.NextFrame(), -1);
  clock.Advance(200, 100);
  EXPECT_TRUE(clock.Ended());
  EXPECT_EQ(clock.Frame(), 1);
}

TEST(AnimationClock, ALateTimerDoesNotPushTheFramesAfterIt) {
  AnimationClock clock(3, 0);
  clock.Start(1000, 200);
  EXPECT_EQ(clock.Wait(1000), 200);
  // Every timer comes 15 ms late; each frame is still due 200 ms after the
  // one before was due, so ten loops end exactly where they should.
  std::int64_t due = 1200;
  for (int i = 0; i < 30; ++i) {
    const std::int64_t now = due + 15;
    ASSERT_EQ(clock.Wait(now), 0);
    clock.Advance(now, 200);
    due += 200;
    ASSERT_EQ(clock.Wait(now), 185);
  }
  EXPECT_EQ(clock.Wait(due), 0);
  EXPECT_EQ(clock.Wait(due - 1), 1);
}

TEST(AnimationClock, AFrameLateByMoreThanItsDelayShowsForItsDelayFromNow) {
  AnimationClock clock(3, 0);
  clock.Start(0, 100);
  clock.Advance(950, 100);  // due at 100, shown at 950
  EXPECT_EQ(clock.Wait(950), 100);
}

TEST(AnimationClock, AHeldFrameKeepsTheTimeItHadLeft) {
  AnimationClock clock(3, 0);
  clock.Start(0, 300);
  clock.Pause(100);
  EXPECT_EQ(clock.Wait(5000), 200);
  clock.Resume(5000);
  EXPECT_EQ(clock.Wait(5000), 200);
  EXPECT_EQ(clock.Frame(), 0);
  clock.Advance(5200, 300);
  EXPECT_EQ(clock.Frame(), 1);
  EXPECT_EQ(clock.Wait(5200), 300);
}

// A frame that changes part of the canvas changes the resampled picture
// only inside ResampledChange's part, which reaches no more than a pixel
// past the change's own place at the scale: the rest of the frame before
// can be kept. Every way the resampler goes (shrinking, whole blocks,
// bilinear), at canvas edges and inside.
TEST(ResampledChange, HoldsEveryOutputPixelTheChangeReachesAndLittleMore) {
  const struct {
    int sw, sh, dw, dh;
    gif::Composer::Rect changed;
  } cases[] = {
      {40, 30, 60, 45, {10, 8, 14, 12}},   // 150 %
      {40, 30, 60, 45, {0, 0, 1, 1}},      // a corner pixel
      {40, 30, 60, 45, {39, 29, 40, 30}},  // the other corner
      {40, 30, 20, 15, {11, 5, 12, 6}},    // 50 %: one pixel
      {40, 30, 13, 10, {3, 3, 37, 28}},    // 33 %
      {40, 30, 27, 19, {20, 0, 40, 30}},   // an odd shrink
      {40, 30, 80, 60, {5, 6, 9, 7}},      // 200 %: blocks
      {40, 30, 51, 30, {17, 10, 18, 20}},  // wider only: bilinear
      {40, 30, 40, 30, {0, 0, 40, 30}},    // everything, at 100 %
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " change "
                                    << c.changed.left << "," << c.changed.top << "," << c.changed.right << ","
                                    << c.changed.bottom);
    std::vector<std::uint32_t> before(static_cast<std::size_t>(c.sw) * c.sh), after;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const auto v = static_cast<std::uint32_t>(i * 37 % 200);
      before[i] = 0xFF000000u | v << 16 | (255 - v) << 8 | v;
    }
    after = before;
    for (int y = c.changed.top; y < c.changed.bottom; ++y) {
      for (int x = c.changed.left; x < c.changed.right; ++x) {
        after[static_cast<std::size_t>(y) * c.sw + x] ^= 0x00FFFFFFu;
      }
    }
    const auto resized = [&](const std::vector<std::uint32_t>& src) {
      std::vector<std::uint32_t> out(static_cast<std::size_t>(c.dw) * c.dh);
      resample::Resize(c.sw, c.sh, [&](int top, int) { return src.data() + static_cast<std::size_t>(top) * c.sw; },
                       out.data(), c.dw, c.dh, c.dw);
      return out;
    };
    const std::vector<std::uint32_t> was = resized(before), is = resized(after);
    const resample::Part part = ResampledChange(c.sw, c.sh, c.dw, c.dh, c.changed);
    for (int y = 0; y < c.dh; ++y) {
      for (int x = 0; x < c.dw; ++x) {
        const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
        const std::size_t at = static_cast<std::size_t>(y) * c.dw + x;
        ASSERT_TRUE(inside || was[at] == is[at]) << x << "," << y;
      }
    }
    // No more than the change at the scale, a pixel more on each side.
    EXPECT_GE(part.left, c.changed.left * c.dw / c.sw - 1);
    EXPECT_GE(part.top, c.changed.top * c.dh / c.sh - 1);
    EXPECT_LE(part.right, (c.changed.right * c.dw + c.sw - 1) / c.sw + 1);
    EXPECT_LE(part.bottom, (c.changed.bottom * c.dh + c.sh - 1) / c.sh + 1);
  }
}

TEST(ResampledChange, NothingChangedReachesNothing) {
  const resample::Part part = ResampledChange(40, 30, 60, 45, {5, 5, 5, 9});
  EXPECT_GE(part.left, part.right);
}

}  // namespace
}  // namespace fenwisp
