/*
 * Checks which contact and trigger reports components receive, in what order and for how many
 * physics steps. Recorder components on the objects append lines such as "Ball begin Floor" to one
 * shared log, and the tests step the scene and then compare or count those lines. Many tests clear
 * the log once the scene has settled, so that what follows holds just the reports under test. The
 * expected counts rest on one report per step for each listener, with four physics steps in a
 * frame of kFrame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

namespace physics_test {
namespace {

using testing_support::kFrame;

// Counts whole entries that match exactly, so "Floor stay Ball" and "Ball stay Floor" are told
// apart.
int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class ContactTest : public PhysicsScene {
 protected:
  // Each Recorder is given this vector's address, so reports from different objects form a single
  // sequence whose order can be checked. Clearing it between phases leaves that address valid.
  std::vector<std::string> log;
};

// The floor's top is at y = 0 and the ball starts 0.5 above its resting height, so it lands after
// about 0.32 s. The remaining 0.68 s at 240 steps a second is some 163 steps, hence more than 150
// stays.
TEST_F(ContactTest, ContactBeginsStaysEveryStepAndEndsAtEveryComponentOfBothObjects) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  // This reference is used after a second Recorder joins the same object, so adding a component
  // must not move the ones already there.
  auto& floorFirst = floor.AddComponent<Recorder>(&log);
  floor.AddComponent<Recorder>(&log);  // a second component hears the same
  SceneObject& ball = Ball("Ball", {0, kBallRadius + 0.5f, 0});
  auto& ballRecorder = ball.AddComponent<Recorder>(&log);

  app.RunFor(1.0);  // falls 0.5, lands, rests
  ASSERT_EQ(ballRecorder.begins.size(), 1u);
  const int stays = Count(log, "Ball stay Floor");
  EXPECT_GT(stays, 150);
  EXPECT_EQ(Count(log, "Floor stay Ball"), 2 * stays);
  EXPECT_EQ(Count(log, "Floor begin Ball"), 2);
  EXPECT_EQ(Count(log, "Ball end Floor"), 0);
  // Once per step from the landing on: begin, then a stay on every later step.
  const auto begin = std::find(log.begin(), log.end(), "Ball begin Floor");
  // From the landing on, the ball's entries must be one begin and otherwise stays; an end or a
  // second begin would make the two counts differ.
  EXPECT_EQ(std::count(begin, log.end(), "Ball stay Floor") + 1,
            std::count_if(begin, log.end(), [](const std::string& e) { return e.starts_with("Ball "); }));

  // The report of the landing, from each side.
  const Collision& landing = ballRecorder.begins[0];
  ASSERT_GE(landing.ContactCount(), 1);
  EXPECT_EQ(&landing.OtherObject(), &floor);
  EXPECT_EQ(landing.OtherRigidbody(), nullptr);
  EXPECT_NEAR(landing.GetContact(0).point.y, 0.0f, 0.02f);
  EXPECT_NEAR(glm::distance(landing.GetContact(0).normal, Vec3(0, 1, 0)), 0.0f, 1e-3f);
  // The speed after falling 0.5 from rest, sqrt(2 g h), about 3.13. The ball's report has it
  // negative and the floor's positive, because relative velocity and normal are both given from
  // the receiver's side.
  const float impact = std::sqrt(2.0f * 9.81f * 0.5f);
  EXPECT_NEAR(landing.relativeVelocity.y, -impact, 0.1f);
  const Collision& seenByFloor = floorFirst.begins[0];
  EXPECT_EQ(&seenByFloor.OtherObject(), &ball);
  EXPECT_EQ(seenByFloor.OtherRigidbody(), &Body(ball));
  EXPECT_NEAR(glm::distance(seenByFloor.GetContact(0).normal, Vec3(0, -1, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, impact, 0.1f);

  log.clear();
  Body(ball).SetPosition({0, 3, 0});
  Step();
  // The floor joined first, so its two recorders report before the ball's. The jump to y = 3 is
  // noticed in the next step, and the end report has no contact points left to read.
  EXPECT_EQ(log, (std::vector<std::string>{"Floor end Ball", "Floor end Ball", "Ball end Floor"}));
  EXPECT_EQ(ballRecorder.ends[0].ContactCount(), 0);
  EXPECT_THROW(ballRecorder.ends[0].GetContact(0), std::out_of_range);
}

// The expected log is worked out from the motion alone: after n steps the centre is at start + 6 *
// dt * n. With dt = 1/240 that is 0.025 a step, so 300 steps cover 7.5 units and carry the ball
// right through the gate at x = 5.
TEST_F(ContactTest, TriggerEnterStayAndExitFollowTheOverlapStepByStep) {
  world.SetGravity({0, 0, 0});
  SceneObject& gate = Box("Gate", {5, 0, 0}, {1, 1, 1}, true);
  gate.AddComponent<Recorder>(&log);
  const float start = 0.0123f;  // keeps the ball's places away from the overlap's edges
  SceneObject& ball = Ball("Ball", {start, 0, 0});
  ball.AddComponent<Recorder>(&log);
  Body(ball).SetVelocity({6, 0, 0});

  // The overlap begins when the centre is nearer than half the gate plus the radius.
  const float dt = static_cast<float>(app.Options().fixedStep);
  std::vector<std::string> expected;
  bool inside = false;
  for (int n = 1; n <= 300; ++n) {
    const bool now = std::abs(start + 6.0f * dt * n - 5.0f) < 0.5f + kBallRadius;
    // The second half of the condition lets in the first step outside, which is the one that
    // reports the exit.
    if (now || inside) {
      const char* what = now && !inside ? "enter" : now ? "stay" : "exit";
      expected.push_back(std::string("Gate ") + what + " Ball");  // the gate joined first
      expected.push_back(std::string("Ball ") + what + " Gate");
    }
    inside = now;
  }
  Step(300);
  // The sizes are asserted first because the loop below uses one index for both lists.
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i], expected[i]) << "entry " << i;
  EXPECT_EQ(Body(ball).Velocity(), Vec3(6, 0, 0));  // a trigger does not push
}

// The joining order C, A, B matches neither the alphabet nor the places along x (3, -3, 0), so a
// sort by name or position would show up here.
TEST_F(ContactTest, ReportsComeInTheOrderTheCollidersJoined) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  floor.AddComponent<Recorder>(&log);
  for (const char* name : {"C", "A", "B"}) {
    const float x = name[0] == 'C' ? 3.0f : name[0] == 'A' ? -3.0f : 0.0f;
    Ball(name, {x, kBallRadius, 0});
  }
  app.RunFor(0.5);
  log.clear();
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Floor stay C", "Floor stay A", "Floor stay B",  //
                                           "Floor stay C", "Floor stay A", "Floor stay B",  //
                                           "Floor stay C", "Floor stay A", "Floor stay B"}));
}

// With no listener yet, the ball has settled unheard. The new component must still get a begin
// before its first stay, so that code pairing begin with end works whenever it is added.
TEST_F(ContactTest, AComponentAddedLaterHearsAContactGoingOnAsBeginning) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& ball = Ball("Ball", {0, kBallRadius, 0});
  app.RunFor(0.5);  // nobody listens: nothing is reported
  ball.AddComponent<Recorder>(&log);
  app.Frame(kFrame);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Ball begin Floor");
  EXPECT_EQ(Count(log, "Ball stay Floor"), static_cast<int>(log.size()) - 1);
}

// One touch is heard by the child that owns the collider and by the parent that owns the body,
// each once. The ball gets a single begin, naming the child as the other object and the parent's
// body as the other rigidbody. The face is 0.3 thick around y = 0, so the ball rests with its
// centre at 0.15 plus its radius.
TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToItsBodysObject) {
  // A flipper with its striking face on a child object.
  SceneObject& flipper = scene.CreateObject("Flipper");
  flipper.AddComponent<Rigidbody>().SetKinematic(true);
  flipper.AddComponent<Recorder>(&log);
  SceneObject& face = scene.CreateObject("Face", &flipper.GetTransform());
  face.GetTransform().SetLocalPosition({1, 0, 0});
  face.AddComponent<BoxCollider>().SetSize({2, 0.3f, 1});
  auto& faceRecorder = face.AddComponent<Recorder>(&log);
  SceneObject& ball = Ball("Ball", {1.5f, 1, 0});
  auto& ballRecorder = ball.AddComponent<Recorder>(&log);

  app.RunFor(0.5);
  EXPECT_EQ(Count(log, "Face begin Ball"), 1);
  EXPECT_EQ(Count(log, "Flipper begin Ball"), 1);
  ASSERT_EQ(ballRecorder.begins.size(), 1u);
  EXPECT_EQ(&ballRecorder.begins[0].OtherObject(), &face);
  EXPECT_EQ(ballRecorder.begins[0].OtherRigidbody(), flipper.GetComponent<Rigidbody>());
  EXPECT_EQ(face.GetComponent<BoxCollider>()->AttachedRigidbody(), flipper.GetComponent<Rigidbody>());
  EXPECT_NEAR(faceRecorder.begins[0].GetContact(0).point.x, 1.5f, 0.01f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.15f + kBallRadius, 0.01f);  // it rests on the face
}

// A sleeping body no longer moves, so the exit has to come from the trigger's own change of place.
// Two steps are run to show that it is reported once and not repeated; the ball has no recorder,
// which leaves the area's entry alone.
TEST_F(ContactTest, TriggerMovedOffASleepingBallReportsTheExit) {
  world.SetGravity({0, 0, 0});
  SceneObject& area = Box("Area", {0, 0, 0}, {2, 2, 2}, true);
  area.AddComponent<Recorder>(&log);
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  app.RunFor(3.0);
  ASSERT_TRUE(Body(ball).IsSleeping());
  // Just clear of the ball, while their bounding boxes (with Bullet's margins) still overlap.
  area.GetTransform().SetPosition({1.0f + kBallRadius + 0.02f, 0, 0});
  log.clear();
  Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Area exit Ball"}));
}

// A trigger that destroys what enters it, as a destruction area does.
class Destroyer : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    // The name check spares "Other", whose steady stays show that the area itself goes on
    // reporting.
    if (other.Owner().Name() == "Ball") other.Owner().Destroy();
  }
};

// The ways an object can leave without moving out. DestroyFromReport does it in the middle of a
// report, the others between two frames.
enum class Removal { Destroy, DestroyFromReport, Deactivate, DisableCollider };

class LeavingTest : public ContactTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(LeavingTest, ObjectsThatLeaveSendAndGetNoMoreReports) {
  world.SetGravity({0, 0, 0});
  SceneObject& area = Box("Area", {0, 0, 0}, {2, 2, 2}, true);
  area.AddComponent<Recorder>(&log);
  // Added after the Recorder. The ball's own enter must still arrive although the area's report
  // has asked for its destruction, which gives the two entries expected below.
  if (GetParam() == Removal::DestroyFromReport) area.AddComponent<Destroyer>();
  SceneObject& ball = Ball("Ball", {0, 0, 0});
  ball.AddComponent<Recorder>(&log);
  Ball("Other", {0.6f, 0, 0.6f});  // stays inside and keeps reporting

  app.Frame(kFrame);
  switch (GetParam()) {
    case Removal::Destroy:
      ball.Destroy();
      break;
    case Removal::DestroyFromReport:
      break;
    case Removal::Deactivate:
      ball.SetActive(false);
      break;
    case Removal::DisableCollider:
      ball.GetComponent<SphereCollider>()->SetEnabled(false);
      break;
  }
  app.Frame(kFrame);
  const int ballReports = static_cast<int>(std::count_if(
      log.begin(), log.end(), [](const std::string& e) { return e.starts_with("Ball ") || e.ends_with(" Ball"); }));
  if (GetParam() == Removal::DestroyFromReport) {
    EXPECT_EQ(ballReports, 2);  // the enter, heard by both, and nothing after it
  } else {
    EXPECT_EQ(ballReports, 4 * 2);  // the first frame only
  }
  // Two frames make 8 steps: one enter, then 7 stays, undisturbed by the ball's removal.
  EXPECT_EQ(Count(log, "Area stay Other"), 7);
  EXPECT_EQ(Count(log, "Area exit Ball") + Count(log, "Ball exit Area"), 0);

  // These two ways can be undone. The destroyed ball is not touched again.
  if (GetParam() == Removal::Deactivate || GetParam() == Removal::DisableCollider) {
    log.clear();
    // Both calls serve both cases; in each, one of them sets what already holds.
    ball.SetActive(true);
    ball.GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Count(log, "Area enter Ball"), 1);  // back in: it enters afresh
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTest,
                         ::testing::Values(Removal::Destroy, Removal::DestroyFromReport, Removal::Deactivate,
                                           Removal::DisableCollider),
                         [](const auto& info) {
                           switch (info.param) {
                             case Removal::Destroy:
                               return "Destroy";
                             case Removal::DestroyFromReport:
                               return "DestroyFromReport";
                             case Removal::Deactivate:
                               return "Deactivate";
                             case Removal::DisableCollider:
                               return "DisableCollider";
                           }
                           // The four cases above all return, so this is reached just for a value
                           // outside the enum; without it the lambda could end with no result.
                           return "";
                         });

}  // namespace
}  // namespace physics_test
