/*
 * Checks that playing an effect means activating its scene object, moved first if a position is
 * given, and that playing one already showing does not restart it. A probe component on the
 * effect's object counts how often it is enabled, which serves as the count of starts. The fixture
 * creates the effect inactive and hands it to the player before each test body runs.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "kit/effects/orv_effects_player.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// Counts how often the effect is (re)started.
class EffectProbe : public Component {
 public:
  int starts = 0;
  void OnEnable() override { ++starts; }
};

class EffectsPlayerTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  // Members are initialised in declaration order, and MakeEffect uses app, so app has to be
  // declared above this line.
  SceneObject& effect = MakeEffect();
  OrvEffectsPlayer& player = app.CreateObject("Effects").AddComponent<OrvEffectsPlayer>();

  EffectsPlayerTest() { player.effects = &effect; }
  SceneObject& MakeEffect() {
    SceneObject& e = app.CreateObject("Confetti");
    e.GetTransform().SetPosition({1, 2, 0});
    // Deactivated before the probe is added, so set-up does not enable the probe and the count is
    // still 0 at the first Play.
    e.SetActive(false);
    e.AddComponent<EffectProbe>();
    return e;
  }
  int Starts() const { return effect.GetComponent<EffectProbe>()->starts; }
};

TEST_F(EffectsPlayerTest, PlayActivatesTheEffectWhereItStandsAndASecondPlayChangesNothing) {
  player.Play();
  EXPECT_TRUE(effect.ActiveSelf());
  EXPECT_EQ(Starts(), 1);
  app.RunFrames(2);
  player.Play();
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(effect.GetTransform().Position(), Vec3(1, 2, 0));
}

TEST_F(EffectsPlayerTest, PlayAtMovesThenActivatesAndMovesAShowingEffectWithoutRestartingIt) {
  player.PlayAt({3, -4, 0.5f});
  EXPECT_TRUE(effect.ActiveSelf());
  EXPECT_EQ(effect.GetTransform().Position(), Vec3(3, -4, 0.5f));
  EXPECT_EQ(Starts(), 1);
  player.PlayAt({-1, 0, 0});
  EXPECT_EQ(effect.GetTransform().Position(), Vec3(-1, 0, 0));
  EXPECT_EQ(Starts(), 1);
}

TEST_F(EffectsPlayerTest, WithoutAnEffectPlayingWarnsAndDoesNothing) {
  player.effects = nullptr;
  player.Play();
  player.PlayAt({0, 0, 0});
  // One warning for each of the two calls.
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), 2u);
}

}  // namespace
