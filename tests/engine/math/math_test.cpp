// Smoothing and look rotations: they must never hand a NaN to a transform.
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Quat;
using engine::Vec3;

TEST(SmoothDamp, ApproachesWithoutOvershootAndStopsAtTheTarget) {
  float value = 0.0f, velocity = 0.0f, previous = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // The velocity is passed by reference and carried from call to call; resetting it in the loop
    // would restart the motion in each frame.
    value = engine::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  Vec3 v(0, 0, 0), vel(0, 0, 0);
  for (int i = 0; i < 300; ++i) {
    v = engine::SmoothDamp(v, Vec3(3, -4, 0), vel, 0.3f, 1.0f / 60.0f);
    // The target (3, -4, 0) has length 5; the extra 1e-4 allows for rounding.
    ASSERT_LE(glm::length(v), 5.0f + 1e-4f);
  }
  EXPECT_NEAR(glm::length(v - Vec3(3, -4, 0)), 0.0f, 1e-3f);
}

TEST(SmoothDamp, HarmlessSmoothTimesAndTimeSteps) {
  struct Case {
    float smoothTime, dt;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case c : {Case{0.0f, 0.016f}, Case{-1.0f, 0.016f}, Case{nan, 0.016f}, Case{0.3f, 0.0f}, Case{0.3f, -0.1f},
                       Case{0.3f, nan}}) {
    float velocity = 0.0f;
    const float out = engine::SmoothDamp(1.0f, 5.0f, velocity, c.smoothTime, c.dt);
    EXPECT_TRUE(std::isfinite(out) && std::isfinite(velocity)) << c.smoothTime << " " << c.dt;
    // Written as a negation so that a NaN time step lands here too: any comparison with NaN is
    // false, so 'dt <= 0' would miss it.
    if (!(c.dt > 0.0f)) {
      EXPECT_EQ(out, 1.0f);  // no time, no change
      EXPECT_EQ(velocity, 0.0f);
    } else {
      EXPECT_GE(out, 1.0f);
      EXPECT_LE(out, 5.0f);
    }
    Vec3 vel(0, 0, 0);
    const Vec3 v = engine::SmoothDamp(Vec3(1, 1, 1), Vec3(5, 5, 5), vel, c.smoothTime, c.dt);
    EXPECT_TRUE(engine::IsFinite(v) && engine::IsFinite(vel));
  }
}

// At 1 unit per second, 0.01 s allows 0.01 of travel, and the bound adds a tenth. Limiting x and y
// separately would give about 0.014 and fail.
TEST(SmoothDamp, SpeedLimitHoldsForTheWholeVector) {
  Vec3 vel(0, 0, 0);
  const Vec3 v = engine::SmoothDamp(Vec3(0, 0, 0), Vec3(100, 100, 0), vel, 0.1f, 0.01f, 1.0f);
  EXPECT_LE(glm::length(v), 0.011f);
}

TEST(LookRotation, ForwardAlongTheDirectionWithUpOnTop) {
  const Quat q = engine::LookRotation(Vec3(1, 0, 0));
  const Vec3 forward = q * Vec3(0, 0, 1);
  const Vec3 up = q * Vec3(0, 1, 0);
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  const Quat down = engine::LookRotation(Vec3(0, -2, 0));  // along up: world right is kept
  EXPECT_NEAR((down * Vec3(0, 0, 1)).y, -1.0f, 1e-5f);
  EXPECT_TRUE(engine::IsFinite(down));
}

TEST(LookRotation, ZeroOrBrokenDirectionKeepsTheCurrentRotation) {
  const Quat current = engine::Euler(10, 20, 30);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The third argument of LookRotation is what comes back when the direction is unusable: zero
  // length, one NaN component or an infinite one.
  for (const Vec3 dir : {Vec3(0, 0, 0), Vec3(nan, 0, 1), Vec3(std::numeric_limits<float>::infinity(), 0, 0)}) {
    const Quat q = engine::LookRotation(dir, Vec3(0, 1, 0), current);
    EXPECT_TRUE(engine::ApproximatelyEqual(q, current));
  }
}

}  // namespace
