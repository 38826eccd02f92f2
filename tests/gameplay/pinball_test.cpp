// The ball through the real physics world: parked until activated, the launch, the speed
// limit, duplication, rolling with MoveTo, and the destruction announcement.

#include <cmath>

#include "tests/gameplay/gameplay_scene.h"

using namespace gameplay_test;

namespace {

// Fixture for tests that run balls through real physics steps. A typical case builds a ball from
// BallOptions, activates it, steps the world and reads back position or velocity. It then destroys
// the ball's owner and steps once more, so that the removal is carried out and the next case does
// not collide with a leftover ball.
class PinballTest : public GameplayScene {
 protected:
  // Steps until `done` holds; the number of steps taken (or limit + 1 if it never held).
  int StepsUntil(const std::function<bool()>& done, int limit = 2000) {
    int steps = 0;
    // The condition is tested before the first step, so one that already holds gives 0 and leaves
    // the world untouched.
    while (!done() && steps <= limit) {
      Steps(1);
      ++steps;
    }
    return steps;
  }

  // An inactive effect object for the ball's templates, with a rotation of its own.
  TemplateRef Effect(std::string name, const Quat& rotation) {
    SceneObject& o = scene.CreateObject(name);
    // Kept inactive so that it serves as a pattern to copy and not as a running effect.
    o.SetActive(false);
    o.GetTransform().SetRotation(rotation);
    return TemplateRef("templates/" + name + ".json", o);
  }

