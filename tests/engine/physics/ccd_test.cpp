// Fast balls never pass through thin walls or swinging flippers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/physics_scene.h"

namespace physics_test {
namespace {

struct FastBall {
  float speed;       // world units per second
  float incidence;   // degrees from the wall's normal
  double fixedStep;  // seconds
};

std::string Name(const ::testing::TestParamInfo<FastBall>& info) {
  return "Speed" + std::to_string(static_cast<int>(info.param.speed)) + "Angle" +
         std::to_string(static_cast<int>(info.param.incidence)) + "Hz" +
         std::to_string(static_cast<int>(std::lround(1.0 / info.param.fixedStep)));
}

// Each case runs once per phase: the ball starts a fraction of one step's travel further
// back, so that every alignment of its steps with the wall is tried.
constexpr int kPhases = 8;
constexpr float kThickness = 0.1f;

class TunnellingTest : public ::testing::TestWithParam<FastBall> {
 protected:
  static ApplicationOptions Options() {
    ApplicationOptions o = testing_support::QuietOptions();
    o.fixedStep = GetParam().fixedStep;
    return o;
  }
  static PhysicsMaterial Bouncy() {
    PhysicsMaterial m;
    m.friction = 0.0f;
    m.bounciness = 1.0f;
    m.bounceCombine = PhysicsMaterialCombine::Maximum;
    return m;
  }
  static SceneObject& Ball(Scene& scene, const Vec3& position, const Vec3& velocity) {
    SceneObject& ball = scene.CreateObject("Ball");
    ball.GetTransform().SetPosition(position);
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb.SetVelocity(velocity);
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(kBallRadius);
    sphere.SetMaterial(Bouncy());
    return ball;
  }
};

TEST_P(TunnellingTest, BallNeverPassesThroughAThinWall) {
  const FastBall& c = GetParam();
  for (int phase = 0; phase < kPhases; ++phase) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    Application app(Options());
    Scene& scene = app.Scenes().CreateScene("Table");
    SceneObject& wall = scene.CreateObject("Wall");
    auto& box = wall.AddComponent<BoxCollider>();
    box.SetSize({kThickness, 20, 20});
    box.SetMaterial(Bouncy());

    const float a = glm::radians(c.incidence);
    const Vec3 direction(std::cos(a), std::sin(a), 0);
    const float back = 3.0f + c.speed * static_cast<float>(c.fixedStep) * phase / kPhases;
    SceneObject& ball = Ball(scene, -direction * back, direction * c.speed);

    float deepest = -1.0f;
    for (int step = 0; step < 120; ++step) {
      app.Frame(c.fixedStep);
      deepest = std::max(deepest, ball.GetTransform().Position().x);
    }
    EXPECT_LT(deepest, 0.0f);  // the centre never reached the middle of the wall
    const Vec3 v = ball.GetComponent<Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, -direction.x * c.speed, 0.02f * c.speed);  // and it bounced back
  }
}

TEST_P(TunnellingTest, BallNeverPassesThroughASwingingFlipper) {
  const FastBall& c = GetParam();
  const float swing = 720.0f;  // degrees per second
  for (int phase = 0; phase < kPhases; ++phase) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    Application app(Options());
    Scene& scene = app.Scenes().CreateScene("Table");
    // A bar from its pivot at the origin to x = 2, swinging up from -30 to +30 degrees.
    SceneObject& flipper = scene.CreateObject("Flipper");
    flipper.GetTransform().SetRotation(Euler(0, 0, -30));
    auto& box = flipper.AddComponent<BoxCollider>();
    box.SetSize({2, kThickness, 1});
    box.SetCenter({1, 0, 0});
    box.SetMaterial(Bouncy());
    auto& rb = flipper.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    rb.SetAngularVelocity({0, 0, glm::radians(swing)});

    // The ball comes down on the bar's outer half so as to meet it during the swing.
    const float a = glm::radians(c.incidence);
    const Vec3 direction(std::sin(a), -std::cos(a), 0);
    const Vec3 target(1.5f, 0, 0);
    const float meet = 30.0f / swing + static_cast<float>(c.fixedStep) * phase / kPhases;
    SceneObject& ball = Ball(scene, target - direction * (c.speed * meet), direction * c.speed);

    bool crossed = false;
    for (int step = 0; step < 120; ++step) {
      if (AngleBetween(flipper.GetTransform().Rotation(), Euler(0, 0, -30)) >= 60.0f) rb.SetAngularVelocity({0, 0, 0});
      app.Frame(c.fixedStep);
      const Vec3 local = glm::inverse(flipper.GetTransform().Rotation()) * ball.GetTransform().Position();
      if (local.x > 0.0f && local.x < 2.0f && local.y < 0.0f) crossed = true;
    }
    EXPECT_FALSE(crossed);
    const Vec3 away = glm::inverse(flipper.GetTransform().Rotation()) * ball.GetComponent<Rigidbody>()->Velocity();
    EXPECT_GT(away.y, 0.1f * c.speed) << "the ball was not struck back";  // it came in at local y < 0
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheDefaultStep, TunnellingTest,
                         ::testing::Values(FastBall{100, 0, 1.0 / 240}, FastBall{200, 0, 1.0 / 240},
                                           FastBall{100, 60, 1.0 / 240}, FastBall{200, 60, 1.0 / 240}),
                         Name);

}  // namespace
}  // namespace physics_test
