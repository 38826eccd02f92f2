/*
 * Follows bursts of particles from their start, through ageing as the application runs frames, to
 * their end. Each test has its own application and scene and gets its system from Make, then
 * changes settings and calls Play or Restart itself where it needs a burst with other values.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(bool playOnEnable, int count = 12) {
    SceneObject& obj = scene.CreateObject("Sparks");
    obj.GetTransform().SetPosition({1, 2, 3});
    // Enabling may play a burst at once, so the object stays inactive until the count, lifetime
    // and flag are set.
    obj.SetActive(false);
    auto& ps = obj.AddComponent<ParticleSystem>();
    ps.count = count;
    ps.lifetime = 0.5f;
    ps.playOnEnable = playOnEnable;
    obj.SetActive(true);
    return ps;
  }

  // Declared before the scene, whose reference is initialised from it.
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
};

TEST_F(ParticleSystemTest, PlaysOnEnableUnlessToldNot) {
  ParticleSystem& on = Make(true);
  EXPECT_TRUE(on.IsPlaying());
  EXPECT_EQ(on.Particles().size(), 12u);
  for (const Particle& p : on.Particles()) EXPECT_EQ(p.position, Vec3(1, 2, 3));

  ParticleSystem& off = Make(false);
  EXPECT_FALSE(off.IsPlaying());
  EXPECT_TRUE(off.Particles().empty());
}

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeOnGameTimeThenEnds) {
  ParticleSystem& ps = Make(false, 30);
  ps.gravity = {0, -10, 0};
  ps.Play();
  ASSERT_EQ(ps.Particles().size(), 30u);
  app.RunFrames(15);  // 0.25 s: half the lifetime
  ASSERT_EQ(ps.Particles().size(), 30u);
  const Particle& p = ps.Particles().front();
  EXPECT_NEAR(p.age, 0.25f, 1e-3f);
  // Half way the colour and the size are half way too.
  EXPECT_NEAR(ps.ColorOf(p).a, 0.5f * (ps.startColor.a + ps.endColor.a), 0.02f);
  EXPECT_NEAR(ps.SizeOf(p), 0.5f * (ps.size + ps.endSize), 0.01f);
  // 15 + 16 = 31 frames are about 0.517 s, just past the 0.5 s lifetime.
  app.RunFrames(16);
  EXPECT_TRUE(ps.Particles().empty());
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, StopClearsAndRestartPlaysAFreshBurst) {
  ParticleSystem& ps = Make(true, 8);
  app.RunFrames(10);
  // After 10 frames, about 0.17 s, the first 8 particles are still alive, so 8 + 8 = 16.
  ps.Play();  // a second burst joins the first
  EXPECT_EQ(ps.Particles().size(), 16u);
  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.Particles().empty());
  ps.Restart();
  ASSERT_EQ(ps.Particles().size(), 8u);
  for (const Particle& p : ps.Particles()) EXPECT_EQ(p.age, 0.0f);
}

TEST_F(ParticleSystemTest, SpeedsAndDirectionsStayInTheirRanges) {
  ParticleSystem& ps = Make(false, 200);
  ps.speedMin = 2.0f;
  ps.speedMax = 4.0f;
  ps.spreadAngle = 30.0f;
  ps.GetTransform().SetRotation(Euler({0, 90, 0}));  // forward is +x
  ps.Play();
  for (const Particle& p : ps.Particles()) {
    const float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 2.0f - 1e-4f);
    EXPECT_LE(speed, 4.0f + 1e-4f);
    // The x share of the velocity is the cosine of its angle to forward, so spreadAngle is
    // measured from the axis: at least cos 30, about 0.866.
    EXPECT_GE(p.velocity.x / speed, std::cos(30.0f * kDegToRad) - 1e-4f);
  }
}

TEST_F(ParticleSystemTest, DrawsNothingFromTheGamesRandomSource) {
  // A copy of the generator: both give the same next number only if the bursts drew nothing from
  // the original.
  Random before = app.Rng();
  Make(true, 50).Restart();
  EXPECT_EQ(app.Rng().Range(0, 1000000), before.Range(0, 1000000));
}

TEST_F(ParticleSystemTest, BadSettingsMakeNoParticles) {
  ParticleSystem& ps = Make(false);
  // NaN is tried too because it compares false with everything, so a plain "zero or less" test
  // would miss it.
  for (float life : {0.0f, -1.0f, std::nanf("")}) {
    ps.lifetime = life;
    ps.Play();
    EXPECT_FALSE(ps.IsPlaying()) << life;
  }
  // A valid lifetime again, so that only the negative count can prevent the burst.
  ps.lifetime = 1.0f;
  ps.count = -5;
  ps.Play();
  EXPECT_FALSE(ps.IsPlaying());
}

}  // namespace