  // Inactive objects are counted too, so an effect's template is part of the result. Objects
  // already marked for destruction are left out, even if they are still in the scene's list.
  size_t CountNamed(std::string_view name) const {
    size_t n = 0;
    for (const auto& o : scene.Objects())
      if (o->Name() == name && !o->IsDestroyRequested()) ++n;
    return n;
  }
};

TEST_F(PinballTest, AParkedBallDoesNotMoveWhenHitNorCountDownItsTimer) {
  // Gravity is on for this ball, so its unchanged position shows that parking holds it against its
  // weight as well as against the hit.
  Pinball& parked = Ball("Parked", BallOptions{.position = {0, 0, 0}, .gravity = true});
  Pinball& hitter = Ball("Hitter", Vec3(-2, 0, 0));
  hitter.ActivateBall();
  hitter.SetVelocity({8, 0, 0});
  const Quat rotation = parked.GetTransform().Rotation();

  Steps(240);

  // The hitter ran into the parked ball and could not push it.
  EXPECT_LT(hitter.Position().x, -2 * kRadius + 0.01f);
  // Proves that the two really met: the hitter started at 8 and would have kept that speed on a
  // free path.
  EXPECT_LT(hitter.Velocity().x, 7.0f);
  EXPECT_EQ(parked.Position(), Vec3(0, 0, 0));
  EXPECT_TRUE(ApproximatelyEqual(parked.GetTransform().Rotation(), rotation));
  EXPECT_FALSE(parked.Enabled());
  EXPECT_EQ(parked.CollisionTimer(), parked.collisionIgnoreTime);
  EXPECT_FALSE(parked.CanCollide());
}

TEST_F(PinballTest, ABallCanCollideOnceItsIgnoreTimeHasPassedAfterActivation) {
  for (float ignoreTime : {0.2f, 0.05f, 0.0f}) {
    SCOPED_TRACE(ignoreTime);
    Pinball& ball = Ball("Ball", BallOptions{.settings = [&](Pinball& b) { b.collisionIgnoreTime = ignoreTime; }});
    Steps(100);
    // A timer that does not count down while parked stays at its full value, so only the ball with
    // an ignore time of 0 can collide here, even after 100 steps.
    EXPECT_EQ(ball.CanCollide(), ignoreTime <= 0.0f) << "parked";

    ball.ActivateBall();
    const int steps = StepsUntil([&] { return ball.CanCollide(); });
    const double elapsed = steps * Step();
    EXPECT_GE(elapsed, ignoreTime - 1e-5);
    // Together with the line above this pins the exact step: the time has passed after `steps`
    // steps but had not one step earlier. The 1e-5 absorbs rounding in the accumulated timer. With
    // an ignore time of 0 no step is taken at all.
    EXPECT_LT(elapsed - Step(), ignoreTime + 1e-5);

    // The timer keeps running below 0; activating again does not reset it.
    ball.ActivateBall();
    // The timer may stand at exactly 0 after the wait, so further steps are needed to see it go
    // negative.
    Steps(2);
    EXPECT_TRUE(ball.CanCollide());
    EXPECT_LT(ball.CollisionTimer(), 0.0f);

    // A carried ball never collides.
    ball.IsCarried = true;
    EXPECT_FALSE(ball.CanCollide());
    ball.IsCarried = false;
    ball.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(PinballTest, OnlyBallsSetToActivateOnStartWakeUpWithTheLevel) {
  Pinball& starter =
      Ball("Starter", BallOptions{.gravity = true, .settings = [](Pinball& b) { b.activateOnStart = true; }});
  Pinball& waiter = Ball("Waiter", BallOptions{.position = {3, 0, 0}, .gravity = true});
  // These steps come before the level starts: activateOnStart waits for the level, not for the
  // ball's own creation.
  Steps(10);
  EXPECT_FALSE(starter.Enabled());
  EXPECT_EQ(starter.Position(), Vec3(0, 0, 0));

  StartLevel();
  Steps(60);
  EXPECT_TRUE(starter.Enabled());
  EXPECT_LT(starter.Position().y, -0.1f) << "falls once freed";
  EXPECT_FALSE(waiter.Enabled());
  EXPECT_EQ(waiter.Position(), Vec3(3, 0, 0));
}

struct LaunchCase {
  float separation;
  Vec3 eulerDegrees;
};

TEST_F(PinballTest, WithoutARangeEveryLaunchLeansExactlyTheSeparationToThePositiveSide) {
  // The rotated cases make sure that the lean is measured from the ball's own up direction and not
  // from the world's. A separation of 0 launches straight along it.
  const LaunchCase cases[] = {{20, {0, 0, 0}}, {35, {0, 0, 90}}, {20, {30, 45, 10}}, {0, {0, 0, 0}}, {80, {-60, 0, 0}}};
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "separation " << c.separation << " rotation " << c.eulerDegrees.x << ","
                                    << c.eulerDegrees.y << "," << c.eulerDegrees.z);
    Pinball& ball = Ball("Ball", BallOptions{.rotation = Euler(c.eulerDegrees), .settings = [&](Pinball& b) {
                                               b.initialLaunch = true;
                                               b.launchRange = 0;
                                               b.launchSeperationFromCenter = c.separation;
                                               b.launchSpeed = 10;
                                             }});
    const Vec3 up = ball.GetTransform().Up();
    const Vec3 forward = ball.GetTransform().Forward();
    // Launching three times shows that each ActivateBall launches again, also when the ball is
    // already active, and that nothing is random with a range of 0.
    for (int launch = 0; launch < 3; ++launch) {
      ball.SetVelocity({0, 0, 7});  // replaced by the launch
      ball.ActivateBall();
      const Vec3 start = ball.Position();
      Steps(1);
      const Vec3 v = ball.Velocity();
      EXPECT_NEAR(glm::length(v), 10.0f, 1e-4f);
      EXPECT_NEAR(AngleBetweenDirections(v, up), c.separation, 2e-3f);
      EXPECT_NEAR(glm::dot(v, forward), 0.0f, 1e-4f) << "turned about the forward axis";
      if (c.separation > 0) {
        // The sign tells the side of the lean. For an unrotated ball and 20 degrees the launch is
        // about (-3.42, 9.40, 0); its cross product with up is (0, 0, 3.42), which points along
        // forward. At 0 degrees the cross product vanishes and there is no side to check.
        EXPECT_GT(glm::dot(glm::cross(up, v), forward), 0.0f) << "leans to the positive side";
      }
      // The launch velocity already applies in the first step after activation.
      ExpectVec(ball.Position() - start, v * static_cast<float>(Step()), 1e-4f);
    }
    ball.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(PinballTest, ARandomLaunchLeansAtLeastTheSeparationToEitherSide) {
  Pinball& ball =
      Ball("Ball", BallOptions{.rotation = Euler(0, 30, 0), .settings = [](Pinball& b) { b.initialLaunch = true; }});
  const Vec3 up = ball.GetTransform().Up();
  const Vec3 forward = ball.GetTransform().Forward();
  int positive = 0, negative = 0;
  // Both start at the opposite end of the possible range, so the first sample replaces them.
  float smallest = 180, largest = 0;
  for (int i = 0; i < 400; ++i) {
    ball.ActivateBall();
    // Read without a step in between, since ActivateBall sets the velocity at once.
    const Vec3 v = ball.Velocity();
    const float angle = AngleBetweenDirections(v, up);
    smallest = std::min(smallest, angle);
    largest = std::max(largest, angle);
    (glm::dot(glm::cross(up, v), forward) > 0 ? positive : negative)++;
    EXPECT_NEAR(glm::length(v), ball.launchSpeed, 1e-4f);
  }
  // The range is added on top of the separation, so the lean lies between separation and
  // separation + range, on either side.
  const float low = ball.launchSeperationFromCenter, high = low + ball.launchRange;
  EXPECT_GE(smallest, low - 2e-3f);
  EXPECT_LE(largest, high + 2e-3f);
  EXPECT_LT(smallest, low + 3.0f) << "the tilt's random part starts at 0";
  EXPECT_GT(largest, high - 3.0f);
  // More than a quarter of the 400 launches must fall on each side, a loose bound because the side
  // is drawn at random.
  EXPECT_GT(positive, 100);
  EXPECT_GT(negative, 100);
}

struct SpeedCase {
  float maximumSpeed;
  Vec3 velocity;
  Vec3 expected;
};

TEST_F(PinballTest, TheSpeedLimitClampsOnlyWhatIsAboveIt) {
  // The limit scales the whole vector. (90, 120, 0) has length 150, so a maximum of 100 multiplies
  // it by 2/3 and gives (60, 80, 0); clamping each component separately would bend the path.
  const SpeedCase cases[] = {
      {0, {300, 400, 0}, {300, 400, 0}},   // 0 never limits
      {-5, {300, 400, 0}, {300, 400, 0}},  // nor below 0
      {100, {60, 80, 0}, {60, 80, 0}},     // exactly at the limit
      {100, {90, 120, 0}, {60, 80, 0}},    // above: same direction, at the limit
      {100, {0, 100.5f, 0}, {0, 100, 0}},  // just above
      {100, {0, 0, -30}, {0, 0, -30}},     // below
      {100, {0, 0, -250}, {0, 0, -100}},  {12.5f, {0, 0, 13}, {0, 0, 12.5f}},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "maximum " << c.maximumSpeed << " velocity " << c.velocity.x << ","
                                    << c.velocity.y << "," << c.velocity.z);
    Pinball& ball = Ball(
        "Ball", BallOptions{.position = {0, 50, 0}, .settings = [&](Pinball& b) { b.maximumSpeed = c.maximumSpeed; }});
    ball.ActivateBall();
    ball.SetVelocity(c.velocity);
    Steps(1);
    ExpectVec(ball.Velocity(), c.expected, 1e-3f);
    // Further steps must leave the velocity alone, so that clamping does not go on slowing a ball
    // that is already at its limit.
    Steps(3);
    ExpectVec(ball.Velocity(), c.expected, 1e-3f);
    ball.Owner().Destroy();
    Steps(1);
  }
}

struct DuplicateCase {
  bool initialLaunch;
  float ratio;
};

TEST_F(PinballTest, DuplicateMakesAnActiveCopyNearTheSourceThatNeitherCollidesForTheIgnoreTime) {
  // A ratio of 0 puts the copy exactly on the source, and 1 allows up to a full radius between
  // them.
  const DuplicateCase cases[] = {{false, 0.2f}, {true, 0.2f}, {false, 0.0f}, {false, 1.0f}};
  // A quarter turn, so that a copy which takes it over can be told from one that keeps the
  // source's rotation.
  const Quat effectRotation = Euler(0, 0, 90);
  const TemplateRef burst = Effect("Burst", effectRotation);
  const TemplateRef sparkle = Effect("Sparkle", Euler(10, 0, 0));
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "launch " << c.initialLaunch << " ratio " << c.ratio);
    Pinball& source = Ball("Source", BallOptions{.position = {1, 2, 3}, .settings = [&](Pinball& b) {
                                                   b.initialLaunch = c.initialLaunch;
                                                   b.launchRange = 0;
                                                   b.maximumSpeed = 42;
                                                   b.collisionIgnoreTime = 0.1f;
                                                   b.duplicationOffsetToRadiusRatio = c.ratio;
                                                   b.destructionParticleSystem = burst;
                                                   b.duplicationParticleSystem = sparkle;
                                                 }});
    source.ActivateBall();
    source.SetVelocity({2, 0, -1});
    // The source's timer has to run out first. Only then does CanCollide turning false after
    // Duplicate show that the source's timer was started again too.
    StepsUntil([&] { return source.CanCollide(); });
    // A value other than 0 on the source, to tell a fresh run-time state from a copied one.
    source.TunnelSpeed = 5;
    EventRecorder<OnBallCreated> created(app);
    // Counted beforehand because the number includes the template and any effects that earlier
    // cases have left.
    const size_t sparkles = CountNamed("Sparkle");
    const Vec3 at = source.Position();
    const Vec3 v0 = source.Velocity();

    Pinball* copy = source.Duplicate();

    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &source);
    EXPECT_EQ(created.Count(), 1u);
    EXPECT_EQ(CountNamed("Sparkle"), sparkles + 1);
    EXPECT_EQ(copy->Owner().Name(), "Source");
    EXPECT_TRUE(copy->Owner().CompareTag(Pinball::kTag));
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copy->maximumSpeed, 42.0f) << "keeps the source's settings";
    EXPECT_EQ(copy->TunnelSpeed, 0.0f) << "starts its run-time state afresh";
    EXPECT_TRUE(copy->Enabled());
    EXPECT_LE(glm::distance(copy->Position(), at), kRadius * c.ratio + 1e-5f);
    EXPECT_TRUE(ApproximatelyEqual(copy->GetTransform().Rotation(), effectRotation))
        << "takes the rotation stored in the destruction effect";
    // The copy moves with the source's velocity plus its own launch. Subtracting v0 leaves the
    // launch alone, which is zero when initialLaunch is off.
    const Vec3 own = copy->Velocity() - v0;
    if (c.initialLaunch) {
      EXPECT_NEAR(glm::length(own), copy->launchSpeed, 1e-4f);
      // The angle is exact because launchRange is 0 in the copied settings, and it is measured
      // from the copy's own up, which the effect's rotation has turned.
      EXPECT_NEAR(AngleBetweenDirections(own, copy->GetTransform().Up()), copy->launchSeperationFromCenter, 2e-3f);
    } else {
      ExpectVec(own, Vec3(0.0f));
    }

    EXPECT_FALSE(source.CanCollide());
    EXPECT_FALSE(copy->CanCollide());
    // Waits for whichever ball is free first; the next check then demands both, so the two timers
    // must end in the same step.
    const int steps = StepsUntil([&] { return source.CanCollide() || copy->CanCollide(); });
    EXPECT_TRUE(source.CanCollide() && copy->CanCollide()) << "both timers started together";
    EXPECT_GE(steps * Step(), source.collisionIgnoreTime - 1e-5);
    EXPECT_LT((steps - 1) * Step(), source.collisionIgnoreTime + 1e-5);

    source.Owner().Destroy();
    copy->Owner().Destroy();
    Steps(1);
  }
}

