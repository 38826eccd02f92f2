// Throwing, stopping and locking rigid bodies; collider boxes; layer masks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/ext/orv_collider_ext.h"
#include "kit/ext/orv_layer_mask_ext.h"
#include "kit/ext/orv_rigidbody_ext.h"
#include "tests/engine/physics/physics_scene.h"

using namespace physics_test;

namespace {

// Elevation measures the angle between a vector and its horizontal part, so (1, 1, 0) gives 45
// degrees whichever way it points horizontally.
class PhysicsExtTest : public PhysicsScene {
 protected:
  // Degrees above the horizontal.
  static float Elevation(const Vec3& v) { return std::atan2(v.y, std::hypot(v.x, v.z)) * kRadToDeg; }
};

TEST_F(PhysicsExtTest, ThrowAtAddsTheLaunchVelocityThatLandsOnTheTarget) {
  world.SetGravity(Vec3(0, -9.81f, 0));
  SceneObject& ball = Ball("Ball", Vec3(0.0f));
  Rigidbody& body = Body(ball);
  ASSERT_TRUE(OrvRigidbodyExt::ThrowAt(body, Vec3(10, 0, 0), 45.0f));
  const Vec3 v = body.Velocity();
  // On level ground the launch speed is sqrt(g * distance / sin(2 * angle)). With 9.81, 10 and 45
  // degrees the sine is 1, which leaves sqrt(98.1), about 9.9.
  EXPECT_NEAR(glm::length(v), std::sqrt(98.1f), 1e-3f);
  EXPECT_NEAR(Elevation(v), 45.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
  EXPECT_GT(v.x, 0.0f);

  // Under real physics it comes down where it was aimed.
  bool rising = true;
  // The ball starts at height 0, so testing the height alone could end the loop before it takes
  // off. The rising flag keeps it going until the velocity points down, and the limit of 1000
  // steps ends a flight that never lands.
  for (int i = 0; i < 1000 && (rising || ball.GetTransform().Position().y > 0.0f); ++i) {
    Step();
    if (body.Velocity().y < 0.0f) rising = false;
  }
  // The loop stops at the first step that ends at or below height 0, a little beyond the exact
  // landing point, hence the wide tolerance.
  EXPECT_NEAR(ball.GetTransform().Position().x, 10.0f, 0.1f);
}

TEST_F(PhysicsExtTest, ThrowAtAddsToTheVelocityTheBodyHas) {
  world.SetGravity(Vec3(0, -20.0f, 0));  // only the strength of gravity counts
  Rigidbody& body = Body(Ball("Ball", Vec3(1, 2, 3)));
  body.SetVelocity(Vec3(0, 0, 5));
  ASSERT_TRUE(OrvRigidbodyExt::ThrowAt(body, Vec3(1, 2, -7), 30.0f));  // 10 units along -z
  const float a = 30.0f * kDegToRad;
  // The target is level with the body, so the level-ground formula applies: sqrt(200 / sin 60°) is
  // about 15.2.
  const float speed = std::sqrt(20.0f * 10.0f / std::sin(2.0f * a));
  // The launch adds about 7.6 upwards and 13.2 along -z. With the 5 the body already had, z ends
  // near -8.2.
  const Vec3 want = Vec3(0, 0, 5) + speed * Vec3(0, std::sin(a), -std::cos(a));
  EXPECT_TRUE(glm::length(body.Velocity() - want) < 1e-3f) << body.Velocity().y << " " << body.Velocity().z;
}

TEST_F(PhysicsExtTest, ThrowAtRefusesAThrowThatCannotBeMadeAndLeavesTheVelocity) {
  // A NaN makes every ordered comparison false, so a check such as "angle <= 0" would let it pass.
  // One row puts it in the angle and another in the target.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 target;
    float angle;
  } cases[] = {
      {"flat", Vec3(10, 0, 0), 0.0f},
      {"straight up", Vec3(10, 0, 0), 90.0f},
      {"negative", Vec3(10, 0, 0), -30.0f},
      {"past vertical", Vec3(10, 0, 0), 120.0f},
      {"angle not a number", Vec3(10, 0, 0), nan},
      {"target straight above", Vec3(0, 5, 0), 45.0f},
      {"target on the body", Vec3(0, 0, 0), 45.0f},
      {"too far below for the angle", Vec3(10, -100, 0), 30.0f},
      {"target not a number", Vec3(nan, 0, 0), 45.0f},
  };
  Rigidbody& body = Body(Ball("Ball", Vec3(0.0f)));
  // A velocity other than zero lets the test tell "left alone" from "reset".
  body.SetVelocity(Vec3(1, 2, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted anew for each row, so each refusal has to log exactly one error of its own.
    const size_t errors = app.GetLog().Count(LogLevel::Error);
    EXPECT_FALSE(OrvRigidbodyExt::ThrowAt(body, c.target, c.angle));
    EXPECT_EQ(body.Velocity(), Vec3(1, 2, 3));
    // An ASSERT, because the checks on the last log entry mean something only if this row has
    // logged its error.
    ASSERT_EQ(app.GetLog().Count(LogLevel::Error), errors + 1);
    const LogEntry& entry = app.GetLog().Entries().back();
    EXPECT_NE(entry.message.find("ThrowAt"), std::string::npos) << entry.message;
    EXPECT_NE(entry.context.find("Ball"), std::string::npos) << entry.context;
  }
  // A target below that the angle still reaches is fine.
  EXPECT_TRUE(OrvRigidbodyExt::ThrowAt(body, Vec3(10, -2, 0), 30.0f));
  EXPECT_TRUE(IsFinite(body.Velocity()));
}

TEST_F(PhysicsExtTest, ResetVelocityStopsAndLockHoldsTheBodyInPlace) {
  SceneObject& ball = Ball("Ball", Vec3(0, 5, 0));
  Rigidbody& body = Body(ball);
  body.SetVelocity(Vec3(1, 2, 3));
  body.SetAngularVelocity(Vec3(4, 5, 6));
  OrvRigidbodyExt::ResetVelocity(body);
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  EXPECT_EQ(body.AngularVelocity(), Vec3(0.0f));

  OrvRigidbodyExt::Lock(body);
  EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeAll);
  // The body is pushed in two ways, by setting the velocity and by a force, and gravity may act as
  // well.
  body.SetVelocity(Vec3(0, 3, 0));  // frozen axes keep no velocity
  body.AddForce(Vec3(0, 0, 10), ForceMode::VelocityChange);
  // Sixty steps give any velocity that was left time to show up as a change of position.
  Step(60);
  EXPECT_TRUE(ApproximatelyEqual(ball.GetTransform().Position(), Vec3(0, 5, 0)));
}

TEST_F(PhysicsExtTest, IsCollidingComparesWorldBoxesAndTouchingCounts) {
  // Each box has edges of length 1 around its centre, so A spans -0.5 to 0.5 on each axis.
  // Touching begins at exactly x = 0.5, while Apart begins at 0.51.
  auto box = [&](const char* name, const Vec3& at) { return Box(name, at, Vec3(1.0f)).GetComponent<BoxCollider>(); };
  BoxCollider* a = box("A", Vec3(0, 0, 0));
  BoxCollider* touching = box("Touching", Vec3(1, 0, 0));
  BoxCollider* apart = box("Apart", Vec3(1.01f, 0, 0));
  BoxCollider* overlapping = box("Overlapping", Vec3(0.5f, 0.5f, -0.5f));
  EXPECT_TRUE(OrvColliderExt::IsColliding(*a, *touching));
  EXPECT_TRUE(OrvColliderExt::IsColliding(*touching, *a));
  EXPECT_FALSE(OrvColliderExt::IsColliding(*a, *apart));
  EXPECT_TRUE(OrvColliderExt::IsColliding(*a, *overlapping));
  // Boxes, not shapes: a ball off the box's corner still collides by its box.
  SphereCollider* ball = Ball("Ball", Vec3(0.9f, 0.9f, 0)).GetComponent<SphereCollider>();
  // The ball's box begins at 0.4 in x and y and so reaches into A. The ball itself does not: its
  // centre is about 0.57 from A's nearest edge, more than the radius of 0.5.
  ball->SetRadius(0.5f);
  EXPECT_TRUE(OrvColliderExt::IsColliding(*a, *ball));
  // The world box follows the object's scale.
  apart->Owner().GetTransform().SetLocalScale(Vec3(1.1f));
  // Scaled by 1.1, Apart reaches 0.55 to each side of 1.01 and so begins at 0.46, inside A.
  EXPECT_TRUE(OrvColliderExt::IsColliding(*a, *apart));
  // Put back, because the list checks below need Apart to miss A again.
  apart->Owner().GetTransform().SetLocalScale(Vec3(1.0f));

  const std::vector<Collider*> none;
  // The null entry must be skipped and must not count as a hit.
  const std::vector<Collider*> misses{apart, nullptr};
  const std::vector<Collider*> oneHits{apart, touching};
  EXPECT_FALSE(OrvColliderExt::IsColliding(*a, none));
  EXPECT_FALSE(OrvColliderExt::IsColliding(none, *a));
  EXPECT_FALSE(OrvColliderExt::IsColliding(*a, misses));
  EXPECT_TRUE(OrvColliderExt::IsColliding(*a, oneHits));
  EXPECT_TRUE(OrvColliderExt::IsColliding(oneHits, *a));
  // An empty list has no pair that could touch, whatever the other list holds.
  EXPECT_FALSE(OrvColliderExt::IsColliding(none, oneHits));
  EXPECT_FALSE(OrvColliderExt::IsColliding(std::vector<Collider*>{a}, std::vector<Collider*>{apart}));
  // Apart misses A but overlaps Touching.
  EXPECT_TRUE(OrvColliderExt::IsColliding(misses, std::vector<BoxCollider*>{a, touching}));
}

TEST_F(PhysicsExtTest, DisableCollisionsTakesTheColliderOutOfTheWorld) {
  SceneObject& floor = Box("Floor", Vec3(0.0f), Vec3(10, 1, 10));
  Collider& c = *floor.GetComponent<BoxCollider>();
  // A step runs before each reading of InWorld, so that the world has taken in the collider, and
  // later its disabling. The Enabled flag is read without waiting.
  Step();
  ASSERT_TRUE(c.InWorld());
  OrvColliderExt::DisableCollisions(c);
  EXPECT_FALSE(c.Enabled());
  Step();
  EXPECT_FALSE(c.InWorld());
}

TEST(LayerMaskExt, ContainsReadsOnlyTheLowestFiveBitsOfTheLayer) {
  // Of takes layer numbers and not a bit pattern, so {0, 5} sets bits 0 and 5.
  const engine::LayerMask zeroAndFive = engine::LayerMask::Of({0, 5});
  const engine::LayerMask five = engine::LayerMask::Of({5});
  for (const engine::LayerMask& m : {zeroAndFive, five, engine::LayerMask::Of({31})}) {
    // Keeping the lowest five bits is layer & 31: 32 becomes 0, 37 becomes 5, and -1, with all its
    // bits set, becomes 31.
    EXPECT_EQ(OrvLayerMaskExt::Contains(m, 32), OrvLayerMaskExt::Contains(m, 0));
    EXPECT_EQ(OrvLayerMaskExt::Contains(m, 37), OrvLayerMaskExt::Contains(m, 5));
    EXPECT_EQ(OrvLayerMaskExt::Contains(m, -1), OrvLayerMaskExt::Contains(m, 31));
  }
  // The loop compares only pairs of answers, which a constant result would also satisfy. These
  // lines fix the actual values: 32 reads bit 0, which only the first mask has.
  EXPECT_TRUE(OrvLayerMaskExt::Contains(zeroAndFive, 32));
  EXPECT_FALSE(OrvLayerMaskExt::Contains(five, 32));
  EXPECT_TRUE(OrvLayerMaskExt::Contains(five, 5));
  EXPECT_FALSE(OrvLayerMaskExt::Contains(five, 4));
  // 63 & 31 is 31, the top bit. The static_assert also requires that Contains can be evaluated at
  // compile time.
  static_assert(OrvLayerMaskExt::Contains(engine::LayerMask(1u << 31), 63));
}

}  // namespace
