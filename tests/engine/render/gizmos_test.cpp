// The gizmo layer without GL: what it keeps, what it ignores, and when it empties.

#include "engine/debug/gizmos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Each test starts with a new application and so with no layer, which the first test relies on.
class GizmosTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
};

TEST_F(GizmosTest, NothingIsMadeUntilAskedForAndNothingIsKeptWhileOff) {
  EXPECT_EQ(Gizmos::Find(app), nullptr);
  Gizmos& layer = Gizmos::Of(app);
  EXPECT_EQ(Gizmos::Find(app), &layer);
  EXPECT_FALSE(layer.Enabled());
  // Shapes drawn while the layer is off are dropped, not held back: once it is on, the lists below
  // hold one line and one sphere, not these as well.
  layer.DrawLine({0, 0, 0}, {1, 0, 0});
  layer.DrawWireSphere({0, 0, 0}, 1.0f);
  EXPECT_TRUE(layer.Empty());

  layer.SetEnabled(true);
  layer.color = Color(1, 0, 0, 1);
  layer.DrawLine({0, 0, 0}, {1, 0, 0});
  // A shape takes the colour set at the time of its draw call, so the line drawn before this stays
  // red.
  layer.color = Color(0, 1, 0, 1);
  layer.DrawSphere({2, 0, 0}, 0.5f);
  ASSERT_EQ(layer.Lines().size(), 1u);
  EXPECT_EQ(layer.Lines()[0].color, Color(1, 0, 0, 1));
  ASSERT_EQ(layer.Spheres().size(), 1u);
  EXPECT_EQ(layer.Spheres()[0].color, Color(0, 1, 0, 1));
  EXPECT_FALSE(layer.Spheres()[0].wire);

  layer.SetEnabled(false);  // turning it off empties it
  EXPECT_TRUE(layer.Empty());
}

TEST_F(GizmosTest, ShapesThatCannotBeDrawnAreLeftOut) {
  Gizmos& layer = Gizmos::Of(app);
  layer.SetEnabled(true);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  // Not-a-number needs its own case: it fails every ordered comparison, so a test for radius <= 0
  // alone would let it through.
  for (float radius : {0.0f, -1.0f, nan, inf}) {
    layer.DrawSphere({0, 0, 0}, radius);
    layer.DrawWireSphere({0, 0, 0}, radius);
  }
  layer.DrawSphere({nan, 0, 0}, 1.0f);
  // One bad coordinate at either end is enough to drop the whole line.
  layer.DrawLine({0, 0, 0}, {inf, 0, 0});
  layer.DrawLine({0, nan, 0}, {0, 0, 0});
  EXPECT_TRUE(layer.Empty());
}

TEST_F(GizmosTest, AWireSphereIsThreeCirclesOnTheSphereAroundItsAxes) {
  Gizmos& layer = Gizmos::Of(app);
  layer.SetEnabled(true);
  // Drawn first so that it becomes segment 0 and the circles start at index 1.
  layer.DrawLine({0, 0, 0}, {0, 1, 0});
  const Vec3 c(1, 2, 3);
  layer.DrawWireSphere(c, 0.5f);
  layer.DrawSphere(c, 0.5f);  // solid: no segments
  const std::vector<GizmoLine> segments = layer.Segments();
  ASSERT_EQ(segments.size(), 1u + 3u * Gizmos::kCircleSegments);
  EXPECT_EQ(segments[0].to, Vec3(0, 1, 0));
  int flat[3] = {0, 0, 0};  // segments lying in the x-y, x-z and y-z planes through the centre
  for (size_t i = 1; i < segments.size(); ++i) {
    for (const Vec3& p : {segments[i].from, segments[i].to}) EXPECT_NEAR(glm::length(p - c), 0.5f, 1e-5f);
    const Vec3 a = segments[i].from - c, b = segments[i].to - c;
    // A segment lies in a plane through the centre when both its ends have no offset along the
    // remaining axis; here z is about 0, so it counts for x-y.
    if (std::fabs(a.z) < 1e-6f && std::fabs(b.z) < 1e-6f) ++flat[0];
    if (std::fabs(a.y) < 1e-6f && std::fabs(b.y) < 1e-6f) ++flat[1];
    if (std::fabs(a.x) < 1e-6f && std::fabs(b.x) < 1e-6f) ++flat[2];
  }
  // Each circle lies in its plane; the two points where circles cross count for two planes.
  for (int n : flat) EXPECT_GE(n, Gizmos::kCircleSegments);
}

TEST_F(GizmosTest, WhatIsDrawnHoldsForItsFrameOnly) {
  Gizmos& layer = Gizmos::Of(app);
  layer.SetEnabled(true);
  layer.DrawLine({0, 0, 0}, {1, 0, 0});
  EXPECT_FALSE(layer.Empty());
  // A frame removes the shapes but leaves the layer on, so anything meant to stay visible has to
  // be drawn again each frame.
  app.Frame(testing_support::kFrame);
  EXPECT_TRUE(layer.Empty());
  EXPECT_TRUE(layer.Enabled());
}

}  // namespace
