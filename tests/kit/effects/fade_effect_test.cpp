/*
 * Checks a repeating alpha fade by attaching the effect to a label and reading the label's UiGroup
 * after a counted number of frames. Attaching the effect starts it, and 30 frames down plus 30 up
 * make one cycle, so the frame counts in the tests are places in a 60-frame cycle. Ending a
 * sequence completes it, which puts the alpha at 1.
 */
#include <algorithm>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "kit/effects/orv_continuous_canvas_group_fade_in_out_effect.h"
#include "tests/kit/effects/effects_fixture.h"

using namespace engine;

namespace {

class FadeEffectTest : public effects_test::EffectsTest {
 protected:
  SceneObject& label = app.CreateObject("Label");
  UiGroup& group = label.AddComponent<UiGroup>();

  OrvContinuousCanvasGroupFadeInOutEffect& AddFade() {
    return label.AddComponent<OrvContinuousCanvasGroupFadeInOutEffect>();
  }
  // Counts the tweens of the whole application, so a leftover from an earlier start would show up
  // here.
  size_t Sequences() { return Tweens::Of(app).ActiveCount(); }
};

TEST_F(FadeEffectTest, FadesToZeroInHalfASecondBackToOneInHalfASecondAndRepeatsWhileTheGameIsPaused) {
  // With game time standing still, the alpha can move only if the fade runs on unscaled time.
  app.GetTime().timeScale = 0.0;
  AddFade();
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    Frames(15);
    EXPECT_GT(group.alpha, 0.0f);
    EXPECT_LT(group.alpha, 1.0f);
    Frames(15);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
    Frames(15);
    EXPECT_GT(group.alpha, 0.0f);
    EXPECT_LT(group.alpha, 1.0f);
    Frames(15);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-4f);
  }
  EXPECT_EQ(Sequences(), 1u);  // one sequence, played again: no copies pile up
}

TEST_F(FadeEffectTest, StopEffectInTheFirstStepHoldsTheAlphaAndRestartPlaysAgainFromTheTop) {
  auto& fade = AddFade();
  Frames(10);
  fade.StopEffect();
  const float held = group.alpha;
  EXPECT_GT(held, 0.0f);
  EXPECT_LT(held, 1.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(group.alpha, held);

  fade.RestartEffect();  // to its end (alpha 1) at once, then from the beginning
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  // Thirty frames from the top reach 0. Resuming from frame 10 instead would have passed the
  // bottom and be rising again.
  Frames(30);
  EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
  EXPECT_EQ(Sequences(), 1u);
}

TEST_F(FadeEffectTest, DisablingBringsAFullyVisibleGroupBackToOneAndLeavesNoSequence) {
  // The counts stop the effect on the way down (1, 10, 20), on the way up (45) and just inside the
  // second cycle (61).
  for (const int frames : {1, 10, 20, 45, 61}) {
    SCOPED_TRACE(frames);
    group.alpha = 1.0f;
    auto& fade = AddFade();
    Frames(frames);
    fade.SetEnabled(false);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(fade.FadeSequence(), nullptr);
    Frames(60);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(Sequences(), 0u);
    fade.RestartEffect();  // nothing to restart, nothing to stop
    fade.StopEffect();
    Frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    fade.Destroy();
    // The destroyed component goes within this frame, so the next pass adds its fade to a label
    // without one.
    Frames(1);
  }
}

TEST_F(FadeEffectTest, StartEffectReplacesTheRunningSequence) {
  auto& fade = AddFade();
  Frames(10);
  fade.StartEffect();  // the old one ends with its completion (alpha 1), the new one starts from there
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  Frames(30);
  EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
  EXPECT_EQ(Sequences(), 1u);
}

TEST_F(FadeEffectTest, UsesTheGroupSetInTheSceneElseItsOwnAndWarnsWithoutOne) {
  SceneObject& other = app.CreateObject("Other");
  // Made inactive first, the object does not start the effect when it is added, so the warning
  // falls after the count is taken.
  other.SetActive(false);
  auto& fade = other.AddComponent<OrvContinuousCanvasGroupFadeInOutEffect>();
  const size_t warnings = app.GetLog().Count(LogLevel::Warning);
  other.SetActive(true);  // no group here
  EXPECT_EQ(app.GetLog().Count(LogLevel::Warning), warnings + 1);
  EXPECT_EQ(other.GetComponent<UiGroup>(), nullptr);  // looked up, never added
  Frames(10);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  fade.SetEnabled(false);
  fade.SetCanvasGroup(&group);  // pointed at the label's group, it fades that one
  fade.SetEnabled(true);
  Frames(30);
  EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
}

TEST_F(FadeEffectTest, DestroyingTheLabelMidFadeLeavesNothingRunning) {
  AddFade();
  Frames(10);
  // The group dies with the label, so only counts are read from here on.
  label.Destroy();
  Frames(60);
  EXPECT_EQ(Sequences(), 0u);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