TEST_F(PinballTest, CopiesLieWithinTheOffsetRadiusOfTheSource) {
  // The source is never activated, so it stays parked while the distances are measured. Duplicate
  // works from a parked ball as well.
  Pinball& source =
      Ball("Source", BallOptions{.settings = [](Pinball& b) { b.duplicationOffsetToRadiusRatio = 0.6f; }});
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    Pinball* copy = source.Duplicate();
    ASSERT_NE(copy, nullptr);
    farthest = std::max(farthest, glm::distance(copy->Position(), source.Position()));
    copy->Owner().SetActive(false);  // out of the way of the next copies
  }
  EXPECT_LE(farthest, kRadius * 0.6f + 1e-5f);
  EXPECT_GT(farthest, kRadius * 0.3f) << "the offset is spread over the sphere";
}

struct RollCase {
  float turns;
  float scale;
};

TEST_F(PinballTest, MoveToTurnsTheBallAsIfItHadRolledThere) {
  // The last case repeats a full turn at scale 3 and expects the same motion.
  const RollCase cases[] = {{0.25f, 1}, {0.5f, 1}, {1.0f, 1}, {1.0f, 3}};
  for (const RollCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "turns " << c.turns << " scale " << c.scale);
    Pinball& ball = Ball("Ball", BallOptions{.position = {0, 1, 0}, .settings = [&](Pinball& b) {
                                               b.Owner().GetTransform().SetLocalScale(Vec3(c.scale));
                                             }});
    ball.ActivateBall();
    const float fullTurn = 2.0f * static_cast<float>(M_PI) * kRadius;  // the collider's radius, unscaled
    const Vec3 target = Vec3(c.turns * fullTurn, 1, 0);
    const float time = 0.5f;

    // MoveTo places and turns the ball immediately; the checks below run without any step.
    ball.MoveTo(target, Vec3(0, 1, 0), time);

    ExpectVec(ball.GetTransform().Position(), target, 1e-5f);
    // Rolling toward +x on a floor whose normal is +y: the top of the ball goes forward.
    const float a = c.turns * 2.0f * static_cast<float>(M_PI);
    // The angle is the distance over the radius. For 0.25 turns it is pi/2, so up tips over to (1,
    // 0, 0), and over 0.5 seconds the spin about z is -pi, negative because rolling toward +x
    // turns clockwise seen from +z.
    ExpectVec(ball.GetTransform().Up(), Vec3(std::sin(a), std::cos(a), 0), 1e-4f);
    ExpectVec(ball.GetTransform().Forward(), Vec3(0, 0, 1), 1e-4f);
    ExpectVec(ball.AngularVelocity(), Vec3(0, 0, -a / time), 1e-4f);

    ball.LockPhysics();
    ball.UnlockPhysics();
    // The spin that MoveTo worked out must be on the rigidbody once physics is unlocked, so that
    // the ball goes on rolling at the same rate.
    ExpectVec(ball.Owner().GetComponent<Rigidbody>()->AngularVelocity(), ball.AngularVelocity(), 1e-4f);
    ball.Owner().Destroy();
    Steps(1);
  }
}

