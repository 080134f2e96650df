#include "photo_window/animation_rules.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace fenwisp
