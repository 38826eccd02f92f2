// The character kit's view helpers on a real headless application: the camera follower after every frame,
// the drag rotation driven by a scripted pointer, and the line setter on the engine's line renderer.

#include <gtest/gtest.h>

#include <memory>

#include "character/camera/ohc_clamped_object_rotation_with_touch_and_mouse.h"
#include "character/camera/ohc_line_points_setter.h"
#include "character/camera/ohc_smooth_camera_follow.h"
#include "character/character_types.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/render/line_renderer.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Runs the character kit's view components in a headless application and reads the results back
// from transforms, rotations and line points. A test builds its objects, sets a component up,
// steps the application with Frames and only then looks, since following, dragging and line
// updates happen while frames run. The derived fixtures create their objects in member
// initialisers; these run after this base constructor, so the types are already registered by
// then. Tests that must stay quiet end by checking that Complaints is zero.
class CameraHelpersTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};

  CameraHelpersTest() { RegisterCharacterTypes(TypeRegistry::Of(app)); }

  // Steps by the fixed kFrame, so results depend on the frame count and not on the machine's
  // speed.
  void Frames(int n) { app.RunFrames(n, testing_support::kFrame); }
  size_t Complaints() { return app.GetLog().Count(LogLevel::Warning) + app.GetLog().Count(LogLevel::Error); }
};

using FollowTest = CameraHelpersTest;

TEST_F(FollowTest, WithoutSmoothingTheCameraSitsExactlyAtTheTargetPlusTheOffset) {
  SceneObject& car = app.CreateObject("Car");
  car.GetTransform().SetRotation(Euler(0, 90, 0));  // the offset does not turn with the target
  SceneObject& camera = app.CreateObject("Camera");
  auto& follow = camera.AddComponent<OhcSmoothCameraFollow>();
  EXPECT_FALSE(follow.SmoothFollow());
  EXPECT_FLOAT_EQ(follow.SmoothTime(), 0.5f);
  follow.SetTarget(&car.GetTransform());
  follow.SetFollowOffset({0, 6, -12});
  for (int i = 0; i < 30; ++i) {
    car.GetTransform().SetPosition({0.3f * i, 0, -0.7f * i});
    Frames(1);
    // Exact equality, not a tolerance: the camera must use the position the car was given for this
    // same frame. At i = 10 the car is at (3, 0, -7) and the camera at (3, 6, -19); one frame of
    // lag would already fail.
    EXPECT_EQ(camera.GetTransform().Position(), Vec3(0.3f * i, 6, -0.7f * i - 12)) << i;
  }
}

TEST_F(FollowTest, SmoothedItClosesInOnAStoppedTargetWithoutPassingIt) {
  SceneObject& car = app.CreateObject("Car");
  SceneObject& camera = app.CreateObject("Camera");
  auto& follow = camera.AddComponent<OhcSmoothCameraFollow>();
  follow.SetSmoothFollow(true);
  follow.SetTarget(&car.GetTransform());
  follow.SetFollowOffset({0, 2, -10});
  car.GetTransform().SetPosition({8, 0, 0});
  const Vec3 goal(8, 2, -10);
  // Taken before any frame runs, so the first pass of the loop is measured against the starting
  // distance; after that each frame is held to the one before it.
  float last = glm::length(goal - camera.GetTransform().Position());
  Frames(1);
  EXPECT_GT(glm::length(goal - camera.GetTransform().Position()), 0.5f);  // it lags behind
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    const Vec3 p = camera.GetTransform().Position();
    const float distance = glm::length(goal - p);
    EXPECT_LE(distance, last + 1e-5f) << i;
    EXPECT_LE(p.x, goal.x + 1e-5f) << i;  // never past the target on any axis
    EXPECT_LE(p.y, goal.y + 1e-5f) << i;
    EXPECT_GE(p.z, goal.z - 1e-5f) << i;
    last = distance;
    // With the frame before the loop this is the 122nd. The bound here is loose; the tight one
    // comes after all 240 passes.
    if (i == 120) {
      EXPECT_LT(distance, 0.2f);  // about settled after four smooth times
    }
  }
  EXPECT_LT(last, 0.01f);
}

TEST_F(FollowTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
  // Both passes share one application, so the second adds another Car and Camera beside what the
  // first left. The references keep them apart; nothing here looks objects up by name.
  for (bool smooth : {false, true}) {
    SceneObject& car = app.CreateObject("Car");
    SceneObject& camera = app.CreateObject("Camera");
    auto& follow = camera.AddComponent<OhcSmoothCameraFollow>();
    follow.SetSmoothFollow(smooth);
    follow.SetTarget(&car.GetTransform());
    follow.SetFollowOffset({1, 1, 1});
    car.GetTransform().SetPosition({5, 0, 0});
    Frames(10);
    car.Destroy();
    // Destroy takes effect at the end of a frame, so one must pass before Target reads null. The
    // resting position is taken after it, because the follower may still move the camera during
    // that frame.
    Frames(1);
    EXPECT_EQ(follow.Target(), nullptr);
    const Vec3 stopped = camera.GetTransform().Position();
    Frames(30);
    EXPECT_EQ(camera.GetTransform().Position(), stopped) << smooth;
  }
  EXPECT_EQ(Complaints(), 0u);
}

