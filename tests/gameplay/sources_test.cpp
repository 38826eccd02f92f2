// What brings parked balls into play: the releaser's timing, the container's turn and release,
// and the gravity controller.

#include "gameplay/sources/ball_releaser.h"
#include "gameplay/sources/container.h"
#include "gameplay/sources/gravity_controller.h"
#include "tests/gameplay/gameplay_scene.h"

using namespace gameplay_test;
using testing_support::kFrame;

namespace {

// Builds releasers, containers and a gravity controller in a stepped scene and checks when, where
// and in what order parked balls become enabled. The tests place their objects first, then run
// frames and compare the results with times and positions worked out from the components' own
// fields. Balls that a releaser should free must exist before Releaser() is called, because later
// ones are not in its list. ContainerTest reuses this fixture but gets its balls through Build(),
// and the gravity test activates its ball by hand.
class SourcesTest : public GameplayScene {
 protected:
  BallReleaser& Releaser(float delay = 0.5f, float interval = 0.5f) {
    SceneObject& o = Make("Releaser", [&](SceneObject& r) {
      auto& releaser = r.AddComponent<BallReleaser>();
      releaser.releaseStartDelay = delay;
      releaser.ballReleaseInterval = interval;
    });
    return *o.GetComponent<BallReleaser>();
  }
};

TEST_F(SourcesTest, TheReleaserFreesOneBallPerIntervalAfterItsDelayInListOrder) {
  std::vector<Pinball*> balls;
  for (int i = 0; i < 4; ++i) balls.push_back(&Ball("Ball" + std::to_string(i), Vec3(2.0f * i, 0, 0)));
  BallReleaser& releaser = Releaser();
  // -1 marks a ball not yet seen enabled, so only the first such frame is recorded. A ball that
  // never comes out keeps -1 and fails the lower bound below.
  std::vector<double> releasedAt(balls.size(), -1);
  std::vector<int> order;

  StartLevel();  // at time 0
  // The last of the four balls is due at 0.5 + 4 * 0.5 = 2.5 s, so 3 s leaves room for late
  // frames.
  while (app.GetTime().time < 3.0) {
    app.Frame(kFrame);
    for (size_t i = 0; i < balls.size(); ++i)
      if (releasedAt[i] < 0 && balls[i]->Enabled()) {
        releasedAt[i] = app.GetTime().time;
        order.push_back(static_cast<int>(i));
      }
  }

  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  for (size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(i);
    // The first ball waits for the delay and one full interval: with the default values the balls
    // are due at 1.0, 1.5, 2.0 and 2.5 s.
    const double expected = releaser.releaseStartDelay + releaser.ballReleaseInterval * (i + 1);
    EXPECT_GE(releasedAt[i], expected - kFrame);
    EXPECT_LE(releasedAt[i], expected + 3 * kFrame);  // the delay and the interval each end on a frame
  }
  EXPECT_EQ(releaser.BallIndex(), 4);
}

TEST_F(SourcesTest, ALongFrameReleasesAsManyBallsAsWholeIntervalsPassed) {
  std::vector<Pinball*> balls;
  for (int i = 0; i < 6; ++i) balls.push_back(&Ball("Ball" + std::to_string(i), Vec3(2.0f * i, 0, 0)));
  BallReleaser& releaser = Releaser(0.05f, 0.1f);
  StartLevel();
  while (!releaser.IsReleasing()) app.Frame(kFrame);
  auto released = [&] { return std::count_if(balls.begin(), balls.end(), [](Pinball* b) { return b->Enabled(); }); };
  // The delay is over here, but no interval has passed yet.
  ASSERT_EQ(released(), 0);

  // Asking for a longer frame would not help: the time beyond this limit is not counted, and the
  // expected number below would be too high.
  const double longFrame = app.GetTime().maximumDeltaTime;  // the longest a frame counts
  app.Frame(longFrame);
  EXPECT_EQ(released(), 0) << "the frame's time counts from the next frame on";
  app.Frame(Step());
  // Part of an interval frees nothing: a limit of 0.35 s, for example, would give floor(3.5) = 3
  // balls. The six balls made above must outnumber this result, or the list would run out first.
  EXPECT_EQ(released(), static_cast<long>(std::floor(longFrame / releaser.ballReleaseInterval)));
  EXPECT_EQ(releaser.BallIndex(), released());
}

TEST_F(SourcesTest, AReleaserWithoutBallsDoesNothingAndIgnoresLaterBalls) {
  BallReleaser& releaser = Releaser(0.1f, 0.1f);
  StartLevel();
  Pinball& late = Ball("Late");  // made after the releaser: not in its list
  // Two seconds is far beyond the 0.1 s delay plus the 0.1 s interval, so a late ball in the list
  // would have been freed by now.
  app.RunFor(2.0, kFrame);
  EXPECT_TRUE(releaser.IsReleasing());
  EXPECT_EQ(releaser.BallIndex(), 0);
  EXPECT_FALSE(late.Enabled());
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

// Adds a container rig to the fixture. The pointers stay null and the list empty until Build()
// runs, so each test calls it first.
class ContainerTest : public SourcesTest {
 protected:
  Container* container = nullptr;
  PinballContainer* set = nullptr;
  std::vector<Pinball*> balls;
  SceneObject* decoration = nullptr;

  // A container at `place` holding one set of two balls and a decoration.
  void Build(const Vec3& placeEuler) {
    SceneObject& c = Make("Container", [&](SceneObject& o) {
      o.GetTransform().SetLocalRotation(Euler(placeEuler));
      o.GetTransform().SetPosition({0, 5, 0});
      container = &o.AddComponent<Container>();
    });
    SceneObject& s = Make(
        "Set", [&](SceneObject& o) { set = &o.AddComponent<PinballContainer>(); }, &c.GetTransform());
    // The ball positions are local to the set. Without rotation the balls start at y = 5 + 1 + 1 =
    // 7, away from the container's origin, so a turn really moves them.
    s.GetTransform().SetLocalPosition({0, 1, 0});
    balls.push_back(
        &Ball("BallA", BallOptions{.position = {-0.6f, 1, 0}, .gravity = true, .parent = &s.GetTransform()}));
    // Created between the two balls, so the release has to pick the balls out of a mixed list of
    // children.
    decoration = &scene.CreateObject("Decoration", &s.GetTransform());
    balls.push_back(
        &Ball("BallB", BallOptions{.position = {0.6f, 1, 0}, .gravity = true, .parent = &s.GetTransform()}));
    container->pinballSets.emplace_back(set);
  }
};

TEST_F(ContainerTest, TheContainerTurnsToItsReleaseAngleAndFreesItsSetsInThatFrame) {
  Build({0, 0, 0});
  // Time alone does not start the turn; the level start does.
  Steps(10);
  EXPECT_FALSE(container->IsRotating());
  StartLevel();
  EXPECT_TRUE(container->IsRotating());

  const Vec3 target = container->eulerAnglesToReleaseBalls;
  // The turn runs along the straight line from zero to the target angles at rotationSpeed degrees
  // per second: a vector 90 long at 180 per second would take 0.5 s.
  const double expected = glm::length(target) / container->rotationSpeed;  // about 0.39 s
  std::vector<Vec3> carried;
  const double start = app.GetTime().time;
  // The frame limit ends the loop even if the turn never finishes.
  int frames = 0;
  while (container->IsRotating() && frames < 200) {
    // Balls stay parked and move with the container while it turns.
    for (Pinball* b : balls) {
      EXPECT_FALSE(b->Enabled());
      EXPECT_EQ(b->GetTransform().Parent(), &set->GetTransform());
    }
    app.Frame(kFrame);
    ++frames;
  }
  const double took = app.GetTime().time - start;
  EXPECT_GE(took, expected - 1e-6);
  // The turn can only end on a frame, so it may run over by up to one.
  EXPECT_LT(took, expected + kFrame);
  EXPECT_TRUE(ApproximatelyEqual(container->LocalEulerAngles(), target));
  EXPECT_TRUE(ApproximatelyEqual(container->GetTransform().LocalRotation(), Euler(target)));

  // Freed in the same frame: top-level, active, where the container had carried them.
  for (Pinball* b : balls) {
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->GetTransform().Parent(), nullptr);
    carried.push_back(b->Position());
  }
  EXPECT_EQ(decoration->GetTransform().Parent(), &set->GetTransform()) << "not a ball: stays";
  EXPECT_EQ(set->GetTransform().ChildCount(), 1u);
  // The balls were carried by the turn: each sits where its place in the set has turned to.
  const Transform& setT = set->GetTransform();
  // The set's transform is read after the turn, so this maps each ball's local place to where the
  // turned set would hold it.
  ExpectVec(carried[0], setT.TransformPoint({-0.6f, 1, 0}), 1e-3f);
  ExpectVec(carried[1], setT.TransformPoint({0.6f, 1, 0}), 1e-3f);

  app.RunFor(0.5, kFrame);
  for (size_t i = 0; i < balls.size(); ++i)
    EXPECT_LT(balls[i]->Position().y, carried[i].y - 0.5f) << "falls from there";

  // Turning again reaches the target at once and frees nothing more.
  container->RotateToRelease();
  app.Frame(kFrame);
  EXPECT_FALSE(container->IsRotating());
  EXPECT_EQ(decoration->GetTransform().Parent(), &set->GetTransform());
}

TEST_F(ContainerTest, AContainerPlacedTurnedStartsItsTurnFromZero) {
  Build({0, 0, 30});
  StartLevel();
  app.Frame(kFrame);
  // The container keeps its own angles, which begin at zero whatever rotation the object was
  // placed with. After one frame they are one step long, in the direction of the target.
  const float stepDegrees = container->rotationSpeed * static_cast<float>(kFrame);
  const Vec3 first = glm::normalize(container->eulerAnglesToReleaseBalls) * stepDegrees;
  ExpectVec(container->LocalEulerAngles(), first, 1e-4f);
  EXPECT_TRUE(ApproximatelyEqual(container->GetTransform().LocalRotation(), Euler(first)));
  // Had the turn been added to the placed 30 degrees, the two rotations would differ by just one
  // frame's step.
  EXPECT_GT(AngleBetween(container->GetTransform().LocalRotation(), Euler(0, 0, 30)), 29.0f);
}

TEST_F(SourcesTest, TheGravityControllerSetsTheWorldsGravity) {
  const Vec3 gravity(0, 0, -5);
  Make("Gravity", [&](SceneObject& o) { o.AddComponent<GravityController>().gravity = gravity; });
  // No frame has run since the component was added, so the gravity is already set at that point.
  EXPECT_EQ(world.Gravity(), gravity);
  Pinball& ball = Ball("Ball", BallOptions{.gravity = true});
  ball.ActivateBall();
  app.RunFor(1.0, Step());
  // From rest, one second at 5 units per second squared gives a speed of 5 along -z; the tolerance
  // covers the stepped time.
  ExpectVec(ball.Velocity(), gravity * 1.0f, 0.05f);

  // The setting outlives the controller's scene.
  app.Scenes().UnloadScene(scene);
  app.Frame(kFrame);
  EXPECT_EQ(world.Gravity(), gravity);
}

}  // namespace