struct AttractCase {
  float distance;
  float radiusMultiplier;
  float mass;
  float strength;  // the force as a part of attractionForce
};

TEST_F(PinballTest, AttractToPullsWithAForceThatFallsWithTheSquareOfTheDistance) {
  // Each strength equals (radiusMultiplier / distance) squared: 2/4 gives 0.25 and 2/1 gives 4.
  // The last case has strength 1 but mass 2, to check that the force is divided by the mass.
  const AttractCase cases[] = {{2, 2, 1, 1}, {4, 2, 1, 0.25f}, {1, 2, 1, 4}, {3, 3, 2, 1}};
  const float attraction = 6.0f;
  for (const AttractCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << " multiplier " << c.radiusMultiplier << " mass "
                                    << c.mass);
    Pinball& ball = Ball("Ball", Vec3(0, 10, 0));
    ball.Owner().GetComponent<Rigidbody>()->SetMass(c.mass);
    ball.ActivateBall();
    Steps(1);
    const Vec3 toward = glm::normalize(Vec3(1, 0, -1));
    ball.AttractTo(ball.Position() + toward * c.distance, attraction, c.radiusMultiplier);
    Steps(1);
    // A force held for one step changes the velocity by force / mass * step. The second case gives
    // 6 * 0.25 / 1 = 1.5 times the step length, the last one 6 * 1 / 2 = 3 times.
    ExpectVec(ball.Velocity(), toward * (attraction * c.strength / c.mass * static_cast<float>(Step())), 1e-5f);
    Steps(1);  // the pull lasts one physics step only
    ExpectVec(ball.Velocity(), toward * (attraction * c.strength / c.mass * static_cast<float>(Step())), 1e-5f);
    ball.Owner().Destroy();
    Steps(1);
  }
}

