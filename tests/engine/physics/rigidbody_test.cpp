/*
 * Checks how bodies answer gravity, forces, transform writes, frozen axes and kinematic moves, by
 * running a headless application for a set time and comparing poses and velocities with values
 * worked out by hand. Most tests build objects with the PhysicsScene helpers, run a frame so that
 * the bodies join the world, then act on them and step again. Small components placed on the balls
 * act from, or count, the frame hooks. Loops that reuse one application destroy their objects and
 * run a frame before the next case; the material test makes a new application for each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_scene.h"

namespace physics_test {
namespace {

using testing_support::kFrame;

class RigidbodyTest : public PhysicsScene {};

TEST_F(RigidbodyTest, BallFallsUnderGravityAndComesToRestOnTheFloor) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& ball = Ball("Ball", {0, 5, 0});
  const float dt = static_cast<float>(app.Options().fixedStep);

  app.Frame(kFrame);
  // Steps of v += g dt, then x += v dt: after n steps the ball fell g dt^2 n (n + 1) / 2.
  const int n = world.StepCount();
  // The formula below needs the exact count. With n = 4 the fall is 10 g dt^2, whereas the
  // continuous g t^2 / 2 would give 8 g dt^2, so the check also pins down the order of
  // integration: velocity first, then position.
  ASSERT_EQ(n, 4);
  EXPECT_NEAR(ball.GetTransform().Position().y, 5.0f - 9.81f * dt * dt * n * (n + 1) / 2.0f, 1e-5f);
  EXPECT_NEAR(Body(ball).Velocity().y, -9.81f * dt * n, 1e-4f);

  app.RunFor(3.0);
  EXPECT_NEAR(ball.GetTransform().Position().y, kBallRadius, 0.01f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(Body(ball).Velocity()), 0.05f);
}

// A sleeping body isn't moved by gravity, so losing its support has to wake it. Both ways of
// losing the floor are tried, as each must reach the bodies that rested on it.
TEST_F(RigidbodyTest, ASleepingBallFallsWhenItsFloorGoes) {
  struct Case {
    const char* what;
    bool deactivate;  // or destroy
  };
  for (const Case& c : {Case{"floor destroyed", false}, Case{"floor deactivated", true}}) {
    SCOPED_TRACE(c.what);
    SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = Ball("Ball", {0, 1, 0});
    app.RunFor(4.0);
    ASSERT_TRUE(Body(ball).IsSleeping());
    if (c.deactivate) {
      floor.SetActive(false);
    } else {
      floor.Destroy();
    }
    app.RunFor(0.5);
    EXPECT_FALSE(Body(ball).IsSleeping());
    // Half a second of free fall from y = 0.25 covers about 1.2 units, ending near -1, so the
    // limit leaves room for a late wake-up but not for a ball that stays asleep.
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
    ball.Destroy();
    // The other case has destroyed the floor already; a deactivated one still exists and would be
    // left over for the next case.
    if (c.deactivate) floor.Destroy();
    app.Frame(kFrame);
  }
}

// A ball held on a slope by a kinematic blade, long past the time a free ball takes to fall
// asleep, rolls on as soon as the blade moves out of its way (however the blade is moved).
TEST_F(RigidbodyTest, ABallHeldOnASlopeByAKinematicBladeRollsWhenTheBladeMovesAway) {
  struct Case {
    const char* what;
    bool swing;  // turned away by its angular velocity, or lifted by MovePosition
  };
  for (const Case& c : {Case{"blade swung away", true}, Case{"blade lifted away", false}}) {
    SCOPED_TRACE(c.what);
    const Quat tilt = glm::angleAxis(glm::radians(-12.5f), Vec3(0, 0, 1));  // down to the right
    SceneObject& shelf = Box("Shelf", {0, 0, 0}, {6, 0.25f, 1.2f});
    shelf.GetTransform().SetRotation(tilt);
    // The blade stands across the slope below the ball, pivoting about its top end.
    SceneObject& blade = scene.CreateObject("Blade");
    // Only the position is tilted: the blade itself hangs upright in world space. Its pivot is at
    // about (1.24, 0.96) and its foot ends about 0.1 above the shelf, far too low for a ball 0.5
    // across to pass under.
    blade.GetTransform().SetPosition(tilt * Vec3(1.0f, 1.2f, 0));
    auto& bar = blade.AddComponent<BoxCollider>();
    bar.SetSize({0.3f, 1.0f, 1.2f});
    bar.SetCenter({0, -0.5f, 0});
    blade.AddComponent<Rigidbody>().SetKinematic(true);
    // Measured along the slope's normal: half the shelf's thickness, the ball's radius and a gap
    // of 0.01, so that the ball starts just clear of the surface.
    SceneObject& ball = Ball("Ball", tilt * Vec3(0.0f, 0.125f + kBallRadius + 0.01f, 0));
    app.RunFor(4.0);
    const Vec3 held = ball.GetTransform().Position();
    ASSERT_LT(glm::length(Body(ball).Velocity()), 0.05f) << "the ball rests against the blade";
    // The ball starts at x = 0.08 and the blade's near face is at about 1.09, so a held ball has
    // its centre near 0.84. This rules out a ball that merely stuck where it was put.
    ASSERT_GT(held.x, 0.5f) << "the ball rolled down to the blade";

    if (c.swing) {
      Body(blade).SetAngularVelocity({0, 0, glm::radians(720.0f)});  // its foot swings down the slope, off the ball
      // 720 degrees per second for 0.125 s is a quarter turn, which leaves the bar level at the
      // height of its pivot, above the ball's path. The velocity must then be cleared, or the
      // blade would keep turning and come round again.
      app.RunFor(0.125);
      Body(blade).SetAngularVelocity({0, 0, 0});
    } else {
      Body(blade).MovePosition(blade.GetTransform().Position() + Vec3(0, 3, 0));
    }
    app.RunFor(0.5);
    EXPECT_FALSE(Body(ball).IsSleeping());
    EXPECT_GT(ball.GetTransform().Position().x, held.x + 0.1f);
    EXPECT_GT(Body(ball).Velocity().x, 0.3f);
    ball.Destroy();
    blade.Destroy();
    shelf.Destroy();
    app.Frame(kFrame);
  }
}

// Gravity is turned onto z to show that no axis is built in. One second at -4 gives a velocity of
// -4, while the body that opted out must not move at all, hence the exact comparisons.
TEST_F(RigidbodyTest, GravityIsAWorldSettingAndBodiesMayOptOut) {
  world.SetGravity({0, 0, -4});
  SceneObject& falling = Ball("Falling", {0, 0, 0});
  SceneObject& floating = Ball("Floating", {5, 0, 0});
  Body(floating).SetUseGravity(false);
  app.RunFor(1.0);
  EXPECT_NEAR(Body(falling).Velocity().z, -4.0f, 1e-3f);
  EXPECT_NEAR(Body(falling).Velocity().y, 0.0f, 1e-6f);
  EXPECT_EQ(Body(floating).Velocity(), Vec3(0.0f));
  EXPECT_EQ(floating.GetTransform().Position(), Vec3(5, 0, 0));
}

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  Vec3 free;  // 1 where the axis stays free
};

class FreezeTest : public RigidbodyTest, public ::testing::WithParamInterface<FreezeCase> {};

// Goes through the ways a velocity can change: direct writes, instant forces and a hit from
// another ball. The hitter is offset by 0.1 in y, so that a contact with a ball still at the
// origin pushes along both x and y.
TEST_P(FreezeTest, FrozenAxesHoldAgainstVelocityWritesImpulsesAndContacts) {
  const FreezeCase& c = GetParam();
  world.SetGravity({0, 0, 0});
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  Rigidbody& rb = Body(ball);
  rb.SetConstraints(c.constraints);
  SceneObject& hitter = Ball("Hitter", {-1, 0.1f, 0});
  Body(hitter).SetVelocity({6, 0, 0});
  // Lets both bodies join the world, so that the writes below go to live bodies.
  app.Frame(kFrame);

  rb.SetVelocity({1, 2, 3});
  EXPECT_EQ(rb.Velocity(), Vec3(1, 2, 3) * c.free);
  rb.AddForce({1, 1, 1}, ForceMode::VelocityChange);
  rb.AddForce({1, 1, 1}, ForceMode::Impulse);
  // Each AddForce adds 1 per axis, the impulse because the ball's mass is 1. With X frozen the
  // velocity goes from (0, 2, 3) to (0, 4, 5).
  EXPECT_EQ(rb.Velocity(), Vec3(3, 4, 5) * c.free);
  rb.SetAngularVelocity({1, 2, 3});
  // Rotation is frozen as a whole or not at all in these cases, so one factor serves all three
  // axes.
  const Vec3 freeSpin = HasAll(c.constraints, RigidbodyConstraints::FreezeRotation) ? Vec3(0.0f) : Vec3(1.0f);
  EXPECT_EQ(rb.AngularVelocity(), Vec3(1, 2, 3) * freeSpin);

  app.RunFor(0.5);  // the hitter has struck the ball by now
  const Vec3 p = ball.GetTransform().Position();
  for (int axis = 0; axis < 3; ++axis) {
    if (c.free[axis] == 0.0f) {
      // Exactly zero, not just near it: the ball began at the origin, and a frozen axis may not
      // pick up even a rounding error.
      EXPECT_EQ(p[axis], 0.0f) << "axis " << axis;
      EXPECT_EQ(rb.Velocity()[axis], 0.0f) << "axis " << axis;
    }
  }
  if (freeSpin == Vec3(0.0f)) {
    EXPECT_TRUE(ApproximatelyEqual(ball.GetTransform().Rotation(), kIdentityRotation));
  }
}

// The last argument names each case in the test's output. Googletest needs these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Constraints, FreezeTest,
                         ::testing::Values(FreezeCase{"X", RigidbodyConstraints::FreezePositionX, {0, 1, 1}},
                                           FreezeCase{"YZ",
                                                      RigidbodyConstraints::FreezePositionY |
                                                          RigidbodyConstraints::FreezePositionZ,
                                                      {1, 0, 0}},
                                           FreezeCase{"Rotation", RigidbodyConstraints::FreezeRotation, {1, 1, 1}},
                                           FreezeCase{"All", RigidbodyConstraints::FreezeAll, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Velocities are read straight after AddForce, with no step between. The change of 3 is the same
// for each mass, while the impulse of 2 gives 20, 2 and 0.04 for masses of 0.1, 1 and 50.
TEST_F(RigidbodyTest, InstantModesChangeVelocityAtOnceAndOnlyImpulseDependsOnMass) {
  world.SetGravity({0, 0, 0});
  for (float mass : {0.1f, 1.0f, 50.0f}) {
    SCOPED_TRACE(mass);
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    Rigidbody& rb = Body(ball);
    rb.SetMass(mass);
    app.Frame(kFrame);
    rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(rb.Velocity(), Vec3(3, 0, 0));
    rb.AddForce({0, 2, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().y, 2.0f / mass, 1e-5f);
    ball.Destroy();
    app.Frame(kFrame);
  }
}

// Force and Acceleration are held until the next step and then applied over its length. With mass
// 2, a force of 4 adds 2 dt to the velocity, and an acceleration of 4 adds 4 dt whatever the mass.
// The last step must add nothing, as a force isn't kept.
TEST_F(RigidbodyTest, ContinuousModesActDuringTheNextStep) {
  world.SetGravity({0, 0, 0});
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  Rigidbody& rb = Body(ball);
  rb.SetMass(2.0f);
  Step();
  const float dt = static_cast<float>(app.Options().fixedStep);
  rb.AddForce({4, 0, 0}, ForceMode::Force);
  rb.AddForce({0, 4, 0}, ForceMode::Acceleration);
  EXPECT_EQ(rb.Velocity(), Vec3(0.0f));
  Step();
  EXPECT_NEAR(rb.Velocity().x, 4.0f / 2.0f * dt, 1e-6f);
  EXPECT_NEAR(rb.Velocity().y, 4.0f * dt, 1e-6f);
  Step();  // forces last one step
  EXPECT_NEAR(rb.Velocity().x, 4.0f / 2.0f * dt, 1e-6f);
}

// The new position must replace the body's pose before the step rather than be overwritten by it:
// the ball ends one step of travel, 2 dt, beyond x = 10. Nothing moves it in y, so that value must
// come back exactly.
TEST_F(RigidbodyTest, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  world.SetGravity({0, 0, 0});
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  Body(ball).SetVelocity({2, 0, 0});
  app.Frame(kFrame);
  ball.GetTransform().SetPosition({10, 10, 0});
  Step();
  const float dt = static_cast<float>(app.Options().fixedStep);
  EXPECT_NEAR(ball.GetTransform().Position().x, 10.0f + 2.0f * dt, 1e-5f);
  EXPECT_EQ(ball.GetTransform().Position().y, 10.0f);
  EXPECT_EQ(Body(ball).Velocity(), Vec3(2, 0, 0));
}

// Where game code moves a ball from: each move must reach its body at the next step, however
// little else moved since the body's pose was last written back.
enum class MoveFrom { Update, FixedUpdate, TriggerReport, Parent };

// Moves a transform once, from the hook that from_ selects, so that its object ends up at to_. It
// waits until armed is set, which lets the test run a first step undisturbed, and clears armed
// when it has moved, which shows the test that the hook ran.
class Teleporter : public Component {
 public:
  Teleporter(MoveFrom from, Transform& moved, Vec3 to) : from_(from), moved_(&moved), to_(to) {}
  void FixedUpdate() override {
    if (from_ == MoveFrom::FixedUpdate) Move();
  }
  void Update() override {
    if (from_ == MoveFrom::Update || from_ == MoveFrom::Parent) Move();
  }
  void OnTriggerStay(Collider&) override {
    if (from_ == MoveFrom::TriggerReport) Move();  // after the step has written the ball's pose back
  }
  bool armed = false;

 private:
  void Move() {
    if (!armed) return;
    armed = false;
    const Vec3 offset = GetTransform().Position() - moved_->Position();  // none when it moves the ball itself
    // When the parent is moved, subtracting the offset makes the child land on to_. A ball 4 dt
    // ahead of its holder in x sends the holder to (3 - 4 dt, 7, -2), and the ball arrives at (3,
    // 7, -2).
    moved_->SetPosition(to_ - offset);
  }
  MoveFrom from_;
  Transform* moved_;
  Vec3 to_;
};

class TeleportTest : public PhysicsScene, public testing::WithParamInterface<MoveFrom> {};

TEST_P(TeleportTest, AMoveByGameCodeReachesTheBodyAtTheNextStep) {
  world.SetGravity({0, 0, 0});
  SceneObject& holder = scene.CreateObject("Holder");
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  ball.GetTransform().SetParent(&holder.GetTransform());
  // Surrounds the ball from the start, so the first step begins the overlap and the second, by
  // then with the teleporter armed, reports OnTriggerStay. Being a trigger, it doesn't push the
  // ball.
  Box("Zone", {0, 0, 0}, {4, 4, 4}, /*trigger=*/true);
  const Vec3 to(3, 7, -2);
  auto& teleporter = ball.AddComponent<Teleporter>(
      GetParam(), GetParam() == MoveFrom::Parent ? holder.GetTransform() : ball.GetTransform(), to);
  Body(ball).SetVelocity({2, 0, 0});
  const float dt = static_cast<float>(app.Options().fixedStep);

  Step();  // the ball joins and moves once
  ASSERT_NEAR(ball.GetTransform().Position().x, 2.0f * dt, 1e-6f);
  teleporter.armed = true;
  Step();  // moved before this step (FixedUpdate) or after it
  Step();
  // A move in FixedUpdate comes before the second step's physics, so both later steps carry the
  // ball on, by 4 dt in all. The other moves come after it and leave only the third step, 2 dt.
  const int stepsSinceMove = GetParam() == MoveFrom::FixedUpdate ? 2 : 1;
  EXPECT_FALSE(teleporter.armed);
  EXPECT_NEAR(glm::distance(ball.GetTransform().Position(), to + Vec3(2.0f * dt * stepsSinceMove, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(Body(ball).Velocity(), Vec3(2, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Moves, TeleportTest,
                         testing::Values(MoveFrom::Update, MoveFrom::FixedUpdate, MoveFrom::TriggerReport,
                                         MoveFrom::Parent));

// The ball's own local scale is never touched, so the collider has to notice a change made further
// up. A collider left at its old radius would let the ball sink from y = 0.5 back to 0.25. Scaling
// back to 1 and dropping the ball again checks that it shrinks as well.
TEST_F(RigidbodyTest, ABallScaledThroughItsParentAfterJoiningRestsOnItsNewSize) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& holder = scene.CreateObject("Holder");
  SceneObject& ball = Ball("Ball", {0, 1, 0});
  ball.GetTransform().SetParent(&holder.GetTransform());
  app.RunFor(2.0);
  ASSERT_NEAR(ball.GetTransform().Position().y, kBallRadius, 0.01f);
  holder.GetTransform().SetLocalScale(Vec3(2.0f));  // the ball, at y 0.25 under it, is now at 0.5
  app.RunFor(2.0);
  EXPECT_NEAR(ball.GetTransform().Position().y, 2.0f * kBallRadius, 0.01f);
  holder.GetTransform().SetLocalScale(Vec3(1.0f));
  ball.GetTransform().SetPosition({0, 1, 0});
  app.RunFor(2.0);
  EXPECT_NEAR(ball.GetTransform().Position().y, kBallRadius, 0.01f);
}

// A fully frozen body isn't moved by physics, gravity included, but must still follow its parent.
// Thirty frames of 3 degrees make a quarter turn, which takes (0, 2, 0) to (-2, 0, 0). The local
// position is checked too, since writing a stale world pose back would show up there as drift.
TEST_F(RigidbodyTest, FrozenChildBodyRidesAlongWithItsTurningParent) {
  // A parked ball inside a container that game code turns.
  SceneObject& container = scene.CreateObject("Container");
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  ball.GetTransform().SetParent(&container.GetTransform());
  ball.GetTransform().SetLocalPosition({0, 2, 0});
  Body(ball).SetConstraints(RigidbodyConstraints::FreezeAll);
  app.Frame(kFrame);
  for (int frame = 1; frame <= 30; ++frame) {
    container.GetTransform().SetLocalRotation(Euler(0, 0, 3.0f * frame));
    app.Frame(kFrame);
  }
  const Vec3 expected = Euler(0, 0, 90) * Vec3(0, 2, 0);
  EXPECT_NEAR(glm::distance(ball.GetTransform().Position(), expected), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(ball.GetTransform().LocalPosition() - Vec3(0, 2, 0)), 0.0f, 1e-4f);
}

// The plank covers x from -1 to 1, and its top is at y = 0.5. Had the shape moved along with the
// centre of mass, it would cover -0.5 to 1.5, and the ball at x = -0.8 would miss it and rest at
// 0.25 instead of 0.75.
TEST_F(RigidbodyTest, ACentreOfMassMovesThePivotNotTheShape) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& plank = Box("Plank", {0, 0.25f, 0}, {2, 0.5f, 1});
  plank.AddComponent<Rigidbody>().SetCenterOfMass({0.5f, 0, 0});
  SceneObject& ball = Ball("Ball", {-0.8f, 2, 0});  // over the plank's left end only
  app.RunFor(2.0);
  EXPECT_NEAR(plank.GetTransform().Position().y, 0.25f, 0.01f);
  EXPECT_NEAR(plank.GetTransform().Position().x, 0.0f, 0.01f);
  EXPECT_NEAR(Body(plank).WorldCenterOfMass().x, 0.5f, 0.01f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f + kBallRadius, 0.01f);  // it rests on the plank
}

// Counts the frame hooks it gets.
class HookCounter : public Component {
 public:
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++update; }
  void LateUpdate() override { ++late; }
  int fixed = 0, update = 0, late = 0;
};

TEST_F(RigidbodyTest, FrameHooksStillReachOtherComponentsOfABallsObject) {
  // The hook passes skip the physics components, not the components beside them, however
  // and whenever those come.
  SceneObject& before = scene.CreateObject("Before");
  // This counter comes before the physics components, the second after them, and the third only
  // once its object has been stepped. Whatever decides which objects get hooks must cope with all
  // three orders.
  HookCounter& first = before.AddComponent<HookCounter>();
  before.AddComponent<Rigidbody>();
  before.AddComponent<SphereCollider>();
  SceneObject& after = Ball("After", {3, 0, 0});
  HookCounter& second = after.AddComponent<HookCounter>();
  SceneObject& later = Ball("Later", {6, 0, 0});
  Step(2);
  HookCounter& third = later.AddComponent<HookCounter>();  // to a live object already stepped
  Step(3);
  // Each Step is one frame with one fixed step, so the three counts must agree. The third counter
  // missed the first two frames and has 3 of the 5.
  for (const auto& [counter, steps] : {std::pair{&first, 5}, {&second, 5}, {&third, 3}}) {
    EXPECT_EQ(counter->fixed, steps);
    EXPECT_EQ(counter->update, steps);
    EXPECT_EQ(counter->late, steps);
  }
  // Once its counter has gone, the object holds only physics components; the others go on.
  first.Destroy();
  Step(1);
  EXPECT_EQ(second.fixed, 6);
  EXPECT_EQ(third.update, 4);
  EXPECT_LT(before.GetTransform().Position().y, 0.0f);  // the ball itself still falls
}

// The centre of mass is put at the arm's right end, so turning about it must carry the object's
// origin along an arc. A body that turned about its origin would leave the position at zero.
TEST_F(RigidbodyTest, KinematicBodyTurnsAboutItsCentreOfMass) {
  SceneObject& arm = Box("Arm", {0, 0, 0}, {2, 0.2f, 1});
  Rigidbody& rb = arm.AddComponent<Rigidbody>();
  rb.SetKinematic(true);
  rb.SetCenterOfMass({1, 0, 0});
  app.Frame(kFrame);
  rb.SetAngularVelocity({0, 0, glm::radians(90.0f)});
  app.RunFor(1.0);
  // A quarter turn about (1, 0, 0): the origin went from (0, 0, 0) to (1, -1, 0).
  EXPECT_NEAR(glm::distance(rb.WorldCenterOfMass(), Vec3(1, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(arm.GetTransform().Position(), Vec3(1, -1, 0)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A flipper: a kinematic bar turning about its pivot at the object's origin.
class KinematicFlipperTest : public PhysicsScene {
 protected:
  // The bar reaches from x = 0 to 2, with its top at y = 0.15. The balls start 0.01 above it and
  // 0.6 apart, more than their width of 0.5, so they touch neither the bar nor each other at
  // first. The closing frame lets the bodies join before a test reads or drives them.
  void SetUp() override {
    auto& bar = flipper.AddComponent<BoxCollider>();
    bar.SetSize({2, 0.3f, 1});
    bar.SetCenter({1, 0, 0});
    flipper.AddComponent<Rigidbody>().SetKinematic(true);
    // Balls lying on the bar, in the way of its swing.
    for (float x : {0.6f, 1.2f, 1.8f}) balls.push_back(&Ball("Ball", {x, 0.15f + kBallRadius + 0.01f, 0}));
    app.Frame(testing_support::kFrame);
  }
  Rigidbody& Flipper() { return *flipper.GetComponent<Rigidbody>(); }

  SceneObject& flipper = scene.CreateObject("Flipper");
  // Plain pointers to objects that belong to the scene.
  std::vector<SceneObject*> balls;
};

// A kinematic body must follow its orders exactly, whatever it hits. The angle is compared after
// each step and not just at the end, so a single step in which a ball held the bar back would
// show.
TEST_F(KinematicFlipperTest, SwingsExactlyThroughBallsStopsAndReturnsExactly) {
  const Quat idle = Flipper().Rotation();
  const float degreesPerStep = 720.0f * static_cast<float>(app.Options().fixedStep);
  Flipper().SetAngularVelocity({0, 0, glm::radians(720.0f)});
  for (int step = 1; step <= 15; ++step) {
    Step();
    ASSERT_NEAR(AngleBetween(idle, Flipper().Rotation()), degreesPerStep * step, 2e-3f) << "step " << step;
  }
  float highest = 0.0f;
  for (SceneObject* b : balls) highest = std::max(highest, Body(*b).Velocity().y);
  // 720 degrees per second is about 12.6 radians per second, so the bar moves at about 7.5 under
  // the ball at x = 0.6, 15 at 1.2 and 23 at 1.8. A speed above 10 means a real hit.
  EXPECT_GT(highest, 10.0f);  // the balls were struck

  Flipper().SetAngularVelocity({0, 0, 0});
  const Quat stopped = Flipper().Rotation();
  Step(10);
  // Compared exactly: with no angular velocity the bar may not creep, even with balls about.
  EXPECT_EQ(Flipper().Rotation(), stopped);

  int steps = 0;
  // The limit of 100 ends the loop if the bar never gets back, and the count below then fails the
  // test.
  while (!ApproximatelyEqual(Flipper().Rotation(), idle) && steps < 100) {
    Flipper().MoveRotation(RotateTowards(Flipper().Rotation(), idle, degreesPerStep));
    Step();
    ++steps;
  }
  // The way back takes as many steps as the way out; any angle lost or gained in the swing or the
  // rest would be likely to cost another.
  EXPECT_EQ(steps, 15);
  // A quaternion and its negative stand for the same rotation, so the positive dot product also
  // asks for the same sign.
  EXPECT_GT(glm::dot(Flipper().Rotation(), idle), 0.9999999f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

struct BounceCase {
  PhysicsMaterialCombine ballRule, floorRule;
  float expected;  // bounciness the two use together
};

// The two surfaces may name different rules, and one of them has to win. The ball's bounciness is
// 0.8 and the floor's 0, so averaging gives 0.4, the minimum or the product 0 and the maximum 0.8.
TEST(PhysicsMaterialTest, SurfacesCombineTheirBouncinessByTheirRules) {
  using enum PhysicsMaterialCombine;
  // The second case shows Minimum beating Average, the third Maximum beating Average and the fifth
  // Maximum beating Multiply. The fourth gives 0 whichever of its rules applies.
  const BounceCase cases[] = {{Average, Average, 0.4f},
                              {Minimum, Average, 0.0f},
                              {Average, Maximum, 0.8f},
                              {Multiply, Minimum, 0.0f},
                              {Maximum, Multiply, 0.8f}};
  for (const BounceCase& c : cases) {
    // Puts both rules into one number: the tens are the ball's, the units the floor's.
    SCOPED_TRACE(static_cast<int>(c.ballRule) * 10 + static_cast<int>(c.floorRule));
    Application app(testing_support::QuietOptions());
    Scene& table = app.Scenes().CreateScene("Table");
    SceneObject& floor = table.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    auto& box = floor.AddComponent<BoxCollider>();
    box.SetSize({10, 1, 10});
    box.SetMaterial({0.5f, 0.0f, Average, c.floorRule});
    SceneObject& ball = table.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 1.25f, 0});
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(kBallRadius);
    sphere.SetMaterial({0.5f, 0.8f, Average, c.ballRule});
    // The rebound is measured against the ball's own speed at impact, so no exact landing speed
    // has to be assumed. Later bounces are slower and can't change either maximum.
    float fastestDown = 0.0f, fastestUp = 0.0f;
    for (int step = 0; step < 150; ++step) {  // falls 1 unit, bounces once
      app.Frame(app.Options().fixedStep);
      fastestDown = std::max(fastestDown, -rb.Velocity().y);
      fastestUp = std::max(fastestUp, rb.Velocity().y);
    }
    // A fall of 1 unit lands at about 4.4, so a bounciness of 0.8 should send the ball up at about
    // 3.5, give or take 0.22.
    EXPECT_NEAR(fastestUp, c.expected * fastestDown, 0.05f * fastestDown);
  }
}

}  // namespace
}  // namespace physics_test
