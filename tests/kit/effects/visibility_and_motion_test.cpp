/*
 * Runs small scenes frame by frame to check effects components: one shows and hides its object by
 * a group's alpha, one follows a target, two turn their objects, and one publishes disable events.
 * Most tests build objects in the fixture's app, change a property and then advance frames before
 * reading the result, because the per-frame work shows only after a frame has run. The camera
 * presets and the disable events are read straight after the call instead. Destruction is also
 * given a frame before its effects are checked.
 */
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/reactive/subject.h"
#include "engine/ui/ui_group.h"
#include "kit/effects/observable_disable_trigger.h"
#include "kit/effects/orv_continuous_blob_light_projector.h"
#include "kit/effects/orv_continuous_rotater.h"
#include "kit/effects/orv_set_active_by_canvas_group_alpha.h"
#include "kit/effects/orv_target_position_follower.h"
#include "tests/kit/effects/effects_fixture.h"

using namespace engine;

namespace {

using VisibilityTest = effects_test::EffectsTest;

TEST_F(VisibilityTest, AGroupAtZeroHidesTheObjectInTheSameFrameAndARiseAboveZeroShowsItAgain) {
  SceneObject& panel = app.CreateObject("Panel");
  UiGroup& group = panel.AddComponent<UiGroup>();
  group.alpha = 0.0f;
  SceneObject& badge = app.CreateObject("Badge");
  auto& watcher = badge.AddComponent<OrvSetActiveByCanvasGroupAlpha>();
  watcher.SetCanvasGroup(&group);
  // Attaching the watcher and assigning a group with alpha 0 does not touch the object yet; the
  // alpha is first applied when a frame runs.
  EXPECT_TRUE(badge.ActiveSelf());
  Frames(1);  // before its first frame the watch starts and reports alpha 0 at once
  EXPECT_FALSE(badge.ActiveSelf());
  Frames(5);
  EXPECT_FALSE(badge.ActiveSelf());
  // Any alpha above zero shows the object, so a barely visible 0.01 is enough.
  group.alpha = 0.01f;
  Frames(1);
  EXPECT_TRUE(badge.ActiveSelf());  // the watch ran while its object was inactive
  group.alpha = 0.0f;
  Frames(1);
  EXPECT_FALSE(badge.ActiveSelf());
}

TEST_F(VisibilityTest, WithoutAGroupItAddsOneToItsObjectAndItsDestructionEndsTheWatch) {
  SceneObject& badge = app.CreateObject("Badge");
  auto& watcher = badge.AddComponent<OrvSetActiveByCanvasGroupAlpha>();
  Frames(1);
  // No group was assigned and the badge had none, so the one found here was added by the watcher
  // by the end of its first frame.
  UiGroup* own = badge.GetComponent<UiGroup>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(&watcher.CanvasGroup(), own);
  EXPECT_TRUE(badge.ActiveSelf());
  own->alpha = 0.0f;
  Frames(1);
  EXPECT_FALSE(badge.ActiveSelf());  // it hides its own object; the group on it keeps being watched
  own->alpha = 1.0f;
  Frames(1);
  EXPECT_TRUE(badge.ActiveSelf());
  watcher.Destroy();
  // This frame lets the destruction take effect before the alpha changes; otherwise a hidden badge
  // would not tell a watcher that outlived its destruction from one still waiting for it.
  Frames(1);
  own->alpha = 0.0f;
  Frames(2);
  EXPECT_TRUE(badge.ActiveSelf());
}

using MotionTest = effects_test::EffectsTest;

TEST_F(MotionTest, TheFollowerApproachesAStillTargetWithoutOvershootAndWithoutATargetStays) {
  SceneObject& ball = app.CreateObject("Ball");
  ball.GetTransform().SetPosition({4, -2, 0});
  SceneObject& camera = app.CreateObject("Camera");
  camera.GetTransform().SetPosition({0, 0, -10});
  const Quat rotation = camera.GetTransform().Rotation();
  auto& follower = camera.AddComponent<OrvTargetPositionFollower>();
  Frames(30);
  EXPECT_EQ(camera.GetTransform().Position(), Vec3(0, 0, -10));  // no target: stays

  follower.SetTarget(&ball);
  follower.SetOffset({0, 1, -10});
  // The goal is the target's position plus the offset: (4, -2, 0) + (0, 1, -10) = (4, -1, -10).
  // The camera starts about 4.12 away from it.
  const Vec3 goal(4, -1, -10);
  float last = glm::length(goal - camera.GetTransform().Position());
  // 180 frames are three seconds at the fixture's 60 per second. Checking after each one catches
  // an overshoot that later swings back, which the final distance alone would not reveal. The 1e-5
  // allows for float rounding.
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    const Vec3 p = camera.GetTransform().Position();
    const float distance = glm::length(goal - p);
    EXPECT_LE(distance, last + 1e-5f) << i;
    EXPECT_LE(p.x, goal.x + 1e-5f) << i;  // never past the target
    EXPECT_GE(p.x, 0.0f) << i;
    last = distance;
  }
  EXPECT_LT(last, 0.01f);
  EXPECT_TRUE(ApproximatelyEqual(camera.GetTransform().Rotation(), rotation));  // the follower turns nothing
  ball.Destroy();
  Frames(1);
  // Read after the frame that carries out the destruction, since the camera may still move up to
  // that point. From here on a follower whose target is gone must behave like one that never had a
  // target.
  const Vec3 stopped = camera.GetTransform().Position();
  Frames(10);
  EXPECT_EQ(camera.GetTransform().Position(), stopped);
}

