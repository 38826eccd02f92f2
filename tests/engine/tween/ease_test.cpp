/*
 * Checks the easing curves that Evaluate computes: their exact ends, clamping outside 0 to 1, and
 * points worked out by hand.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walking the enum's member table brings a newly listed curve under this test without an edit
  // here.
  for (const auto& [ease, name] : EnumMembers<Ease>::members) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);  // clamped
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, KnownPointsOfTheCurves) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values come from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at
  // 0.25 is 2 * 0.25 * 0.25 = 0.125. The InOut curves are symmetrical, so they pass 0.5 half way.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBack, 0.5f, 0.5f},  {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumToString(c.ease) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
  // The Back curves overshoot: below 0 early on the way in, above 1 on the way out.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
