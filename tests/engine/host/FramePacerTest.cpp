// The browser's frame pacing: animation frames at the display's rate, with a
// little jitter, step the game at its own 30 a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/host/FramePacer.h"

namespace {

using engine::FramePacer;

TEST(FramePacer, StepsAtTheGameRateWhateverTheDisplayRate) {
  const struct {
    double DisplayHz;
    double Jitter;  // seconds, alternating early and late
  } cases[] = {{60.0, 0.0015}, {90.0, 0.001}, {120.0, 0.001}, {144.0, 0.0005}, {240.0, 0.0003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DisplayHz);
    FramePacer pacer;
    int32_t frames = 0;
    double last = -1.0, widest = 0.0, narrowest = 1.0;
    for (int32_t i = 0; i < int32_t(10.0 * c.DisplayHz); ++i) {
      const double now = 5.0 + double(i) / c.DisplayHz + (i % 2 ? c.Jitter : -c.Jitter);
      if (!pacer.Due(now, 30)) continue;
      ++frames;
      if (last >= 0.0) {
        widest = std::max(widest, now - last);
        narrowest = std::min(narrowest, now - last);
      }
      last = now;
    }
    EXPECT_NEAR(frames, 300, 2) << "30 game frames a second over 10 s";
    // Never more than a display frame late, never bunched up.
    EXPECT_LE(widest, 1.0 / 30.0 + 1.0 / c.DisplayHz + 2.0 * c.Jitter);
    EXPECT_GE(narrowest, 1.0 / 30.0 * 0.75);
  }
  // On the commonest display every second animation frame is a game frame.
  FramePacer pacer;
  int32_t run = 0;
  for (int32_t i = 0; i < 600; ++i) {
    const bool due = pacer.Due(double(i) / 60.0 + (i % 3 == 0 ? 0.002 : -0.001), 30);
    EXPECT_EQ(due, i % 2 == 0) << "animation frame " << i;
    run += due ? 1 : 0;
  }
  EXPECT_EQ(run, 300);
}

TEST(FramePacer, SlowDisplayStepsEveryCallback) {
  FramePacer pacer;
  int32_t frames = 0;
  for (int32_t i = 0; i < 200; ++i) frames += pacer.Due(double(i) / 24.0, 30) ? 1 : 0;
  EXPECT_EQ(frames, 200);
}

TEST(FramePacer, StallResumesAtTheRateWithoutCatchingUp) {
  FramePacer pacer;
  double now = 0.0;
  for (int32_t i = 0; i < 60; ++i, now += 1.0 / 60.0) pacer.Due(now, 30);
  now += 2.0;  // a hidden tab: no animation frames for two seconds
  int32_t frames = 0;
  for (int32_t i = 0; i < 60; ++i, now += 1.0 / 60.0) frames += pacer.Due(now, 30) ? 1 : 0;
  EXPECT_NEAR(frames, 30, 1) << "one second after the stall is 30 frames, not 90";
}

}  // namespace