TEST_F(MotionTest, TheCameraPresetsSetTheOffsetAndTheRotation) {
  auto& follower = app.CreateObject("Camera").AddComponent<OrvTargetPositionFollower>();
  follower.SetCamera();
  // The second call shows that the preset writes fixed values instead of adding to the current
  // ones; adding would give an offset of (4, 0, -20).
  follower.SetCamera();
  EXPECT_TRUE(ApproximatelyEqual(follower.Offset(), Vec3(2, 0, -10)));
  EXPECT_TRUE(ApproximatelyEqual(follower.GetTransform().LocalRotation(), Euler(40, -10, 0)));
  follower.ResetCamera();
  EXPECT_TRUE(ApproximatelyEqual(follower.Offset(), Vec3(0, 9.1f, -7.5f)));
  EXPECT_TRUE(ApproximatelyEqual(follower.GetTransform().LocalRotation(), Euler(60, 0, 0)));
}

TEST_F(MotionTest, TheRotaterTurnsPerFrameAndTheBlobLightPerSecond) {
  SceneObject& spinner = app.CreateObject("Spinner");
  auto& rotater = spinner.AddComponent<OrvContinuousRotater>();
  SceneObject& disc = app.CreateObject("Disc");
  disc.GetTransform().SetRotation(Euler(90, 0, 0));  // its forward points down
  disc.AddComponent<OrvContinuousBlobLightProjector>();
  // Kept from before the first frame, because the disc rolls about its own forward: the rotation
  // changes while this direction must not.
  const Vec3 forward = disc.GetTransform().Forward();

  Frames(6);  // 0.1 s
  // Six frames at 5 degrees each make 30 degrees. The disc turns 10 degrees per second, so the
  // same 0.1 s gives it 1 degree.
  EXPECT_TRUE(ApproximatelyEqual(spinner.GetTransform().LocalRotation(), AngleAxis(30, {0, 0, 1})));
  EXPECT_TRUE(ApproximatelyEqual(disc.GetTransform().Rotation(), AngleAxis(1, forward) * Euler(90, 0, 0)));
  EXPECT_TRUE(ApproximatelyEqual(disc.GetTransform().Forward(), forward));

  app.RunFrames(3, 1.0 / 30.0);  // slower frames: the rotater still turns 5 degrees per frame
  EXPECT_TRUE(ApproximatelyEqual(spinner.GetTransform().LocalRotation(), AngleAxis(45, {0, 0, 1})));
  // Three frames of 1/30 s are another 0.1 s, so the disc gains one more degree although half as
  // many frames ran, while the rotater gains just 15.
  EXPECT_TRUE(ApproximatelyEqual(disc.GetTransform().Rotation(), AngleAxis(2, forward) * Euler(90, 0, 0)));

  // The axis is in the object's own coordinates; a zero axis turns nothing and writes no NaN.
  spinner.GetTransform().SetLocalRotation(Euler(0, 90, 0));
  rotater.SetAxis({1, 0, 0});
  Frames(1);
  // The step stands on the right of the product, so it turns about the object's own x axis. With
  // the factors swapped it would turn about the parent's x axis.
  EXPECT_TRUE(ApproximatelyEqual(spinner.GetTransform().LocalRotation(), Euler(0, 90, 0) * AngleAxis(5, {1, 0, 0})));
  rotater.SetAxis({0, 0, 0});
  const Quat before = spinner.GetTransform().LocalRotation();
  Frames(3);
  EXPECT_TRUE(ApproximatelyEqual(spinner.GetTransform().LocalRotation(), before));
  EXPECT_TRUE(IsFinite(spinner.GetTransform().LocalRotation()));
}

TEST_F(MotionTest, TheDisableTriggerPushesOnDisableOnlyOnceAskedAndCompletesOnDestroy) {
  SceneObject& object = app.CreateObject("Door");
  auto& trigger = object.AddComponent<ObservableDisableTrigger>();
  trigger.SetEnabled(false);  // nobody has asked yet: nothing to send, and nothing kept for later
  trigger.SetEnabled(true);
  int disables = 0, completions = 0;
  Subscription s = trigger.OnDisableAsObservable().Subscribe([&](const Unit&) { ++disables; }, [&] { ++completions; });
  EXPECT_EQ(disables, 0);
  trigger.SetEnabled(false);
  trigger.SetEnabled(true);
  object.SetActive(false);  // deactivating the object disables it too
  object.SetActive(true);
  // One disable comes from SetEnabled(false) and one from SetActive(false). Switching back on
  // sends nothing.
  EXPECT_EQ(disables, 2);
  int secondDisables = 0;
  Subscription s2 = trigger.OnDisableAsObservable().Subscribe([&](const Unit&) { ++secondDisables; });  // same stream
  object.Destroy();
  Frames(1);
  EXPECT_EQ(disables, 3);  // the destruction disables first, then completes
  // The second subscriber joined after two disables and gets just the one from the destruction, so
  // the stream does not replay earlier events.
  EXPECT_EQ(secondDisables, 1);
  EXPECT_EQ(completions, 1);
}

}  // namespace
