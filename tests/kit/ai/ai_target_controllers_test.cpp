// The kit's target controllers on a real headless application: target points placed as scene objects, an
// agent that stands still (or is moved by the test), and the detour controller's routine run by the frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "kit/ai/orv_ai_target_point.h"
#include "kit/ai/orv_move_target_without_notice_ai_target_controller_base.h"
#include "kit/ai/orv_random_ai_target_controller.h"
#include "kit/ai/orv_sequential_random_ai_target_controller.h"
#include "kit/kit_types.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

// The game's side of the detour controller: it heads for whatever object the game names.
class ChaseObject : public OrvMoveTargetWithoutNoticeAITargetControllerBase {
 public:
  Ref<SceneObject> current;
  Transform* GetCurrentTarget() override { return current ? &current->GetTransform() : nullptr; }
};

class AiTargetTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};

  AiTargetTest() { RegisterKitTypes(TypeRegistry::Of(app)); }

  SceneObject& Point(const std::string& name, const Vec3& at) {
    SceneObject& o = app.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<OrvAITargetPoint>();
    return o;
  }
  SceneObject& Agent(const Vec3& at = Vec3(0.0f)) {
    SceneObject& o = app.CreateObject("Agent");
    o.GetTransform().SetPosition(at);
    return o;
  }
  size_t Warnings() { return app.GetLog().Count(LogLevel::Warning); }
  std::string NameOf(Transform* t) { return t ? t->Owner().Name() : "(none)"; }
};

TEST_F(AiTargetTest, ReachedIsMeasuredOnTheGroundAndAnExactDistanceIsNotReached) {
  struct Case {
    Vec3 owner, target;
    float stoppingDistance;
    bool reached;
  };
  const Case cases[] = {
      {{0, 10, 0}, {0, 0, 0}, 0.01f, true},  // straight above: distance 0
      {{2, -7, 1}, {2, 5, 1}, 0.01f, true},  // straight below
      {{3, 0, 0}, {0, 0, 4}, 5.0f, false},   // exactly the stopping distance
      {{3, 9, 0}, {0, 0, 4}, 5.0f, false},   // the same with height: still 5
      {{3, 0, 0}, {0, 0, 4}, 5.001f, true}, {{3, 0, 0}, {0, 0, 4}, 4.999f, false},
      {{0, 0, 0}, {0, 0, 0}, 0.0f, false},  // a zero stopping distance is never reached
  };
  SceneObject& agent = Agent();
  SceneObject& goal = Point("Goal", Vec3(0.0f));
  auto& random = app.CreateObject("Random").AddComponent<OrvRandomAITargetController>();
  auto& detour = app.CreateObject("Detour").AddComponent<ChaseObject>();
  random.Initialize(&agent.GetTransform());
  detour.Initialize(&agent.GetTransform());
  detour.current = &goal;
  detour.GoToNext();
  ASSERT_EQ(detour.Target(), &goal.GetTransform());
  for (const Case& c : cases) {
    agent.GetTransform().SetPosition(c.owner);
    random.GoToPosition(c.target);
    goal.GetTransform().SetPosition(c.target);
    EXPECT_EQ(random.IsReachedToTargetPosition(c.stoppingDistance), c.reached) << c.stoppingDistance;
    EXPECT_EQ(detour.IsReachedToTargetPosition(c.stoppingDistance), c.reached) << c.stoppingDistance;
    EXPECT_EQ(detour.IsReached(), c.reached);
  }
  // The detour controller measures to its real target, not to a detour point it heads for.
  agent.GetTransform().SetPosition({0, 0, 0});
  goal.GetTransform().SetPosition({0.5f, 3, 0});
  detour.GoToPosition({9, 0, 9});
  EXPECT_TRUE(detour.IsReachedToTargetPosition(1.0f));
}

