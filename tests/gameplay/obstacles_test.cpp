// Stones, the stone counter, the character and its killer, and the small rotators, in a
// running level scene with real physics.

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/data/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "gameplay/obstacles/chibi.h"
#include "gameplay/obstacles/destructible_stone.h"
#include "gameplay/obstacles/rotators.h"
#include "gameplay/outcome/ball_sensors.h"
#include "tests/gameplay/gameplay_scene.h"

namespace gameplay_test {
namespace {

// Runs stones, the character and the rotators in a stepped scene and judges them by bus events,
// tagged objects and transforms. A ball's hit reaches a stone or the killer through
// PinballCollider. A destroyed stone announces itself, and the counter turns those events into a
// win; a hit killer starts the die clip, whose last event fails the level. Stones must exist
// before the counter that counts them. Rotations are compared by SameRotation, which takes the
// absolute dot product because q and -q are the same turn, and accepts about 1.6 degrees of
// difference.
inline bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

class ObstaclesTest : public GameplayScene {
 protected:
  // The base class has already built `app` and registered the game's types when this body runs. It
  // adds the animation and render types that the stones' effects and the character's animator
  // belong to.
  ObstaclesTest() {
    RegisterAnimTypes(TypeRegistry::Of(app));
    RegisterRenderTypes(TypeRegistry::Of(app));
  }

  // A 1 x 1 x 1 stone tagged "DestructibleStone" with its collider.
  DestructibleStone& Stone(std::string name, const Vec3& position, const TemplateRef& effect = {}) {
    SceneObject& o = Box(std::move(name), position, Vec3(1.0f), false, [&](SceneObject& s) {
      s.SetTag(DestructibleStone::kTag);
      s.AddComponent<PinballCollider>();
      // Set while Box still holds the object inactive, so the stone has its effect before it goes
      // live. With the default argument the reference stays empty.
      s.AddComponent<DestructibleStone>().destructionParticleSystem = effect;
    });
    return *o.GetComponent<DestructibleStone>();
  }

  // An effect template kept under an inactive holder.
  TemplateRef EffectTemplate() {
    // The inactive holder keeps the template's own particle system out of play, so that only
    // copies spawned by a break show up in the scene.
    SceneObject& holder = scene.CreateObject("Templates");
    holder.SetActive(false);
    SceneObject& o = scene.CreateObject("StoneBreak", &holder.GetTransform());
    o.AddComponent<ParticleSystem>();
    return TemplateRef("templates/effects/StoneBreak.json", o);
  }

  // A live ball that collides at once, moving with `velocity`.
  Pinball& MovingBall(const Vec3& position, const Vec3& velocity, float ignoreTime = 0.0f) {
    // The ignore time goes in through `settings` because that runs before the ball goes live. The
    // velocity comes last, so nothing done on activation can replace it.
    Pinball& ball = Ball(
        "Ball", BallOptions{.position = position, .settings = [&](Pinball& b) { b.collisionIgnoreTime = ignoreTime; }});
    ball.ActivateBall();
    ball.SetVelocity(velocity);
    return ball;
  }

  // The count is ready as soon as this returns, without a step, so make the stones first.
  DestructibleStoneCounter& Counter() {
    return *Make("Counter", [](SceneObject& o) {
              o.AddComponent<DestructibleStoneCounter>();
            }).GetComponent<DestructibleStoneCounter>();
  }

