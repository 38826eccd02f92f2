// The steer controllers: the three modes, strafing, touch drags over the passed axis, and the joystick form.

#include <gtest/gtest.h>

#include "character/control/ohc_joystick_steer_controller.h"
#include "character/control/ohc_steer_controller.h"
#include "tests/character/control/character_fixture.h"

namespace character_test {
namespace {

constexpr float kDt = static_cast<float>(kFrame);

class SteerTest : public CharacterFixture {
 protected:
  SceneObject& car = scene.CreateObject("Car");
  OhcJoystickSteerController& steer = MakeSteer();

  OhcJoystickSteerController& MakeSteer() {
    auto& s = car.AddComponent<OhcJoystickSteerController>();
    s.SetCurrentSpeed(4.0f);
    s.SetRotateSpeed(60.0f);
    return s;
  }
  Transform& T() { return car.GetTransform(); }
  void Place(const Vec3& position, float yaw) { T().SetPositionAndRotation(position, Euler(0, yaw, 0)); }
  void ExpectAt(const Vec3& position, float yaw) {
    EXPECT_NEAR(T().Position().x, position.x, 1e-5);
    EXPECT_NEAR(T().Position().y, position.y, 1e-5);
    EXPECT_NEAR(T().Position().z, position.z, 1e-5);
    EXPECT_NEAR(Yaw(T()), yaw, 1e-3);
  }
};

TEST_F(SteerTest, HorizontalTurnsAboutTheOwnUpAndRunsAlongTheNewForward) {
  steer.SetSteerMode(OhcSteerMode::Horizontal);
  Frame();
  Place(Vec3(0.0f), 90.0f);
  steer.Steer(1.0f, 0.7f);  // the vertical axis plays no part
  const float turned = 90.0f + 60.0f * kDt;
  const Vec3 forward(std::sin(turned * kDegToRad), 0, std::cos(turned * kDegToRad));
  ExpectAt(forward * (4.0f * kDt), turned);
}

TEST_F(SteerTest, WithoutRotationTheHorizontalAxisStrafesInTheObjectsOwnSpace) {
  steer.SetSteerMode(OhcSteerMode::Horizontal);
  steer.SetIsRotatable(false);
  Frame();
  struct Case {
    float h;
    Vec3 local;  // units of speed * frame time along own right (x) and forward (z)
  };
  for (const Case& c : {Case{1, {1, 0, 1}}, Case{-0.5f, {-0.5f, 0, 1}}, Case{0, {0, 0, 1}}}) {
    Place(Vec3(2, 0, 0), 90.0f);  // own forward is world +x, own right is world -z
    steer.Steer(c.h, 0.0f);
    ExpectAt(Vec3(2, 0, 0) + Vec3(c.local.z, 0, -c.local.x) * (4.0f * kDt), 90.0f);
  }
}

TEST_F(SteerTest, AllDirectionsLooksAlongTheWorldDirectionAndMovesThatWay) {
  Frame();
  struct Case {
    float h, v;
    float yaw;
  };
  for (const Case& c : {Case{1, 0, 90}, Case{0, -1, 180}, Case{-1, 1, -45}, Case{0.5f, 0.5f, 45}}) {
    Place(Vec3(0.0f), 10.0f);
    steer.Steer(c.h, c.v);
    const float yaw = Yaw(T());
    ExpectAt(Vec3(c.h, 0, c.v) * (4.0f * kDt), std::fabs(c.yaw) == 180.0f && yaw < 0 ? -180.0f : c.yaw);
  }
  // No direction: it neither moves nor turns.
  Place(Vec3(1, 2, 3), 33.0f);
  steer.Steer(0.0f, 0.0f);
  ExpectAt(Vec3(1, 2, 3), 33.0f);
  EXPECT_TRUE(IsFinite(T().Rotation()));
  // Not rotatable: it moves without turning.
  steer.SetIsRotatable(false);
  steer.Steer(0.0f, 1.0f);
  ExpectAt(Vec3(1, 2, 3 + 4.0f * kDt), 33.0f);
}

TEST_F(SteerTest, VerticalDoesNothing) {
  steer.SetSteerMode(OhcSteerMode::Vertical);
  Hold({100, 100});
  Place(Vec3(1, 0, 1), 20.0f);
  steer.Steer(1.0f, 1.0f);
  steer.Steer();
  ExpectAt(Vec3(1, 0, 1), 20.0f);
}

TEST_F(SteerTest, AHorizontalTouchDragOverridesThePassedAxis) {
  steer.SetSteerMode(OhcSteerMode::Horizontal);
  steer.SetIsRotatable(false);  // strafing shows the axis used directly
  input.Push(InputEvent::Down(1, Vec2(100, 100)));
  Frame();
  struct Case {
    float dx, dy;  // the touch's movement this frame (pixels)
    float passed;
    float used;
  };
  // A drag's axis is its length * the touch's frame time * 3, signed by x (clamped to 1).
  const Case cases[] = {
      {5, 0, -1, 5 * kDt * 3},
      {-4, 3, 0.5f, -5 * kDt * 3},
      {0, 8, 0.25f, 0.25f},  // no horizontal movement: the passed value
      {40, 0, 0, 1},
  };
  Vec2 at(100, 100);
  for (const Case& c : cases) {
    at += Vec2(c.dx, c.dy);
    input.Push(InputEvent::Move(1, at));
    Frame();
    Place(Vec3(0.0f), 0.0f);
    steer.Steer(c.passed, 0.0f);
    ExpectAt(Vec3(c.used, 0, 1) * (4.0f * kDt), 0.0f);
  }
  Frame();  // the finger rests: the passed value again
  Place(Vec3(0.0f), 0.0f);
  steer.Steer(-0.5f, 0.0f);
  ExpectAt(Vec3(-0.5f, 0, 1) * (4.0f * kDt), 0.0f);
}

TEST_F(SteerTest, TheJoystickFormSteersWithThePadsAxes) {
  MakePad();
  Hold({50, -50});
  Place(Vec3(0.0f), 0.0f);
  steer.Steer();  // all directions: toward (0.5, 0, -0.5)
  ExpectAt(Vec3(0.5f, 0, -0.5f) * (4.0f * kDt), 135.0f);
  Release();
  Place(Vec3(0.0f), 0.0f);
  steer.Steer();
  ExpectAt(Vec3(0.0f), 0.0f);
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(SteerTest, TheJoystickFormWithoutAJoystickWarnsOnceAndStays) {
  Frame();
  for (int i = 0; i < 4; ++i) steer.Steer();
  ExpectAt(Vec3(0.0f), 0.0f);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning, "The joystick steer controller finds no joystick"), 1u);
  EXPECT_EQ(Warnings(), 1u);
}

}  // namespace
}  // namespace character_test
