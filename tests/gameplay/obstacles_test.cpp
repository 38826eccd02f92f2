// Stones, the stone counter, the character and its killer, and the small rotators, in a
// running level scene with real physics.

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "gameplay/obstacles/chibi.h"
#include "gameplay/obstacles/destructible_stone.h"
#include "gameplay/obstacles/rotators.h"
#include "gameplay/outcome/ball_sensors.h"
#include "tests/gameplay/gameplay_scene.h"

namespace gameplay_test {
namespace {

inline bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

class ObstaclesTest : public GameplayScene {
 protected:
  ObstaclesTest() {
    RegisterAnimTypes(TypeRegistry::Of(app));
    RegisterRenderTypes(TypeRegistry::Of(app));
  }

  // A 1 x 1 x 1 stone tagged "DestructibleStone" with its collider.
  DestructibleStone& Stone(std::string name, const Vec3& position, const TemplateRef& effect = {}) {
    SceneObject& o = Box(std::move(name), position, Vec3(1.0f), false, [&](SceneObject& s) {
      s.SetTag(DestructibleStone::kTag);
      s.AddComponent<PinballCollider>();
      s.AddComponent<DestructibleStone>().destructionParticleSystem = effect;
    });
    return *o.GetComponent<DestructibleStone>();
  }

  // An effect template kept under an inactive holder.
  TemplateRef EffectTemplate() {
    SceneObject& holder = scene.CreateObject("Templates");
    holder.SetActive(false);
    SceneObject& o = scene.CreateObject("StoneBreak", &holder.GetTransform());
    o.AddComponent<ParticleSystem>();
    return TemplateRef("templates/effects/StoneBreak.json", o);
  }

  // A live ball that collides at once, moving with `velocity`.
  Pinball& MovingBall(const Vec3& position, const Vec3& velocity, float ignoreTime = 0.0f) {
    Pinball& ball = Ball("Ball", BallOptions{.position = position,
                                            .settings = [&](Pinball& b) { b.collisionIgnoreTime = ignoreTime; }});
    ball.ActivateBall();
    ball.SetVelocity(velocity);
    return ball;
  }

  DestructibleStoneCounter& Counter() {
    return *Make("Counter", [](SceneObject& o) { o.AddComponent<DestructibleStoneCounter>(); })
        .GetComponent<DestructibleStoneCounter>();
  }

  size_t Effects() const { return app.FindObjectsOfType<ParticleSystem>().size(); }
};

TEST_F(ObstaclesTest, ABallBreaksTheStoneOnceAndTheBreakEffectGoesAlongTheBallsVelocity) {
  EventRecorder<OnDestructibleStoneDestroyed> broken(app);
  const TemplateRef effect = EffectTemplate();
  DestructibleStone& stone = Stone("Stone", {0, 0, 0}, effect);
  SceneObject& stoneObject = stone.Owner();
  Vec3 velocityAtHit(0.0f);
  int hits = 0;
  Subscription watch = stoneObject.GetComponent<PinballCollider>()->OnPinballCollided.Add([&](Pinball* b) {
    if (hits++ == 0) velocityAtHit = b->Velocity();
  });
  // Two balls strike in the same frame.
  MovingBall({-0.2f, 2.0f, 0}, {3, -12, 0});
  MovingBall({0.2f, -2.0f, 0}, {-2, 12, 1});
  for (int i = 0; i < 120 && hits == 0; ++i) Steps(1);
  ASSERT_GT(hits, 0);
  EXPECT_TRUE(stoneObject.IsDestroyRequested());
  Steps(30);
  watch.Dispose();
  EXPECT_EQ(CountTagged(DestructibleStone::kTag), 0u);
  EXPECT_EQ(broken.Count(), 1u);
  const std::vector<ParticleSystem*> spawned = app.FindObjectsOfType<ParticleSystem>();
  ASSERT_EQ(spawned.size(), 1u) << "one break effect, whatever hit the stone later in the frame";
  ExpectVec(spawned[0]->GetTransform().Position(), Vec3(0.0f));
  EXPECT_LT(AngleBetweenDirections(spawned[0]->GetTransform().Forward(), velocityAtHit), 0.1f);
}

TEST_F(ObstaclesTest, ABallThatCannotCollidePassesTheStoneWithoutEffect) {
  struct Case {
    const char* what;
    float ignoreTime;
    bool carried;
  };
  for (const Case& c : {Case{"collision timer running", 5.0f, false}, Case{"carried", 0.0f, true}}) {
    SCOPED_TRACE(c.what);
    EventRecorder<OnDestructibleStoneDestroyed> broken(app);
    DestructibleStone& stone = Stone("Stone", {0, 0, 0}, EffectTemplate());
    Pinball& ball = MovingBall({0, 2.0f, 0}, {0, -10, 0}, c.ignoreTime);
    ball.IsCarried = c.carried;
    Steps(120);
    EXPECT_FALSE(stone.Owner().IsDestroyRequested());
    EXPECT_EQ(broken.Count(), 0u);
    EXPECT_EQ(Effects(), 0u);
    stone.Owner().Destroy();
    ball.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(ObstaclesTest, TheCounterWinsAtEveryCountAtOrBelowZeroUntilAFail) {
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  std::vector<DestructibleStone*> stones;
  for (int i = 0; i < 4; ++i) stones.push_back(&Stone("Stone" + std::to_string(i), {2.0f * i, 0, 0}));
  DestructibleStoneCounter& counter = Counter();
  EXPECT_EQ(counter.DestructibleStoneCount(), 4);
  stones[0]->Owner().Destroy();
  stones[1]->Owner().Destroy();
  Steps(1);
  stones[2]->Owner().Destroy();
  Steps(1);
  EXPECT_EQ(success.Count(), 0u);
  stones[3]->Owner().Destroy();
  Steps(1);
  EXPECT_EQ(counter.DestructibleStoneCount(), 0);
  EXPECT_EQ(success.Count(), 1u);
  // A stone made later and broken before any fail wins again; after a fail nothing does.
  Stone("Late", {0, 5, 0}).Owner().Destroy();
  Steps(1);
  EXPECT_EQ(success.Count(), 2u);
  OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  EventRecorder<OnDestructibleStoneDestroyed> broken(app);
  Stone("AfterFail", {0, 5, 0}).Owner().Destroy();
  Steps(1);
  EXPECT_EQ(broken.Count(), 1u) << "the stone still announces itself";
  EXPECT_EQ(success.Count(), 2u);
  EXPECT_TRUE(counter.LevelEnded());
}

TEST_F(ObstaclesTest, ACounterWithoutStonesWaitsForAStoneEvent) {
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  DestructibleStoneCounter& counter = Counter();
  EXPECT_EQ(counter.DestructibleStoneCount(), 0);
  Steps(10);
  EXPECT_EQ(success.Count(), 0u);
  OrvMessageBus::Publish(OnDestructibleStoneDestroyed());
  EXPECT_EQ(counter.DestructibleStoneCount(), -1);
  EXPECT_EQ(success.Count(), 1u);
}

TEST_F(ObstaclesTest, StonesDestroyedByUnloadingTheSceneStillAnnounceIt) {
  Stone("A", {0, 0, 0});
  Stone("B", {3, 0, 0});
  Counter();
  Steps(1);
  EventRecorder<OnDestructibleStoneDestroyed> broken(app);
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  app.Scenes().UnloadScene(scene);
  Steps(1);
  EXPECT_EQ(broken.Count(), 2u);
  EXPECT_EQ(success.Count(), 0u) << "leaving a level does not win it";
}

}  // namespace
}  // namespace gameplay_test
