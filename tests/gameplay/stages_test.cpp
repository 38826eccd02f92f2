// Multi-stage levels: the stages' bottom areas and the level manager that moves the level on,
// removes blocks and wins when no ball is left, in a running level scene with real physics.

#include <memory>

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "gameplay/stages/bladeroll_level_manager.h"
#include "gameplay/stages/stage_bottom_area.h"
#include "tests/gameplay/gameplay_scene.h"

namespace gameplay_test {
namespace {

// Steps balls through trigger areas and checks the chain that moves a level on. An area compares
// the balls inside it with the balls still alive; when they match it shows its upper block and
// reports through OnCollectedAllBalls. The manager answers its first report from each area by
// firing NextStage on its animator and, kDelay seconds later, removing the first block in its
// list. Destroyed balls lower the counts of both, and the manager wins the level at zero. The
// tests make their balls before the areas and the manager.
constexpr float kDelay = 0.5f;

class StagesTest : public GameplayScene {
 protected:
  // The animation types are registered once here, so any test can call Manager().
  StagesTest() { RegisterAnimTypes(TypeRegistry::Of(app)); }

  // A 2 x 2 trigger around `position` with its upper block (a plain object, shown by the area).
  StageBottomArea& Area(std::string name, const Vec3& position) {
    // The block's name is built before the next statement moves from `name`; the other order would
    // read a moved-from string.
    SceneObject& block = Make(name + "Block", [](SceneObject&) {});
    SceneObject& o = Box(std::move(name), position, Vec3(2.0f), true, [&](SceneObject& a) {
      a.AddComponent<StageBottomArea>().upperBlock = Ref<SceneObject>(&block);
    });
    return *o.GetComponent<StageBottomArea>();
  }

  // The manager on an animator that walks Stage0 -> Stage1 -> ... one state per "NextStage".
  BladerollLevelManager& Manager(std::vector<StageBottomArea*> areas, int blockCount) {
    std::vector<SceneObject*> madeBlocks;
    // Made in index order and listed in that order below. Removal takes the front of the list, so
    // Block0 goes first.
    for (int i = 0; i < blockCount; ++i) madeBlocks.push_back(&Make("Block" + std::to_string(i), [](SceneObject&) {}));
    SceneObject& o = Make("Stages", [&](SceneObject& m) {
      auto& animator = m.AddComponent<Animator>();
      animator.parameters = {{.name = "NextStage", .type = AnimatorParameterType::Trigger}};
      // Seven states joined by six transitions; Stage0 has no state before it, hence the check on
      // i. Stage6 has no way out, but the tests get no further than Stage3.
      for (int i = 0; i <= 6; ++i) {
        AnimatorState state;
        state.name = "Stage" + std::to_string(i);
        animator.states.push_back(state);
        if (i > 0)
          animator.transitions.push_back({.from = "Stage" + std::to_string(i - 1),
                                          .to = "Stage" + std::to_string(i),
                                          .conditions = {{.parameter = "NextStage"}}});
      }
      // Added after the Animator on the same object, where the manager looks for it; without one
      // it logs an error, as the last test shows.
      auto& manager = m.AddComponent<BladerollLevelManager>();
      for (StageBottomArea* a : areas) manager.stageBottomAreas.emplace_back(a);
      for (SceneObject* b : madeBlocks) manager.blocks.emplace_back(b);
      manager.blockRemovalDelayAfterStageChange = kDelay;
    });
    return *o.GetComponent<BladerollLevelManager>();
  }

  // Reads the animator from the manager's own object, so it must not be used for a manager made
  // without one.
  static const Animator& AnimatorOf(const BladerollLevelManager& m) { return *m.Owner().GetComponent<Animator>(); }

  // A live ball without gravity at `position`, moving with `velocity`.
  Pinball& LiveBall(std::string name, const Vec3& position, const Vec3& velocity = Vec3(0.0f)) {
    Pinball& ball = Ball(std::move(name), position);
    ball.ActivateBall();
    ball.SetVelocity(velocity);
    return ball;
  }

  // Cuts to whole steps and adds one, so that at least the given time passes: 0.05 s at a step of
  // 0.02 s gives 2 + 1 = 3 steps.
  int Frames(double seconds) const { return static_cast<int>(seconds / Step()) + 1; }
  void Seconds(double seconds) { Steps(Frames(seconds)); }

  // How often the area reports, counted for the rest of the test; each report names the area.
  const int& Reports(StageBottomArea& area) {
    // Each counter has its own allocation, so the returned reference and the pointer in the
    // listener stay valid when `counts` grows.
    counts.push_back(std::make_unique<int>(0));
    int* count = counts.back().get();
    listeners.push_back(area.OnCollectedAllBalls.Add([count, &area](StageBottomArea* reported) {
      EXPECT_EQ(reported, &area);
      ++*count;
    }));
    return *count;
  }

