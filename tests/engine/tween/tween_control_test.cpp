/*
 * Steers running tweens and sequences with Pause, Play, Complete, Restart and Kill, and checks
 * that values and completion callbacks follow. The fixture's group starts at alpha 1; a test
 * advances the application by frames of 1/60 s, calls a control between frames or inside a
 * callback, then reads the alpha and the completion count. Tests that look at a tween after it may
 * have ended go through a TweenHandle, which reads as inactive once the tween is let go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Members initialise in declaration order: the tweens and the object need the application, and the
// group needs the object.
class TweenControlTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Tweens& tweens = Tweens::Of(app);
  SceneObject& object = app.CreateObject("Panel");
  UiGroup& group = object.AddComponent<UiGroup>();
  int completions = 0;

  void Frames(int n) { app.RunFrames(n, kFrame); }
  // Alpha 1 -> 0 -> 1, half a second each way, linear.
  Sequence& FadeOutAndIn() {
    Sequence& seq = tweens.NewSequence();
    // The second fade starts from the 0 that the first one leaves, so the whole sequence lasts one
    // second and ends where it began.
    seq.Append(tweens.Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear));
    return seq;
  }
};

TEST_F(TweenControlTest, PauseHoldsTheValueAndPlayGoesOnFromThere) {
  Tween& fade = tweens.Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Frames(30);
  fade.Pause();
  EXPECT_TRUE(fade.IsPaused());
  EXPECT_FALSE(fade.IsPlaying());
  const float held = group.alpha;
  Frames(60);
  EXPECT_FLOAT_EQ(group.alpha, held);
  EXPECT_TRUE(fade.IsActive());
  fade.Play();
  // 30 frames before the pause and 29 after it make 59 of 60, so the fade is just short of its
  // end. The 60 paused frames must not count.
  Frames(29);
  EXPECT_GT(group.alpha, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenControlTest, CompleteEndsAtOnceRunsTheCallbackOnceAndKeepsTheSequenceForARestart) {
  TweenHandle handle = FadeOutAndIn().OnComplete([&] { ++completions; }).Handle();
  Frames(15);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  // Called 0.25 s into the first fade, this jumps over the second one as well and runs the
  // callback before it returns.
  handle.Get()->Complete();
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(completions, 1);
  handle.Get()->Complete();  // a finished sequence brought to its end runs nothing
  Frames(60);
  ASSERT_TRUE(handle.IsActive());  // kept, finished
  EXPECT_TRUE(handle.Get()->IsComplete());
  EXPECT_EQ(completions, 1);

  handle.Get()->Restart();
  Frames(15);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  // 15 + 45 frames are the full second of the restarted play, which therefore completes a second
  // time.
  Frames(45);
  EXPECT_NEAR(group.alpha, 1.0f, 1e-4f);
  EXPECT_EQ(completions, 2);
  Frames(1);
  EXPECT_FALSE(handle.IsActive());  // played to its end: let go after its callback
}

TEST_F(TweenControlTest, RestartPlaysFromTheValuesReadAtTheFirstStartAndPassesCallbacksAgain) {
  int passed = 0;
  Sequence& seq = FadeOutAndIn();
  seq.InsertCallback(0.25f, [&] { ++passed; });
  Frames(40);  // alpha 0.34 on the way back up
  seq.Restart();
  // The start value is written by Restart itself, before a frame runs. It is the 1 read at the
  // first start, not the alpha the restart interrupted.
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  // 15 frames reach 0.25 s, just where the inserted callback sits. It ran once before the restart
  // and runs again now.
  Frames(15);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  EXPECT_EQ(passed, 2);
}

TEST_F(TweenControlTest, ACompletionCallbackThatRestartsItsOwnSequenceLoopsWithoutRecursionOrCopies) {
  TweenHandle handle;
  int depth = 0, deepest = 0;
  Sequence& seq = FadeOutAndIn();
  handle = seq.Handle();
  seq.OnComplete([&] {
    ++completions;
    // Would rise to 2 if Complete or Restart ran this callback again from within itself.
    deepest = std::max(deepest, ++depth);
    if (Tween* t = handle.Get()) {
      t->Complete();  // at its end already: nothing runs
      t->Restart();
    }
    --depth;
  });
  for (int cycle = 1; cycle <= 3; ++cycle) {
    Frames(30);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-4f) << cycle;
    Frames(30);
    EXPECT_NEAR(group.alpha, 1.0f, 1e-4f) << cycle;
    EXPECT_EQ(completions, cycle);  // the restarted play goes on from the next frame
  }
  EXPECT_EQ(deepest, 1);
  EXPECT_TRUE(handle.IsActive());
  // The same sequence is replayed, so repeated cycles don't pile up new ones.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenControlTest, ARestartAskedFromInsideAKillWithCompletionDoesNotBringTheSequenceBack) {
  TweenHandle handle;
  Sequence& seq = FadeOutAndIn();
  handle = seq.Handle();
  Tween* self = &seq;
  // Runs inside Kill(true), while the sequence is already on its way out: neither call may revive
  // it or run the callback again.
  seq.OnComplete([&] {
    ++completions;
    self->Restart();
    self->Complete();
  });
  Frames(10);
  seq.Kill(true);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(completions, 1);
  // Long enough for a revived sequence to play through, which would show as a second completion.
  Frames(60);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(handle.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControlTest, ControlsOfATweenInsideASequenceDoNothing) {
  Tween& inner = tweens.Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
  Sequence& seq = tweens.NewSequence();
  seq.Append(inner);
  Frames(15);
  // Had the pause taken effect, alpha would stay at the 0.5 reached after 15 of 30 frames.
  inner.Pause();
  inner.Complete();
  Frames(15);
  EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);  // the sequence's clock drove it to its end
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