  // A template under its inactive holder is not counted: the tests expect 0 while one exists and
  // no stone has been broken.
  size_t Effects() const { return app.FindObjectsOfType<ParticleSystem>().size(); }
};

TEST_F(ObstaclesTest, ABallBreaksTheStoneOnceAndTheBreakEffectGoesAlongTheBallsVelocity) {
  EventRecorder<OnDestructibleStoneDestroyed> broken(app);
  const TemplateRef effect = EffectTemplate();
  DestructibleStone& stone = Stone("Stone", {0, 0, 0}, effect);
  SceneObject& stoneObject = stone.Owner();
  Vec3 velocityAtHit(0.0f);
  int hits = 0;
  // Keeps the velocity of the first hit only; the second ball would otherwise overwrite the value
  // that the effect's direction is compared with.
  Subscription watch = stoneObject.GetComponent<PinballCollider>()->OnPinballCollided.Add([&](Pinball* b) {
    if (hits++ == 0) velocityAtHit = b->Velocity();
  });
  // Two balls strike in the same frame.
  MovingBall({-0.2f, 2.0f, 0}, {3, -12, 0});
  // Both balls cover the 1.25 from their start to contact (2 less half the stone and the radius,
  // 0.5 + 0.25) at a vertical speed of 12, so both arrive after about 0.104 seconds.
  MovingBall({0.2f, -2.0f, 0}, {-2, 12, 1});
  // Stops at the first frame with a hit, so the next checks see the state at the end of that very
  // frame. The limit of 120 keeps a miss from looping forever.
  for (int i = 0; i < 120 && hits == 0; ++i) Steps(1);
  ASSERT_GT(hits, 0);
  EXPECT_EQ(CountTagged(DestructibleStone::kTag), 0u) << "the stone goes at the end of the frame it is hit in";
  // Time for a second event or effect to appear, if the other ball's hit could cause one.
  Steps(30);
  watch.Dispose();
  EXPECT_EQ(CountTagged(DestructibleStone::kTag), 0u);
  EXPECT_EQ(broken.Count(), 1u);
  const std::vector<ParticleSystem*> spawned = app.FindObjectsOfType<ParticleSystem>();
  ASSERT_EQ(spawned.size(), 1u) << "one break effect, whatever hit the stone later in the frame";
  ExpectVec(spawned[0]->GetTransform().Position(), Vec3(0.0f));
  EXPECT_LT(AngleBetweenDirections(spawned[0]->GetTransform().Forward(), velocityAtHit), 0.1f);
}

// Uses the template from the asset directory instead of the Stone helper, so an edit to that file
// that drops the tag, the renderer or the effect fails here.
TEST_F(ObstaclesTest, TheShippedStoneIsVisibleAndBreaksIntoItsEffect) {
  Resources::Of(app).SetAssetDir(PINBALL_ASSET_DIR);
  SceneObject& stone =
      app.Instantiate(Resources::Of(app).Template("templates/Stone.json"), Vec3(0.0f), kIdentityRotation);
  EXPECT_EQ(stone.Tag(), DestructibleStone::kTag);
  EXPECT_NE(stone.GetComponent<MeshRenderer>(), nullptr);
  // Made after the stone, so it starts at one and the single break wins the level.
  Counter();
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  Pinball& ball = MovingBall({-2.0f, 0.0f, 0}, {10, 0, 0});
  Steps(60);
  EXPECT_EQ(CountTagged(DestructibleStone::kTag), 0u);
  EXPECT_EQ(success.Count(), 1u);
  const std::vector<ParticleSystem*> spawned = app.FindObjectsOfType<ParticleSystem>();
  ASSERT_EQ(spawned.size(), 1u);
  // The contact is reported once the ball has bounced off: the spray follows the rebound.
  EXPECT_LT(ball.Velocity().x, 0.0f);
  // The ball has neither gravity nor drag, so its velocity after the 60 steps can stand for the
  // one at the contact. The limit is wider than the 0.1 degrees used where the velocity is caught
  // in the hit itself.
  EXPECT_LT(AngleBetweenDirections(spawned[0]->GetTransform().Forward(), ball.Velocity()), 1.0f);
}

TEST_F(ObstaclesTest, ABallThatCannotCollidePassesTheStoneWithoutEffect) {
  struct Case {
    const char* what;
    float ignoreTime;
    bool carried;
  };
  // Each case blocks the hit by one cause alone: the timer case is not carried, and the carried
  // case has no ignore time. The 5 seconds must outlast the 120 steps below.
  for (const Case& c : {Case{"collision timer running", 5.0f, false}, Case{"carried", 0.0f, true}}) {
    SCOPED_TRACE(c.what);
    // A fresh recorder for each case, because destroying the stone in the clean-up is announced
    // too and must not count in the next one.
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
    // Requested destruction is carried out by the frame, so this step clears the scene before the
    // next stone is placed at the same spot.
    Steps(1);
  }
}

TEST_F(ObstaclesTest, TheCounterWinsAtEveryCountAtOrBelowZeroUntilAFail) {
  EventRecorder<OhcLevelEvents::OnSuccess> success(app);
  std::vector<DestructibleStone*> stones;
  for (int i = 0; i < 4; ++i) stones.push_back(&Stone("Stone" + std::to_string(i), {2.0f * i, 0, 0}));
  DestructibleStoneCounter& counter = Counter();
  EXPECT_EQ(counter.DestructibleStoneCount(), 4);
  // Two stones go in one frame and a third in the next, taking the count from 4 to 2 to 1. No win
  // may come before the last.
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
  // Created after the earlier breaks, so its count of 1 belongs to the "AfterFail" stone alone.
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
  // A count of zero does not win by itself; the counter acts only when a stone event arrives.
  Steps(10);
  EXPECT_EQ(success.Count(), 0u);
  // Published without any stone, which takes the count from 0 to -1. The win shows that the test
  // is for zero or less, not for exactly zero.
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
  // Both stones are destroyed with the scene and still announce it, yet no win may follow. The
  // recorders are made on the application, and only `app` is used from here on.
  app.Scenes().UnloadScene(scene);
  Steps(1);
  EXPECT_EQ(broken.Count(), 2u);
  EXPECT_EQ(success.Count(), 0u) << "leaving a level does not win it";
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// Adds a character and its target. The helpers do not link the two, so the tests also show that a
// hit on the target finds its way to the character.
class ChibiTest : public ObstaclesTest {
 protected:
  // Shared by the clip, its event and the step counts in the tests, so all three change together.
  static constexpr float kDieLength = 0.5f;

  // The character: idle until "Die", then a die clip whose last moment calls Chibi.OnDied.
  Chibi& Character() {
    SceneObject& o = Make("Chibi", [](SceneObject& c) {
      c.SetTag(Chibi::kTag);
      auto& animator = c.AddComponent<Animator>();
      animator.parameters = {{.name = "Die", .type = AnimatorParameterType::Trigger}};
      AnimatorState idle;
      idle.name = "Idle";
      idle.clip.length = 1.0f;
      idle.clip.loop = true;
      AnimatorState die;
      die.name = "Die";
      die.clip.length = kDieLength;
      // The event sits at the very end of the clip. Component and operation are given as text, so
      // renaming either one must be repeated here.
      die.clip.events = {{.time = kDieLength, .component = "Chibi", .operation = "OnDied"}};
      animator.states = {idle, die};
      // Nothing leads out of "Die", so a trigger set a second time would stay pending; the test on
      // a second ball looks for exactly that.
      animator.transitions = {{.from = "Idle", .to = "Die", .conditions = {{.parameter = "Die"}}}};
      c.AddComponent<Chibi>();
    });
    return *o.GetComponent<Chibi>();
  }

  // The target with its effect placed in the scene (not playing yet).
  ChibiKiller& Killer(ParticleSystem*& effect) {
    SceneObject& fx = Make("KillEffect", [](SceneObject& e) {
      auto& p = e.AddComponent<ParticleSystem>();
      // Off, so that a playing effect proves that the hit started it.
      p.playOnEnable = false;
      // Long enough for the first burst to outlive the test, so that its particle count and ages
      // can reveal a second one.
      p.lifetime = 10.0f;
      p.gravity = Vec3(0.0f);
    });
    // Assigned before Box runs, because the builder below reads `effect` through its reference.
    effect = fx.GetComponent<ParticleSystem>();
    SceneObject& o = Box("Killer", {0, 0, 0}, Vec3(1.0f), false, [&](SceneObject& k) {
      k.AddComponent<PinballCollider>();
      k.AddComponent<ChibiKiller>().killBillParticleSystem = effect;
    });
    return *o.GetComponent<ChibiKiller>();
  }
};

TEST_F(ChibiTest, AHitTargetPlaysTheDieAnimationWhoseEndFailsTheLevelOnce) {
  EventRecorder<OhcLevelEvents::OnFail> fail(app);
  Chibi& chibi = Character();
  Animator& animator = *chibi.Owner().GetComponent<Animator>();
  ParticleSystem* effect = nullptr;
  ChibiKiller& killer = Killer(effect);
  Steps(1);
  EXPECT_TRUE(animator.IsInState("Idle"));

  MovingBall({0, 2.0f, 0}, {0, -10, 0});
  for (int i = 0; i < 120 && !killer.KilledBill(); ++i) Steps(1);
  ASSERT_TRUE(killer.KilledBill());
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_TRUE(animator.IsInState("Die"));
  EXPECT_EQ(fail.Count(), 0u) << "the level fails when the animation has played, not at the hit";
  ASSERT_FALSE(effect->Particles().empty());
  // Age and number are kept to compare after the second hit: a restarted effect would show a
  // younger particle, an added burst a larger number.
  const float ageAfterFirstHit = effect->Particles()[0].age;
  const size_t particles = effect->Particles().size();

  // A second ball while the character dies: no new burst, no second Die.
  MovingBall({0, -2.0f, 0}, {0, 10, 0});
  Steps(60);
  EXPECT_EQ(effect->Particles().size(), particles);
  EXPECT_GT(effect->Particles()[0].age, ageAfterFirstHit);
  EXPECT_FALSE(animator.GetTrigger(Animator::StringToHash("Die")));
  // The steps that make up the clip's length, plus ten as a margin; the 60 above have already used
  // some of it.
  Steps(static_cast<int>(kDieLength / Step()) + 10);
  EXPECT_EQ(fail.Count(), 1u);
  // Runs far past the end of the clip to show that its event does not fire again.
  Steps(240);
  EXPECT_EQ(fail.Count(), 1u);
}

TEST_F(ChibiTest, ALevelWonWhileTheCharacterDiesStaysWon) {
  EventRecorder<OhcLevelEvents::OnFail> fail(app);
  Chibi& chibi = Character();
  ParticleSystem* effect = nullptr;
  ChibiKiller& killer = Killer(effect);
  MovingBall({0, 2.0f, 0}, {0, -10, 0});
  for (int i = 0; i < 120 && !killer.KilledBill(); ++i) Steps(1);
  ASSERT_TRUE(killer.KilledBill());
  // The last stone breaks, or the last ball is cut, before the animation is over.
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  // Steps past the end of the clip, so that OnDied has had its moment. Without this, a fail count
  // of zero would prove nothing.
  Steps(static_cast<int>(kDieLength / Step()) + 10);
  EXPECT_TRUE(chibi.Owner().GetComponent<Animator>()->IsInState("Die"));
  EXPECT_EQ(fail.Count(), 0u);
}

TEST_F(ObstaclesTest, ConstantRotationTurnsTwiceASecondAboutTheObjectsOwnYAxis) {
  const Quat placed = Euler(30, 0, 20);
  SceneObject& o = Make("Spinner", [&](SceneObject& s) {
    s.GetTransform().SetLocalRotation(placed);
    s.AddComponent<ConstantRotationAroundY>();
  });
  const Vec3 up = o.GetTransform().Up();
  for (int quarter = 1; quarter <= 4; ++quarter) {
    // Two turns a second are 720 degrees, so a frame of 0.125 seconds is a quarter turn.
    app.Frame(0.125);
    SCOPED_TRACE(quarter);
    // With the turn on the right of the product it happens about the object's own axis, which is
    // why its up direction must stay as placed.
    EXPECT_TRUE(SameRotation(o.GetTransform().LocalRotation(), placed * Euler(0, 90.0f * quarter, 0)));
    ExpectVec(o.GetTransform().Up(), up);
  }
  EXPECT_TRUE(SameRotation(o.GetTransform().LocalRotation(), placed)) << "half a second: one full turn";
}

TEST_F(ObstaclesTest, RotateTurnsAboutTheWorldYAxisAtAHundredDegreesASecond) {
  SceneObject& parent = scene.CreateObject("Tilted");
  // The tilt separates the world's Y axis from the parent's; a turn about the parent's axis would
  // not give the expected angles.
  parent.GetTransform().SetRotation(Euler(0, 0, 40));
  SceneObject& o = Make(
      "Turner",
      [&](SceneObject& s) {
        s.GetTransform().SetRotation(Euler(20, 10, 0));
        s.AddComponent<Rotate>();
      },
      &parent.GetTransform());
  // At a hundred degrees a second each quarter second adds 25, so Y goes from 10 to 35 to 60 while
  // X stays at 20.
  app.Frame(0.25);
  app.Frame(0.25);
  // The first frame sets the angles it read before it; each frame adds its own time.
  EXPECT_TRUE(SameRotation(o.GetTransform().Rotation(), Euler(20, 60, 0)));
}

TEST_F(ObstaclesTest, KeepInitialOrientationUndoesTurnsInTheWorldOrInItsParent) {
  for (bool workInLocal : {false, true}) {
    SCOPED_TRACE(workInLocal ? "local" : "world");
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& o = Make(
        "Held",
        [&](SceneObject& h) {
          h.GetTransform().SetLocalRotation(Euler(0, 30, 0));
          h.AddComponent<KeepInitialOrientation>().workInLocal = workInLocal;
        },
        &parent.GetTransform());
    // The parent is not turned yet, so both values are equal here. They part only with the 45
    // degree tilt below, which is what tells the two modes apart.
    const Quat world = o.GetTransform().Rotation();
    const Quat local = o.GetTransform().LocalRotation();
    parent.GetTransform().SetRotation(Euler(0, 0, 45));
    // A turn of the object itself, on top of the parent's, which has to be undone in both modes.
    o.GetTransform().Rotate(Vec3(10, 0, 0));
    Steps(1);
    if (workInLocal) {
      EXPECT_TRUE(SameRotation(o.GetTransform().LocalRotation(), local));
      EXPECT_TRUE(SameRotation(o.GetTransform().Rotation(), Euler(0, 0, 45) * local)) << "turns with its parent";
    } else {
      EXPECT_TRUE(SameRotation(o.GetTransform().Rotation(), world));
    }
    parent.Destroy();
    Steps(1);
  }
}

TEST_F(ObstaclesTest, KeepInitialOrientationStopsItsBodyTurning) {
  SceneObject& o = Make("Body", [](SceneObject& b) {
    b.GetTransform().SetRotation(Euler(0, 15, 0));
    auto& body = b.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    b.AddComponent<SphereCollider>().SetRadius(0.5f);
    b.AddComponent<KeepInitialOrientation>();
  });
  Rigidbody& body = *o.GetComponent<Rigidbody>();
  body.SetAngularVelocity(Vec3(0, 8, 3));
  Steps(30);
  // Checked along with the rotation, because resetting only the transform would leave the body
  // spinning.
  ExpectVec(body.AngularVelocity(), Vec3(0.0f));
  EXPECT_TRUE(SameRotation(o.GetTransform().Rotation(), Euler(0, 15, 0)));
}

}  // namespace
}  // namespace gameplay_test