TEST(ClampAngleTest, AnglesAboveAHalfTurnStandForNegativeOnesAndResultsComeBackInAFullTurn) {
  struct Case {
    float angle, from, to, expected;
  };
  // The expected values follow three steps: bring the angle within a half turn of zero, clamp it,
  // then add 360 to a negative result. So 200 becomes -160, stops at -20 and comes back as 340,
  // while 1090 becomes 10 and stays. The half turn keeps its sign: 180 stops at 40, but -180 stops
  // at -20, giving 340.
  const Case cases[] = {
      {-30, -20, 40, 340}, {50, -20, 40, 40},   {10, -20, 40, 10},   {300, -20, 40, 340},
      {350, -20, 40, 350}, {200, -20, 40, 340}, {180, -20, 40, 40},  {-180, -20, 40, 340},
      {0, 0, 0, 0},        {345, 0, 0, 0},      {15, 0, 0, 0},       {370, -20, 40, 10},
      {-350, -20, 40, 10}, {1090, -20, 40, 10}, {-15, -20, 40, 345}, {40, -20, 40, 40},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(OhcClampedObjectRotationWithTouchAndMouse::ClampAngle(c.angle, c.from, c.to), c.expected)
        << c.angle << " in [" << c.from << ", " << c.to << "]";
  }
}

class DragTest : public CameraHelpersTest {
 protected:
  SceneObject& model = app.CreateObject("Model");
  OhcClampedObjectRotationWithTouchAndMouse& drag = model.AddComponent<OhcClampedObjectRotationWithTouchAndMouse>();

  DragTest() { Input::Of(app).SetScreenSize(540, 960); }

  // A finger down at `from`, then one move a frame to `to` in `steps` frames, then up.
  void Drag(Vec2 from, Vec2 to, int steps = 10) {
    // The 1 ms offset keeps the samples off the exact frame times, so rounding cannot push two
    // moves into one frame and leave another without any.
    const double t0 = app.GetTime().time + 0.001;
    ScriptInput script;
    script.Down(t0, 1, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
      script.Move(t0 + i * testing_support::kFrame, 1, p.x, p.y);
    }
    script.Up(t0 + (steps + 1) * testing_support::kFrame, 1, to.x, to.y);
    Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
    // The script spans steps + 1 frame lengths, so steps + 3 frames leave room for the release to
    // arrive before the next drag begins.
    Frames(steps + 3);
  }
  // Euler angles read back as 0 to 360, so a negative limit shows up as its full-turn equivalent:
  // -70 as 290, -20 as 340.
  Vec3 Angles() { return ToEuler(model.GetTransform().Rotation()); }
};

TEST_F(DragTest, DraggingRightYawsRightAndDraggingUpPitchesUpWithinTheLimits) {
  drag.minX = -20;
  drag.maxX = 30;
  drag.minY = -70;
  drag.maxY = 70;
  Drag({200, 400}, {260, 400});  // 60 px right: 60 x 5 / 60 = 5 degrees
  EXPECT_NEAR(Angles().y, 5.0f, 0.01f);
  EXPECT_NEAR(Angles().x, 0.0f, 0.01f);
  // Each drag goes on from the angles the last one left, which is why yaw is still 5 afterwards.
  // Here 48 x 5 / 60 = 4 degrees, and up is negative pitch, so it reads 356.
  Drag({200, 400}, {200, 448});  // 48 px up: pitch 4 degrees up
  EXPECT_NEAR(Angles().x, 356.0f, 0.01f);
  EXPECT_NEAR(Angles().y, 5.0f, 0.01f);
  Drag({200, 400}, {-3000, -3000}, 40);  // far left and down: both stop at their limits
  EXPECT_NEAR(Angles().y, 290.0f, 0.01f);
  EXPECT_NEAR(Angles().x, 30.0f, 0.01f);
  Drag({0, 0}, {4000, 4000}, 40);  // and the other way round
  EXPECT_NEAR(Angles().y, 70.0f, 0.01f);
  EXPECT_NEAR(Angles().x, 340.0f, 0.01f);
  EXPECT_NEAR(Angles().z, 0.0f, 0.01f);
}

