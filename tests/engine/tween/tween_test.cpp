/*
 * Plays tweens and sequences in application frames of 1/60 s and checks the values they write, the
 * order of their callbacks and how many stay active. The fixture supplies one panel with a group
 * at alpha 1, and a log to which callbacks made by Note add a word, so that one comparison covers
 * both the order and the number of calls. Frame counts are chosen to land on known fractions of a
 * duration, such as 15 frames for 0.25 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// The declaration order matters: each member is built from ones above it, and the application must
// come first.
class TweenTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Tweens");
  Tweens& tweens = Tweens::Of(app);
  SceneObject& object = scene.CreateObject("Panel");
  UiGroup& group = object.AddComponent<UiGroup>();
  std::vector<std::string> log;

  void Frames(int n) { app.RunFrames(n, kFrame); }
  std::function<void()> Note(std::string what) {
    // The word is captured by value because the callback runs long after Note has returned.
    return [this, what] { log.push_back(what); };
  }
};

TEST_F(TweenTest, UnscaledFadeFinishesInRealTimeWhileTheGameIsPaused) {
  app.GetTime().timeScale = 0.0;
  tweens.Fade(group, 0.0f, 0.25f).SetUnscaledTime().OnComplete(Note("faded"));
  // 14 frames are about 0.233 s, one frame short of the end.
  Frames(14);
  EXPECT_GT(group.alpha, 0.0f);
  EXPECT_TRUE(log.empty());
  Frames(1);  // 15 frames of 1/60 s = 0.25 s
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  // Extra frames after the end would reveal a callback that fires twice.
  Frames(30);
  EXPECT_EQ(log, std::vector<std::string>{"faded"});
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScale) {
  app.GetTime().timeScale = 0.0;
  tweens.Fade(group, 0.0f, 0.25f);
  Frames(30);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  app.GetTime().timeScale = 0.5;
  Frames(30);  // 0.25 s of game time
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartValueIsReadWhenTheTweenStarts) {
  Tween& fade = tweens.Fade(group, 0.0f, 1.0f).SetDelay(0.5f);
  EXPECT_EQ(fade.GetEase(), Ease::OutQuad);
  Frames(15);
  group.alpha = 0.8f;  // changed during the delay
  Frames(15);          // the delay is over
  Frames(30);          // half way: OutQuad(0.5) = 0.75
  // The fade starts from the 0.8 found after the delay, so 0.8 * (1 - 0.75) = 0.2 is left. A start
  // value read at creation would give 0.25.
  EXPECT_NEAR(group.alpha, 0.8f * 0.25f, 1e-4f);
}

TEST_F(TweenTest, FadeInAndFadeOutTogetherBothCompleteWithTheirOwnCallbacks) {
  group.alpha = 0.5f;
  tweens.Fade(group, 1.0f, 0.25f).SetUnscaledTime().OnComplete(Note("in"));
  tweens.Fade(group, 0.0f, 0.25f).SetUnscaledTime().OnComplete(Note("out"));
  Frames(20);
  // Both tweens write the same alpha in each frame, in the order they were made, and neither
  // cancels the other.
  EXPECT_EQ(log, (std::vector<std::string>{"in", "out"}));
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);  // the later one writes last
}

TEST_F(TweenTest, MovesAndValuesFollowTheirEase) {
  Transform& t = object.GetTransform();
  t.SetPosition({1, 2, 3});
  tweens.Move(t, {11, 2, 3}, 1.0f).SetEase(Ease::Linear);
  std::vector<float> seen;
  tweens.To(10.0f, 20.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::InQuad);
  Frames(30);
  // Half way from 1 to 11 in a straight line is 6.
  EXPECT_NEAR(t.Position().x, 6.0f, 1e-3f);
  // InQuad(0.5) = 0.25, so the value is 10 + 10 * 0.25 = 12.5.
  EXPECT_NEAR(seen.back(), 12.5f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(t.Position().x, 11.0f, 1e-5f);
  EXPECT_FLOAT_EQ(seen.back(), 20.0f);

  SceneObject& ball = scene.CreateObject("Ball");
  ball.GetTransform().SetPosition({4, 0, 5});
  tweens.MoveY(ball.GetTransform(), 3.0f, 0.5f);
  auto& rect = object.AddComponent<RectTransform>();
  tweens.MoveAnchored(rect, {100, -50}, 0.5f);
  Frames(30);
  // MoveY changes y alone, so x and z keep 4 and 5. The comparison is exact because a finished
  // tween lands on its target.
  EXPECT_EQ(ball.GetTransform().Position(), Vec3(4, 3, 5));
  EXPECT_EQ(rect.anchoredPosition, Vec2(100, -50));
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteOnceAfterTheLast) {
  struct Case {
    LoopType type;
    float atQuarter, atOneAndAQuarter, atEnd;
  };
  // The samples fall at 0.25 s, 1.25 s and 2.25 s of two one-second loops. In its second loop Yoyo
  // runs backwards, which gives 1 - 0.25 = 0.75 and an end at 0, while Restart repeats 0.25 and
  // ends at 1.
  for (const Case c : {Case{LoopType::Restart, 0.25f, 0.25f, 1.0f}, Case{LoopType::Yoyo, 0.25f, 0.75f, 0.0f}}) {
    SCOPED_TRACE(EnumToString(c.type));
    float value = -1;
    int completions = 0;
    // The callbacks refer to locals of this pass, which works because the 135 frames below outlast
    // the two seconds of the tween.
    tweens.To(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] {
      ++completions;
    });
    Frames(15);
    EXPECT_NEAR(value, c.atQuarter, 1e-4f);
    Frames(60);
    EXPECT_NEAR(value, c.atOneAndAQuarter, 1e-4f);
    EXPECT_EQ(completions, 0);
    Frames(60);
    EXPECT_FLOAT_EQ(value, c.atEnd);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, KillWithOrWithoutCompletion) {
  TweenHandle quiet = tweens.Fade(group, 0.0f, 1.0f).OnComplete(Note("quiet")).Handle();
  Frames(30);
  quiet.Kill();
  // A plain kill leaves the value where the last frame put it and skips the callback, so "quiet"
  // must be absent from the log.
  const float left = group.alpha;
  Frames(60);
  EXPECT_FLOAT_EQ(group.alpha, left);
  EXPECT_FALSE(quiet.IsActive());  // a killed tween's reference is gone by now; its handle reads empty

  Tween& finished = tweens.Fade(group, 1.0f, 1.0f).OnComplete(Note("finished"));
  TweenHandle handle = finished.Handle();
  Frames(30);
  // Killing with completion writes the end value and runs the callback before it returns.
  handle.Kill(true);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  handle.Kill(true);  // a second kill does nothing
  Frames(60);
  EXPECT_EQ(log, std::vector<std::string>{"finished"});
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsSilently) {
  tweens.Fade(group, 0.0f, 0.5f).OnComplete(Note("fade"));
  tweens.Move(object.GetTransform(), {5, 0, 0}, 0.5f).OnComplete(Note("move"));
  Frames(10);
  // 10 of 30 frames have run, so both tweens are still under way when their target goes.
  object.Destroy();
  Frames(60);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequencePlaysItsStepsInOrderWithIntervalsAndCallbacks) {
  app.GetTime().timeScale = 0.0;
  Sequence& seq = tweens.NewSequence();
  // The timeline: the first fade from 0 to 0.5 s, the interval up to 0.75 s, where the callback
  // sits, then the second fade from 0.75 to 1.25 s. Join starts its tween together with that fade,
  // so it ends at 1.0 s.
  seq.Append(tweens.Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("out")))
      .AppendInterval(0.25f)
      .AppendCallback(Note("callback"))
      .Append(tweens.Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Join(tweens.To(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete(Note("joined")))
      .OnComplete(Note("done"));
  // Set on the sequence alone, this is enough to drive the steps at time scale 0, since they run
  // on the sequence's clock.
  seq.SetUnscaledTime();
  // 0.5 + 0.25 + 0.5; the joined tween lies within the last step and adds nothing.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);  // the steps run inside the sequence
  Frames(15);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  Frames(30);  // 0.75 s
  EXPECT_NEAR(group.alpha, 0.0f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"out", "callback"}));
  Frames(15);  // 1.0 s: the second fade half way, from the value it found (0)
  EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"out", "callback", "joined", "done"}));
}

TEST_F(TweenTest, SequencesLoopAsAWhole) {
  struct Case {
    LoopType type;
    float inSecondLoop;  // alpha a quarter into the second loop
  };
  // 1.25 s is a quarter into the second loop. Restart is then half way through the fade from 1 to
  // 0, at 0.5; Yoyo has undone half of the fade from 0 to 0.5, so it is at 0.25.
  for (const Case c : {Case{LoopType::Restart, 0.5f}, Case{LoopType::Yoyo, 0.25f}}) {
    SCOPED_TRACE(EnumToString(c.type));
    // The previous pass ends at another alpha, and the first fade reads its start value from here.
    group.alpha = 1.0f;
    int callbacks = 0, completions = 0;
    Sequence& seq = tweens.NewSequence();
    seq.Append(tweens.Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .Append(tweens.Fade(group, 0.5f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, c.type)
        .OnComplete([&] { ++completions; });
    Frames(75);  // 1.25 s
    EXPECT_NEAR(group.alpha, c.inSecondLoop, 1e-3f);
    Frames(60);
    EXPECT_EQ(completions, 1);
    // Restart ends where a loop ends; Yoyo comes back to the start. Callbacks run forward only.
    EXPECT_NEAR(group.alpha, c.type == LoopType::Restart ? 0.5f : 1.0f, 1e-4f);
    EXPECT_EQ(callbacks, c.type == LoopType::Restart ? 2 : 1);
  }
}

TEST_F(TweenTest, KillingASequenceWithCompletionFinishesEveryStep) {
  Sequence& seq = tweens.NewSequence();
  seq.Append(tweens.Fade(group, 0.0f, 0.5f).OnComplete(Note("first")))
      .AppendCallback(Note("callback"))
      .Append(tweens.Fade(group, 0.3f, 0.5f).OnComplete(Note("second")))
      .OnComplete(Note("done"));
  // Still inside the first fade, so the kill has to finish this one and pass the two steps behind
  // it.
  Frames(10);
  seq.Kill(true);
  EXPECT_FLOAT_EQ(group.alpha, 0.3f);
  // Callbacks come in timeline order, the sequence's own last.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "callback", "second", "done"}));
}

TEST_F(TweenTest, LoopingSequenceRestartedFromItsCompletionKeepsFading) {
  // The pattern of a looping fade: each completion makes the next sequence.
  int cycles = 0;
  // The function captures itself by reference so that the completion callback can call it again;
  // it must stay in scope while the frames run.
  std::function<void()> start = [&] {
    Sequence& seq = tweens.NewSequence();
    seq.Append(tweens.Fade(group, 0.0f, 0.25f)).Append(tweens.Fade(group, 1.0f, 0.25f));
    seq.SetUnscaledTime().OnComplete([&] {
      ++cycles;
      start();
    });
  };
  start();
  app.GetTime().timeScale = 0.0;
  // Four cycles take 120 frames, and the other 5 put the fifth sequence into its fade out, which
  // is why alpha is below 1.
  Frames(125);  // a little over four cycles of 0.5 s
  EXPECT_EQ(cycles, 4);
  EXPECT_LT(group.alpha, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, ATweenCannotJoinTwoSequences) {
  Tween& fade = tweens.Fade(group, 0.0f, 0.5f);
  // Append hands the fade over to this sequence; offering it to another one throws.
  tweens.NewSequence().Append(fade);
  EXPECT_THROW(tweens.NewSequence().Append(fade), std::logic_error);
}

}  // namespace