TEST_F(AiTargetTest, WithoutAnOwnerOrATargetTheAnswersAreNeutralAndSaidOnce) {
  SceneObject& a = Point("A", {1, 0, 1});
  auto& random = app.CreateObject("Random").AddComponent<OrvRandomAITargetController>();
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(random.IsReachedToTargetPosition(100.0f));
    EXPECT_EQ(random.GoToLast(), nullptr);
    app.RunFrames(1);
  }
  EXPECT_EQ(random.TargetPosition(), Vec3(0.0f));
  EXPECT_EQ(Warnings(), 2u);  // one for the owner, one for the target

  SceneObject& agent = Agent({1, 0, 1});
  random.Initialize(&agent.GetTransform());
  EXPECT_EQ(random.GoToNext(), &a.GetTransform());
  EXPECT_TRUE(random.IsReachedToTargetPosition(0.5f));
  a.GetTransform().SetPosition({4, 0, 4});
  EXPECT_EQ(random.GoToLast(), &a.GetTransform());
  EXPECT_EQ(random.TargetPosition(), Vec3(4, 0, 4));
  agent.Destroy();
  a.Destroy();
  app.RunFrames(1);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(random.IsReachedToTargetPosition(100.0f));
    EXPECT_EQ(random.GoToLast(), nullptr);
  }
  EXPECT_EQ(Warnings(), 4u);  // said again once each: they went after they were given
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

TEST_F(AiTargetTest, TheRandomControllerPicksAmongTheActivePointsAndKeepsItsTargetWhenThereAreNone) {
  auto& random = app.CreateObject("Random").AddComponent<OrvRandomAITargetController>();
  SceneObject& agent = Agent();
  random.Initialize(&agent.GetTransform());
  EXPECT_EQ(random.GoToNext(), nullptr);  // an empty scene

  Point("A", {1, 0, 0});
  Point("B", {2, 0, 0});
  SceneObject& hidden = Point("Hidden", {3, 0, 0});
  hidden.SetActive(false);
  random.Initialize(&agent.GetTransform());
  EXPECT_EQ(random.RandomTargets().size(), 2u);
  std::multiset<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    Transform* t = random.GoToNext();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(random.Target(), t);
    EXPECT_EQ(random.TargetPosition(), t->Position());
    seen.insert(NameOf(t));
  }
  EXPECT_EQ(seen.count("Hidden"), 0u);
  EXPECT_GT(seen.count("A"), 60u);
  EXPECT_GT(seen.count("B"), 60u);
  EXPECT_EQ(random.RandomTargets().size(), 2u);  // a plain random pick takes nothing out

  // Points destroyed since are passed over; with none left the previous target stays.
  Transform* last = random.Target();
  for (OrvAITargetPoint* p : app.FindObjectsOfType<OrvAITargetPoint>()) p->Owner().Destroy();
  EXPECT_EQ(random.GoToNext(), nullptr);
  EXPECT_EQ(random.Target(), last);  // still there until the end of the frame
  const Vec3 kept = random.TargetPosition();
  app.RunFrames(1);
  EXPECT_EQ(random.GoToNext(), nullptr);
  EXPECT_EQ(random.TargetPosition(), kept);
}

