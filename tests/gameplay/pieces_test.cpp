// Level pieces through real triggers: the detector calling a handler wired in a scene file,
// and the duplicator gate; and how the game events travel on the bus.

#include <string>
#include <vector>

#include "engine/data/build_list.h"
#include "gameplay/outcome/ball_sensors.h"
#include "gameplay/pieces/duplicator_gate.h"
#include "tests/gameplay/gameplay_scene.h"

using namespace gameplay_test;
using testing_support::kFrame;

namespace {

class PiecesTest : public GameplayScene {};

TEST_F(PiecesTest, TheDetectorCallsTheHandlerWiredInTheScene) {
  UseAssetFolder(app, PINBALL_TEST_FIXTURES "/gameplay");
  auto load = app.Scenes().LoadScene("Detector");
  app.Frame(kFrame);
  ASSERT_FALSE(load->failed) << load->error;
  Pinball* rolling = app.FindObject("Rolling")->GetComponent<Pinball>();
  Pinball* waiting = app.FindObject("Waiting")->GetComponent<Pinball>();
  rolling->IsCarried = true;  // any ball counts, carried or not
  StartLevel();

  double firedAt = -1;
  float rollingX = 0;
  while (app.GetTime().time < 2.0 && firedAt < 0) {
    app.Frame(Step());
    if (waiting->Enabled()) firedAt = app.GetTime().time, rollingX = rolling->Position().x;
  }
  ASSERT_GE(firedAt, 0) << "the wired handler activated the waiting ball";
  // The rolling ball launched toward +x from x = -3 touches the detector (x from -1) first.
  EXPECT_GE(rollingX, -1.0f - kRadius - 0.05f);
  EXPECT_LE(rollingX, -1.0f - kRadius + 0.1f);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
}

class GateTest : public PiecesTest {
 protected:
  DuplicatorGate& Gate(const Vec3& at, int copies) {
    SceneObject& o =
        Box("Gate", at, {1, 2, 2}, true, [&](SceneObject& g) { g.AddComponent<DuplicatorGate>().copies = copies; });
    return *o.GetComponent<DuplicatorGate>();
  }
  // A ball rolling through the gate at `at` along +x.
  void SendThrough(Pinball& ball, const Vec3& at) {
    ball.SetPosition(at - Vec3(3, 0, 0));
    ball.SetVelocity({10, 0, 0});
    for (int i = 0; i < 240 && CountTagged(Pinball::kTag) < 50; ++i) Steps(1);  // a runaway gate stops here
  }
};

TEST_F(GateTest, EachActiveBallIsDuplicatedOnceByAGateAndItsCopiesDoNotSetItOff) {
  for (int copies : {1, 3}) {
    SCOPED_TRACE(copies);
    const Vec3 at(0, 0, 0);
    DuplicatorGate& gate = Gate(at, copies);
    EventRecorder<OnBallCreated> created(app);
    Pinball& ball = Ball("Ball", at - Vec3(3, 0, 0));
    ball.ActivateBall();

    SendThrough(ball, at);
    EXPECT_EQ(gate.BallsDuplicated(), 1);
    EXPECT_EQ(created.Count(), static_cast<size_t>(copies));
    EXPECT_EQ(CountTagged(Pinball::kTag), static_cast<size_t>(1 + copies));

    SendThrough(ball, at);  // again: already seen by this gate
    EXPECT_EQ(gate.BallsDuplicated(), 1);
    EXPECT_EQ(CountTagged(Pinball::kTag), static_cast<size_t>(1 + copies));

    // Another gate duplicates it again.
    const Vec3 far(0, 0, 60);
    DuplicatorGate& other = Gate(far, copies);
    SendThrough(ball, far);
    EXPECT_EQ(other.BallsDuplicated(), 1);
    EXPECT_EQ(CountTagged(Pinball::kTag), static_cast<size_t>(1 + 2 * copies));

    for (auto* o : app.FindObjectsWithTag(Pinball::kTag)) o->Destroy();
    gate.Owner().Destroy();
    other.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(GateTest, AParkedBallInTheGatePasses) {
  DuplicatorGate& gate = Gate({0, 0, 0}, 1);
  Pinball& parked = Ball("Parked", Vec3(0, 0, 0));
  Steps(20);
  EXPECT_EQ(gate.BallsDuplicated(), 0);
  parked.ActivateBall();  // already inside: it never entered as an active ball
  Steps(20);
  EXPECT_EQ(gate.BallsDuplicated(), 0);
  EXPECT_EQ(CountTagged(Pinball::kTag), 1u);
}

TEST_F(PiecesTest, GameEventsReachOnlyTheirOwnSubscribersOnePublicationAtATime) {
  std::vector<std::string> seen;
  std::vector<Subscription> subs;
  subs.push_back(
      OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([&](const OnBallDestroyed&) { seen.push_back("A"); }));
  subs.push_back(
      OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([&](const OnBallDestroyed&) { seen.push_back("B"); }));
  subs.push_back(
      OrvMessageBus::OnEvent<OhcBaseEvent>().Subscribe([&](const OhcBaseEvent&) { seen.push_back("base"); }));
  subs.push_back(
      OrvMessageBus::OnEvent<OrvBaseEvent>().Subscribe([&](const OrvBaseEvent&) { seen.push_back("root"); }));

  OrvMessageBus::Publish(OnBallCreated());
  OrvMessageBus::Publish(OnBallCaptured());
  EXPECT_TRUE(seen.empty());

  Pinball& one = Ball("One", Vec3(0, 0, 0));
  Pinball& two = Ball("Two", Vec3(2, 0, 0));
  StartLevel();
  one.DestroyBall();
  two.DestroyBall();
  Steps(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "A", "B"}));
  for (auto& s : subs) s.Dispose();
}

}  // namespace