  bool Shown(const StageBottomArea& area) const { return area.upperBlock.Get()->ActiveSelf(); }

  // Declared before `listeners`: members are destroyed in reverse order, so the subscriptions go
  // before the counters they write to.
  std::vector<std::unique_ptr<int>> counts;
  std::vector<Subscription> listeners;

  size_t BallCountLines(int count) { return app.GetLog().Count(LogLevel::Info, "ballCount: " + std::to_string(count)); }
};

TEST_F(StagesTest, TheAreaReportsWhenTheBallsLeftAliveAreAllInside) {
  // Three balls, two lie in the area and the third is cut elsewhere.
  LiveBall("A", {0, 0, 0});
  LiveBall("B", {0.6f, 0, 0});
  Pinball& elsewhere = LiveBall("C", {8, 0, 0});
  // The area reaches one unit each way from its centre, so A and B are inside while C, at x = 8,
  // is far out.
  StageBottomArea& area = Area("Area", {0, 0, 0});
  const int& reports = Reports(area);
  EXPECT_EQ(area.BallCount(), 3);
  EXPECT_FALSE(Shown(area)) << "the upper block is hidden until the balls are collected";
  Seconds(0.5);
  ASSERT_EQ(area.PinballsInside().size(), 2u);
  EXPECT_EQ(reports, 0);

  // Nothing enters the area here. The falling number of live balls alone has to complete the
  // collection.
  elsewhere.DestroyBall();
  Steps(1);
  EXPECT_EQ(area.BallCount(), 2);
  EXPECT_EQ(reports, 1) << "the decrement runs the check: 2 alive, 2 inside";
  EXPECT_TRUE(Shown(area));
}

TEST_F(StagesTest, ABallThatLeavesAndComesBackIsListedOnce) {
  Pinball& ball = LiveBall("A", {0, 0, 0});
  // Keeps the number of live balls at two, so one ball inside is never the full set.
  LiveBall("Away", {8, 0, 0});
  StageBottomArea& area = Area("Area", {0, 0, 0});
  Steps(2);
  ASSERT_EQ(area.PinballsInside().size(), 1u);
  // Half a second at speed 10 carries the ball about 5 units, well past the area's edge at y = 1;
  // the opposite velocity then brings it back to about where it began.
  ball.SetVelocity({0, 10, 0});
  Seconds(0.5);
  EXPECT_TRUE(area.PinballsInside().empty());
  ball.SetVelocity({0, -10, 0});
  Seconds(0.5);
  ball.SetVelocity(Vec3(0.0f));
  Steps(5);
  // Comparing the whole list would also catch a second entry for the same ball.
  EXPECT_EQ(area.PinballsInside(), std::vector<Pinball*>{&ball});
  EXPECT_FALSE(Shown(area)) << "one of two balls is inside";
}

TEST_F(StagesTest, ADuplicateMadeWhileTheBallsWaitMustEnterToo) {
  Pinball& waiting = LiveBall("A", {0, 0, 0});
  Pinball& other = LiveBall("B", {8, 0, 0});
  StageBottomArea& area = Area("Area", {0, 0, 0});
  const int& reports = Reports(area);
  Steps(2);
  other.SetVelocity({-20, 0, 0});
  // From x = 8 at speed 20 the ball is at the centre after 0.4 s, and would soon leave on the
  // other side. The loop therefore ends as soon as it is listed, and the ball is stopped there.
  for (int i = 0; i < Frames(1.0) && area.PinballsInside().size() < 2; ++i) Steps(1);
  other.SetVelocity(Vec3(0.0f));
  ASSERT_EQ(reports, 1);

  // A copy made far away: the area now waits for it.
  Pinball* copy = waiting.Duplicate();
  ASSERT_NE(copy, nullptr);
  // Moved before the next step runs, because the ball it was copied from lies inside the area.
  copy->SetPosition({8, 4, 0});
  copy->SetVelocity(Vec3(0.0f));
  Steps(5);
  EXPECT_EQ(area.BallCount(), 3);
  EXPECT_EQ(reports, 1);
  // From (8, 4) this velocity leads straight through the area's centre, after 0.4 s.
  copy->SetVelocity({-20, -10, 0});
  for (int i = 0; i < Frames(1.0) && reports == 1; ++i) Steps(1);
  EXPECT_EQ(reports, 2) << "the copy entering completes the collection";
}

TEST_F(StagesTest, ABallDestroyedInsideTheAreaNoLongerCountsAsInside) {
  // The physics tells of no exit for a ball destroyed in the volume; the area must not take the
  // remaining ball count as reached while the one other ball is still out on the table.
  Pinball& inside = LiveBall("A", {0, 0, 0});
  Pinball& outside = LiveBall("B", {8, 0, 0});
  StageBottomArea& area = Area("Area", {0, 0, 0});
  const int& reports = Reports(area);
  Steps(2);
  inside.DestroyBall();
  Steps(2);
  EXPECT_EQ(area.BallCount(), 1);
  // An entry left behind would give one ball listed and one alive, which looks like a full
  // collection.
  EXPECT_TRUE(area.PinballsInside().empty());
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(Shown(area));

  outside.SetVelocity({-20, 0, 0});
  for (int i = 0; i < Frames(1.0) && reports == 0; ++i) Steps(1);
  EXPECT_EQ(reports, 1);
}

TEST_F(StagesTest, AfterTheLevelEndsTheAreaShowsItsBlockButReportsNothing) {
  LiveBall("A", {0, 4, 0}, {0, -10, 0});
  StageBottomArea& area = Area("Area", {0, 0, 0});
  const int& reports = Reports(area);
  // The level fails while the ball is still on its way, before the area has anything to report.
  OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  EXPECT_TRUE(area.LevelEnded());
  // In this time the ball falls 5 units, from y = 4 to about -1, where it still overlaps the
  // area's lower edge. A longer wait would carry it out and empty the list.
  Seconds(0.5);
  EXPECT_EQ(area.PinballsInside().size(), 1u);
  EXPECT_TRUE(Shown(area));
  EXPECT_EQ(reports, 0);
}

TEST_F(StagesTest, EachAreaAdvancesTheLevelOnceAndEachStageChangeRemovesTheNextBlock) {
  Pinball& ball = LiveBall("A", {0, 4, 0});
  StageBottomArea& first = Area("First", {0, 0, 0});
  StageBottomArea& second = Area("Second", {0, -6, 0});
  BladerollLevelManager& manager = Manager({&first, &second}, 2);
  // Lets the animator settle in its first state before the level starts.
  Steps(1);
  EXPECT_TRUE(AnimatorOf(manager).IsInState("Stage0"));
  StartLevel();
  Steps(1);
  EXPECT_TRUE(AnimatorOf(manager).IsInState("Stage1")) << "the start fires NextStage once";

  ball.SetVelocity({0, -10, 0});
  for (int i = 0; i < Frames(1.0) && first.PinballsInside().empty(); ++i) Steps(1);
  ball.SetVelocity(Vec3(0.0f));
  // One more step, so that the animator acts on the trigger fired by the area's report.
  Steps(1);
  EXPECT_TRUE(AnimatorOf(manager).IsInState("Stage2"));
  EXPECT_TRUE(Shown(first));
  // 0.4 s after the stage change the block must still be there; the 0.2 s that follow take the
  // time past the 0.5 s delay.
  Seconds(kDelay - 0.1);
  EXPECT_EQ(manager.blocks.size(), 2u) << "the block waits for the delay";
  Seconds(0.2);
  ASSERT_EQ(manager.blocks.size(), 1u);
  // The block's object is gone from the scene as well as from the list.
  EXPECT_EQ(app.FindObject("Block0"), nullptr);
  EXPECT_NE(app.FindObject("Block1"), nullptr);

  // The first area fills again: it shows its block and reports, the manager no longer listens.
  const int& reports = Reports(first);
  ball.SetVelocity({0, 10, 0});
  // The ball must be out of the list before it turns back, or the loop below would end at once.
  Seconds(0.5);
  ball.SetVelocity({0, -10, 0});
  for (int i = 0; i < Frames(1.0) && first.PinballsInside().empty(); ++i) Steps(1);
  ball.SetVelocity(Vec3(0.0f));
  // Long enough for another removal to show, had the manager answered this report.
  Seconds(kDelay + 0.1);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(AnimatorOf(manager).IsInState("Stage2"));
  EXPECT_EQ(manager.blocks.size(), 1u);

  // The ball goes on to the second stage.
  ball.SetPosition({0, -3, 0});
  // The ball was put between the areas, so it meets only the second one, whose upper edge is at y
  // = -5.
  ball.SetVelocity({0, -10, 0});
  for (int i = 0; i < Frames(1.0) && second.PinballsInside().empty(); ++i) Steps(1);
  Seconds(kDelay + 0.1);
  EXPECT_TRUE(AnimatorOf(manager).IsInState("Stage3"));
  EXPECT_TRUE(manager.blocks.empty());
  // The ball is still alive; running out of stages' blocks does not end the level.
  EXPECT_FALSE(manager.LevelEnded());
}

TEST_F(StagesTest, TwoStageChangesWithinTheDelayRunTwoRemovals) {
  // One ball passes through two areas, 0.2 s apart.
  Pinball& ball = LiveBall("A", {0, 0, 0});
  StageBottomArea& first = Area("First", {0, 0, 0});
  StageBottomArea& second = Area("Second", {6, 0, 0});
  BladerollLevelManager& manager = Manager({&first, &second}, 3);
  Steps(2);
  // The level is never started in this test, so this first stage change comes from the ball lying
  // in the first area.
  ASSERT_TRUE(AnimatorOf(manager).IsInState("Stage1"));
  // At speed 30 the second area's near edge, at x = 5, is less than 0.2 s away, so its report
  // falls within the 0.5 s delay of the first.
  ball.SetVelocity({30, 0, 0});
  for (int i = 0; i < Frames(1.0) && second.PinballsInside().empty(); ++i) Steps(1);
  ball.SetVelocity(Vec3(0.0f));
  Steps(1);
  ASSERT_TRUE(AnimatorOf(manager).IsInState("Stage2")) << "each area fired the trigger";
  EXPECT_EQ(manager.blocks.size(), 3u);
  // Both delays began before this wait of 0.8 s, so both have run out after it.
  Seconds(kDelay + 0.3);
  EXPECT_EQ(manager.blocks.size(), 1u) << "two routines, each took the list's first entry";
  EXPECT_EQ(app.FindObject("Block0"), nullptr);
  EXPECT_EQ(app.FindObject("Block1"), nullptr);
  EXPECT_NE(app.FindObject("Block2"), nullptr);
}

TEST_F(StagesTest, WithNoBlocksLeftAStageChangeOnlyMovesTheLevelOn) {
  LiveBall("A", {0, 0, 0});
  StageBottomArea& area = Area("Area", {0, 0, 0});
  // An object the manager was not given: with an empty block list, nothing else may be removed in
  // a block's place.
  SceneObject& bystander = Make("Bystander", [](SceneObject&) {});
  BladerollLevelManager& manager = Manager({&area}, 0);
  Steps(2);
  EXPECT_TRUE(AnimatorOf(manager).IsInState("Stage1"));
  Seconds(kDelay + 0.1);
  EXPECT_TRUE(manager.blocks.empty());
  EXPECT_EQ(app.FindObject("Bystander"), &bystander);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

TEST_F(StagesTest, TheLastBallGoneWinsTheLevelOnceWithoutAnAreaCheck) {
  Pinball& a = LiveBall("A", {8, 0, 0});
  Pinball& b = LiveBall("B", {-8, 0, 0});
  // Both balls are 8 units away on opposite sides, so the area stays empty throughout.
  StageBottomArea& area = Area("Area", {0, 0, 0});
  BladerollLevelManager& manager = Manager({&area}, 1);
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  const int& reports = Reports(area);
  StartLevel();
  Steps(2);
  a.DestroyBall();
  Steps(1);
  EXPECT_EQ(BallCountLines(1), 1u);
  EXPECT_EQ(success.Count(), 0u);
  b.DestroyBall();
  Steps(1);
  EXPECT_EQ(BallCountLines(0), 1u);
  EXPECT_EQ(success.Count(), 1u);
  EXPECT_TRUE(manager.LevelEnded());
  EXPECT_EQ(reports, 0) << "the area does not check at a count of 0";
  EXPECT_FALSE(Shown(area));

  // Ball events after the win change nothing.
  OrvMessageBus::Publish(OnBallCreated());
  OrvMessageBus::Publish(OnBallDestroyed());
  // No real ball stands behind these two events. A manager still counting would go from 0 to 1 and
  // back to 0, and win a second time.
  EXPECT_EQ(manager.BallCount(), 0);
  EXPECT_EQ(success.Count(), 1u);
}

TEST_F(StagesTest, UnloadingARunningLevelDoesNotWinIt) {
  LiveBall("A", {8, 0, 0});
  StageBottomArea& area = Area("Area", {0, 0, 0});
  Manager({&area}, 1);
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  EventRecorder<OnBallDestroyed> destroyed(app);
  StartLevel();
  Steps(2);
  // This destroys the last ball of a started level, which in play would be a win.
  app.Scenes().UnloadScene(scene);
  Steps(1);
  EXPECT_EQ(destroyed.Count(), 1u) << "the ball still announces its end";
  EXPECT_EQ(success.Count(), 0u);
}

TEST_F(StagesTest, AManagerWithoutAnAnimatorSaysSoAndStillCountsBalls) {
  Pinball& ball = LiveBall("A", {8, 0, 0});
  SceneObject& o = Make("Stages", [](SceneObject& m) { m.AddComponent<BladerollLevelManager>(); });
  ball.DestroyBall();
  // The recorder is made after the only ball was destroyed, so the one success it counts comes
  // with the level's start or the step after it.
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  StartLevel();
  Steps(1);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "A BladerollLevelManager needs an Animator on its object"), 1u);
  EXPECT_EQ(o.GetComponent<BladerollLevelManager>()->BallCount(), 0);
  EXPECT_EQ(success.Count(), 1u);
}

}  // namespace
}  // namespace gameplay_test