// Running stands for a level that has started and has had no outcome published.
enum class LevelEnd { Running, Success, Fail };

struct DestructionCase {
  LevelEnd end;
  bool unloadScene;
};

// As a parameterized test, each combination gets a fixture of its own, so no case inherits the
// ended level of another.
class BallDestructionTest : public GameplayScene, public testing::WithParamInterface<DestructionCase> {};

TEST_P(BallDestructionTest, EachBallAnnouncesItsDestructionOnceWhileTheLevelRuns) {
  const DestructionCase c = GetParam();
  Pinball& a = Ball("A", BallOptions{.settings = [](Pinball& b) { b.activateOnStart = true; }});
  Pinball& b = Ball("B", Vec3(2, 0, 0));
  EventRecorder<OnBallDestroyed> destroyed(app);
  StartLevel();
  Steps(5);
  // The outcome is published directly, with no rule or counter in the scene: the event alone
  // silences the balls.
  if (c.end == LevelEnd::Success) OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  if (c.end == LevelEnd::Fail) OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  EXPECT_EQ(a.WillEmitOnDestroyedEvent(), c.end == LevelEnd::Running);
  // A copy made once the level is decided is as quiet as its source.
  Pinball* copy = a.Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->WillEmitOnDestroyedEvent(), c.end == LevelEnd::Running);

  if (c.unloadScene) {
    // Unloading takes the balls down with the scene, without a call to DestroyBall, and must
    // announce just as many.
    app.Scenes().UnloadScene(scene);
  } else {
    a.DestroyBall();
    b.DestroyBall();
    copy->DestroyBall();
  }
  EXPECT_EQ(destroyed.Count(), 0u) << "destruction waits for the end of the frame";
  Steps(1);
  EXPECT_EQ(app.FindWithTag(Pinball::kTag), nullptr);
  // Three are A, B and the copy. B was never activated and still counts, so being parked does not
  // silence a ball.
  const size_t expected = c.end == LevelEnd::Running ? 3u : 0u;
  EXPECT_EQ(destroyed.Count(), expected);

  // Their subscriptions went with them.
  StartLevel();
  // A handler left behind by a destroyed ball would be called here, on an object that no longer
  // exists.
  OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  Steps(3);
  EXPECT_EQ(destroyed.Count(), expected);
}