TEST_F(DragTest, ALongFrameStopsAtTheLimitItHeadsForNotTheOppositeOne) {
  drag.minY = -60;
  drag.maxY = 60;
  drag.minX = -20;
  drag.maxX = 40;
  model.GetTransform().SetRotation(Euler(30, 50, 0));
  ScriptInput script;
  script.Down(0.0, 1, 100, 500).Move(0.01, 1, 600, 300);  // 500 px right, 200 px down in one long frame
  Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
  app.Frame(1.0 / 60.0);
  app.Frame(0.3);  // 0.3 s x 500 px x 5 = 750 degrees of yaw, 300 degrees of pitch
  EXPECT_NEAR(Angles().y, 60.0f, 0.01f);
  // Pitch is the telling axis: 30 + 300 = 330, which ClampAngle would take for -30 and stop at
  // -20, the limit on the other side. The drag headed for 40 and has to end there.
  EXPECT_NEAR(Angles().x, 40.0f, 0.01f);
}

TEST_F(DragTest, WithTheDefaultLimitsADragCannotTurnTheObjectAndRollIsPutBack) {
  model.GetTransform().SetRotation(Euler(0, 0, 25));
  Drag({100, 100}, {500, 900});
  EXPECT_TRUE(ApproximatelyEqual(model.GetTransform().Rotation(), kIdentityRotation));
  // The opposite direction on both axes, so that neither sign of movement gets past the default
  // limits.
  Drag({500, 900}, {0, 0});
  EXPECT_TRUE(ApproximatelyEqual(model.GetTransform().Rotation(), kIdentityRotation));
}

TEST_F(DragTest, WithoutAPressNothingTurns) {
  // Yaw is given room so that an unwanted turn could show, and the roll of 15 would reveal a
  // rotation rewritten without a press.
  drag.minY = -70;
  drag.maxY = 70;
  model.GetTransform().SetRotation(Euler(0, 10, 15));
  const Quat before = model.GetTransform().Rotation();
  Frames(20);
  EXPECT_TRUE(ApproximatelyEqual(model.GetTransform().Rotation(), before));  // the roll stays until a drag
}

class LineTest : public CameraHelpersTest {
 protected:
  SceneObject& hand = app.CreateObject("Hand");
  SceneObject& ball = app.CreateObject("Ball");
  SceneObject& lineObject = app.CreateObject("Line");
  // The renderer goes on before the setter and on the same object; a setter without one logs a
  // warning, as the last test shows.
  LineRenderer& line = lineObject.AddComponent<LineRenderer>();
  OhcLinePointsSetter& setter = lineObject.AddComponent<OhcLinePointsSetter>();

  LineTest() {
    hand.GetTransform().SetPosition({-1, 2, 0});
    ball.GetTransform().SetPosition({3, 0, 1});
    setter.SetStartPoint(&hand.GetTransform());
  }
};

TEST_F(LineTest, ItDrawsFromTheStartToTheTargetAndHidesWhenTheTargetGoesUntilANewOneIsSet) {
  setter.SetTarget(&ball.GetTransform());
  Frames(1);
  ASSERT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.GetPosition(0), Vec3(-1, 2, 0));
  EXPECT_EQ(line.GetPosition(1), Vec3(3, 0, 1));
  ball.GetTransform().SetPosition({4, 4, 4});
  hand.GetTransform().SetPosition({0, 1, 0});
  Frames(1);
  EXPECT_EQ(line.GetPosition(0), Vec3(0, 1, 0));
  EXPECT_EQ(line.GetPosition(1), Vec3(4, 4, 4));

  ball.Destroy();
  Frames(1);  // destroyed at the end of that frame
  Frames(1);
  EXPECT_EQ(line.PositionCount(), 0);
  // Five is a count the setter would not produce itself, so if it cleared the line again in a
  // later frame, the count would drop to 0.
  line.SetPositionCount(5);  // hidden once, not every frame
  Frames(3);
  EXPECT_EQ(line.PositionCount(), 5);

  SceneObject& other = app.CreateObject("Other");
  other.GetTransform().SetPosition({-2, -2, 0});
  setter.SetTarget(&other.GetTransform());
  // No frame has run since SetTarget, so the call itself must bring the line back with both
  // points, replacing the count of 5.
  ASSERT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.GetPosition(1), Vec3(-2, -2, 0));
  Frames(1);
  EXPECT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.GetPosition(0), Vec3(0, 1, 0));
  EXPECT_EQ(line.GetPosition(1), Vec3(-2, -2, 0));
  EXPECT_EQ(Complaints(), 0u);
}

// The fixture has already set the start point, so the target is the only thing lacking.
TEST_F(LineTest, WithoutATargetFromTheStartNoLineIsDrawn) {
  Frames(2);
  EXPECT_EQ(line.PositionCount(), 0);
}

TEST(LineSetterTest, WithoutALineRendererItSaysSoOnce) {
  Application app{testing_support::QuietOptions()};
  SceneObject& o = app.CreateObject("Lonely");
  o.AddComponent<OhcLinePointsSetter>();
  // Twenty frames, so a warning repeated every frame would be counted 20 times instead of once.
  app.RunFrames(20);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), 1u);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

}  // namespace