TEST_F(AiTargetTest, TheSequentialControllerCoversEveryPointBeforeAnyComesAgain) {
  Point("A", {1, 0, 0});
  Point("B", {0, 0, 1});
  Point("C", {-1, 0, 0});
  SceneObject& agent = Agent();
  auto& bag = app.CreateObject("Bag").AddComponent<OrvSequentialRandomAITargetController>();
  bag.Initialize(&agent.GetTransform());
  std::vector<std::string> picks;
  std::set<std::string> firsts;
  for (int round = 0; round < 40; ++round) {
    std::set<std::string> once;
    for (int i = 0; i < 3; ++i) {
      const std::string name = NameOf(bag.GoToNext());
      EXPECT_TRUE(once.insert(name).second) << "round " << round << " repeats " << name;
      if (i == 0) firsts.insert(name);
      picks.push_back(name);
    }
    EXPECT_EQ(once, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(bag.RandomTargets().empty());
  }
  EXPECT_EQ(firsts.size(), 3u);  // the order is drawn anew each round
  bool lastThenFirst = false;    // the last of a round may open the next one
  for (size_t i = 3; i < picks.size(); i += 3) lastThenFirst |= picks[i] == picks[i - 1];
  EXPECT_TRUE(lastThenFirst);

  // A point placed during a round joins at the next refill; a destroyed one is passed over.
  Transform* first = bag.GoToNext();
  EXPECT_EQ(first, bag.Target());
  Point("D", {0, 0, -1});
  std::set<std::string> rest{NameOf(bag.GoToNext()), NameOf(bag.GoToNext())};
  EXPECT_EQ(rest.count("D"), 0u);
  app.FindObject("A")->Destroy();
  app.RunFrames(1);
  std::set<std::string> next;
  for (int i = 0; i < 3; ++i) next.insert(NameOf(bag.GoToNext()));
  EXPECT_EQ(next, (std::set<std::string>{"B", "C", "D"}));
}

class DetourTest : public AiTargetTest {
 protected:
  SceneObject& agent = Agent({1, 2, 3});
  SceneObject& coin = app.CreateObject("Coin");
  ChaseObject& detour = app.CreateObject("Detour").AddComponent<ChaseObject>();

  DetourTest() {
    coin.GetTransform().SetPosition({20, 0, 20});
    detour.Initialize(&agent.GetTransform());
  }
  // Runs frames until TargetPosition changes (at most `seconds`); the time it changed, or -1.
  double RunUntilMoved(double seconds) {
    const Vec3 before = detour.TargetPosition();
    const double end = app.GetTime().time + seconds;
    while (app.GetTime().time < end) {
      app.RunFrames(1);
      if (detour.TargetPosition() != before) return app.GetTime().time;
    }
    return -1.0;
  }
};

TEST_F(DetourTest, GoToNextGivesNothingEvenWithATargetKnownAndHeadsForItAtOnce) {
  detour.current = &coin;
  EXPECT_EQ(detour.GoToNext(), nullptr);
  EXPECT_EQ(detour.Target(), &coin.GetTransform());
  EXPECT_EQ(detour.TargetPosition(), Vec3(20, 0, 20));
  EXPECT_FALSE(detour.IsReached());
  EXPECT_EQ(detour.GoToLast(), &coin.GetTransform());
}

TEST_F(DetourTest, GoToNextWaitsFrameByFrameForATarget) {
  EXPECT_EQ(detour.GoToNext(), nullptr);
  app.RunFrames(10);
  EXPECT_EQ(detour.Target(), nullptr);
  EXPECT_TRUE(detour.IsReached());  // set by the routine while it waits
  detour.current = &coin;
  app.RunFrames(1);
  EXPECT_EQ(detour.Target(), &coin.GetTransform());
  EXPECT_FALSE(detour.IsReached());  // the loop has begun
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(DetourTest, EveryTwoSecondsItSwitchesBetweenADetourFiveToTenUnitsAwayAndTheTarget) {
  detour.current = &coin;
  detour.GoToNext();
  std::set<int> xs, zs;
  double last = app.GetTime().time;
  for (int cycle = 0; cycle < 60; ++cycle) {
    // a detour point beside the agent, at the agent's height
    const double outAt = RunUntilMoved(2.5);
    ASSERT_GT(outAt, 0.0) << cycle;
    EXPECT_NEAR(outAt - last, 2.0, 1.5 / 60.0) << cycle;
    const Vec3 owner = agent.GetTransform().Position();
    const Vec3 offset = detour.TargetPosition() - owner;
    EXPECT_EQ(offset.y, 0.0f);
    for (float o : {offset.x, offset.z}) {
      EXPECT_GE(std::fabs(o), 5.0f) << cycle;
      EXPECT_LE(std::fabs(o), 10.0f) << cycle;
      EXPECT_EQ(o, std::round(o));
    }
    xs.insert(static_cast<int>(std::lround(offset.x)));
    zs.insert(static_cast<int>(std::lround(offset.z)));
    // then back to the target, wherever it is now
    coin.GetTransform().SetPosition({20.0f + cycle, 0, 20});
    const double backAt = RunUntilMoved(2.5);
    ASSERT_GT(backAt, 0.0) << cycle;
    EXPECT_NEAR(backAt - outAt, 2.0, 1.5 / 60.0);
    EXPECT_EQ(detour.TargetPosition(), Vec3(20.0f + cycle, 0, 20));
    last = backAt;
    agent.GetTransform().Translate({0.5f, 0, -0.5f});  // the agent walks on
  }
  EXPECT_GE(xs.size(), 8u);  // many offsets of the twelve, both sides
  EXPECT_LT(*xs.begin(), 0);
  EXPECT_GT(*xs.rbegin(), 0);
  EXPECT_LT(*zs.begin(), 0);
  EXPECT_GT(*zs.rbegin(), 0);
}

TEST_F(DetourTest, ALoopEndsAtTheTopOfACycleOnlyWhenAskedNearTheRealTarget) {
  detour.current = &coin;
  detour.GoToNext();
  ASSERT_GT(RunUntilMoved(2.5), 0.0);  // out on a detour
  EXPECT_FALSE(detour.IsReachedToTargetPosition(1.0f));
  agent.GetTransform().SetPosition({20, 5, 20.5f});  // beside the coin, higher up
  EXPECT_TRUE(detour.IsReachedToTargetPosition(1.0f));
  ASSERT_GT(RunUntilMoved(2.5), 0.0);  // the cycle in progress runs to its end: back to the coin
  EXPECT_EQ(detour.TargetPosition(), Vec3(20, 0, 20));
  EXPECT_LT(RunUntilMoved(10.0), 0.0);  // and no further detour
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

TEST_F(DetourTest, WhenTheTargetIsGoneAtTheEndOfADetourItWaitsForTheNextAndCarriesOn) {
  detour.current = &coin;
  detour.GoToNext();
  ASSERT_GT(RunUntilMoved(2.5), 0.0);
  const Vec3 detourPoint = detour.TargetPosition();
  coin.Destroy();
  app.RunFor(3.0);  // the end of the detour finds no target
  EXPECT_EQ(detour.Target(), nullptr);
  EXPECT_EQ(detour.TargetPosition(), detourPoint);
  EXPECT_FALSE(detour.IsReachedToTargetPosition(100.0f));
  EXPECT_EQ(detour.GoToLast(), nullptr);
  app.RunFor(5.0);
  EXPECT_EQ(Warnings(), 2u);  // the lost target and GoToLast, each once
  EXPECT_EQ(detour.TargetPosition(), detourPoint);

  SceneObject& gem = app.CreateObject("Gem");
  gem.GetTransform().SetPosition({-8, 0, 4});
  detour.current = &gem;
  app.RunFrames(1);
  EXPECT_EQ(detour.Target(), &gem.GetTransform());
  EXPECT_EQ(detour.TargetPosition(), Vec3(-8, 0, 4));
  const double out = RunUntilMoved(2.5);  // the detours go on
  EXPECT_GT(out, 0.0);
  EXPECT_GE(std::fabs(detour.TargetPosition().x - agent.GetTransform().Position().x), 5.0f);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

TEST_F(AiTargetTest, ADetourControllerWithoutAnOwnerMakesNoDetoursAndSaysSoOnce) {
  SceneObject& coin = app.CreateObject("Coin");
  coin.GetTransform().SetPosition({3, 0, 3});
  auto& detour = app.CreateObject("Detour").AddComponent<ChaseObject>();
  detour.current = &coin;
  detour.GoToNext();
  for (int i = 0; i < 60 * 12; ++i) {
    app.RunFrames(1);
    EXPECT_EQ(detour.TargetPosition(), Vec3(3, 0, 3)) << i;  // only ever the real target
    EXPECT_FALSE(detour.IsReachedToTargetPosition(100.0f));
  }
  EXPECT_EQ(Warnings(), 1u);
  EXPECT_EQ(app.RunningRoutines(), 1u);  // the loop goes on, waiting for an owner
}

TEST_F(DetourTest, DeactivatingTheControllerEndsItsRoutines) {
  detour.current = &coin;
  detour.GoToNext();
  ASSERT_GT(RunUntilMoved(2.5), 0.0);
  detour.GetTransform().Owner().SetActive(false);
  app.RunFrames(1);
  EXPECT_EQ(app.RunningRoutines(), 0u);
}

}  // namespace