// All six combinations of the three level states with the two ways of removing the balls.
INSTANTIATE_TEST_SUITE_P(
    Cases, BallDestructionTest,
    testing::Values(DestructionCase{LevelEnd::Running, false}, DestructionCase{LevelEnd::Success, false},
                    DestructionCase{LevelEnd::Fail, false}, DestructionCase{LevelEnd::Running, true},
                    DestructionCase{LevelEnd::Success, true}, DestructionCase{LevelEnd::Fail, true}));

TEST_F(PinballTest, QuittingMidLevelAnnouncesNoLostBall) {
  Ball("A", BallOptions{.settings = [](Pinball& b) { b.activateOnStart = true; }});
  EventRecorder<OnBallDestroyed> destroyed(app);
  StartLevel();
  Steps(5);
  // The level is still running, so the same ball would be announced if it were destroyed in play.
  // Shutting down the application does not count as losing it.
  app.Quit();
  EXPECT_EQ(destroyed.Count(), 0u);
}

TEST_F(PinballTest, DestroyBallLeavesItsEffectWhereTheBallWas) {
  Pinball& ball = Ball("Ball", BallOptions{.position = {1, 2, 0}, .settings = [&](Pinball& b) {
                                             b.destructionParticleSystem = Effect("Burst", kIdentityRotation);
                                           }});
  ball.ActivateBall();
  Steps(1);
  // Taken before the destruction, since the ball cannot be asked for its position afterwards.
  const Vec3 at = ball.Position();
  ball.DestroyBall();
  Steps(1);
  ASSERT_EQ(CountNamed("Burst"), 2u);  // the template and its copy
  EXPECT_EQ(CountNamed("Ball"), 0u);
  // The copy is made after the template and the ball, so it is the last object in the scene's
  // list.
  const SceneObject* copy = scene.Objects().back().get();
  EXPECT_EQ(copy->Name(), "Burst");
  ExpectVec(copy->GetTransform().Position(), at, 1e-5f);
}

}  // namespace
