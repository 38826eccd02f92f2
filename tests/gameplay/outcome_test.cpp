// Ball accounting and the level's outcome: the counter, the zero-ball and destruction rules,
// and the trigger and contact pieces that report balls, through real triggers and contacts.

#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "gameplay/outcome/ball_counter.h"
#include "gameplay/outcome/ball_sensors.h"
#include "gameplay/outcome/level_rules.h"
#include "tests/gameplay/gameplay_scene.h"

using namespace gameplay_test;
using OhcLevelEvents::OnFail;
using OhcLevelEvents::OnSuccess;

namespace {

// Fixture for the ball counting tests. Balls and counting rules talk only through the message bus,
// so a test builds both, starts the level, then calls DestroyBall or Duplicate, or publishes a
// ball event by hand, and reads the count, the label and the recorded outcomes. Destruction takes
// effect at the end of a frame, which is why Steps(1) follows DestroyBall before the result is
// checked.
class OutcomeTest : public GameplayScene {
 protected:
  TextLabel* label = nullptr;

  // Target and label are set inside the callback given to Make, together with the component
  // itself. `label` is overwritten on each call, so it refers to the newest counter only.
  BallCounter& Counter(int target) {
    SceneObject& o = Make("Counter", [&](SceneObject& c) {
      label = &c.AddComponent<TextLabel>();
      auto& counter = c.AddComponent<BallCounter>();
      counter.targetBallCount = target;
      counter.ballCounterText = label;
    });
    return *o.GetComponent<BallCounter>();
  }

  std::vector<Pinball*> Balls(int n) {
    std::vector<Pinball*> out;
    // The balls stand 3 units apart along x, so the third is at x = 6.
    for (int i = 0; i < n; ++i) out.push_back(&Ball("Ball" + std::to_string(i), Vec3(3.0f * i, 0, 0)));
    return out;
  }
};

TEST_F(OutcomeTest, TheCounterWinsAtTheTargetInsideThePublicationAndThenStaysFrozen) {
  std::vector<Pinball*> balls = Balls(3);
  BallCounter& counter = Counter(20);
  EventRecorder<OnSuccess> success(app);
  EventRecorder<OnFail> fail(app);
  EventRecorder<OnBallDestroyed> destroyed(app);
  std::vector<std::string> seen;
  std::vector<Subscription> subs;
  subs.push_back(OrvMessageBus::OnEvent<OnBallCreated>().Subscribe(
      [&](const OnBallCreated&) { seen.push_back("created " + std::to_string(counter.BallCount())); }));
  subs.push_back(OrvMessageBus::OnEvent<OnSuccess>().Subscribe([&](const OnSuccess&) {
    seen.push_back(std::string("success, ended ") + (counter.LevelEnded() ? "yes" : "no"));
    OrvMessageBus::Publish(OnBallCreated());  // a piece that adds a ball on success: too late
  }));
  Steps(1);
  EXPECT_EQ(counter.BallCount(), 3);
  EXPECT_EQ(label->Text(), "3/20 balls");
  StartLevel();

  // 3 balls plus 16 copies make 19, one short of the target.
  for (int i = 1; i <= 16; ++i) balls[0]->Duplicate();
  EXPECT_EQ(counter.BallCount(), 19);
  EXPECT_EQ(label->Text(), "19/20 balls");
  EXPECT_EQ(success.Count(), 0u);
  // Drops the "created" entries of the first 16 copies, so that `seen` holds only what the winning
  // copy sets off.
  seen.clear();

  // The publications nest. The counter handles OnBallCreated first, reaches 20 and publishes
  // OnSuccess from inside that handler. The OnSuccess subscriber then publishes another
  // OnBallCreated, logged as the first "created 20", and only afterwards does the original event
  // reach the test's own subscriber, giving the second one. A counter that was not frozen before
  // publishing OnSuccess would show 21.
  balls[0]->Duplicate();  // the 17th
  EXPECT_EQ(success.Count(), 1u) << "published before Duplicate returns";
  EXPECT_EQ(counter.BallCount(), 20);
  EXPECT_EQ(label->Text(), "20/20 balls");
  EXPECT_TRUE(counter.LevelEnded());
  // The counter's own handler of the outcome ran first; the ball added on success is not counted.
  EXPECT_EQ(seen, (std::vector<std::string>{"success, ended yes", "created 20", "created 20"}));

  for (int i = 0; i < 3; ++i) balls[1]->Duplicate();
  balls[0]->DestroyBall();
  balls[2]->DestroyBall();
  OrvMessageBus::Publish(OnBallCaptured());
  Steps(1);
  EXPECT_EQ(destroyed.Count(), 0u) << "balls are silent once the level has ended";
  EXPECT_EQ(counter.BallCount(), 20);
  EXPECT_EQ(label->Text(), "20/20 balls");
  EXPECT_EQ(success.Count(), 1u);
  EXPECT_EQ(fail.Count(), 0u);
  // The handlers hold references to locals of this test, so they have to be off the bus before it
  // returns.
  for (auto& s : subs) s.Dispose();
}

TEST_F(OutcomeTest, TheCounterLosesWhenItsLastBallGoesByDestructionOrCapture) {
  for (bool capture : {false, true}) {
    SCOPED_TRACE(capture ? "captured" : "destroyed");
    Pinball& ball = Ball("Ball");
    BallCounter& counter = Counter(20);
    EventRecorder<OnFail> fail(app);
    StartLevel();
    Steps(1);
    ASSERT_EQ(label->Text(), "1/20 balls");
    if (capture) {
      // Only the event is published and the ball itself stays in the scene: the counter goes by
      // the events, not by the balls that exist.
      OrvMessageBus::Publish(OnBallCaptured());
    } else {
      ball.DestroyBall();
    }
    Steps(1);
    EXPECT_EQ(fail.Count(), 1u);
    EXPECT_EQ(counter.BallCount(), 0);
    EXPECT_EQ(label->Text(), "0/20 balls");
    // One more capture would take the count to -1 and could fail the level a second time if the
    // counter still listened.
    OrvMessageBus::Publish(OnBallCaptured());
    EXPECT_EQ(counter.BallCount(), 0) << "frozen once ended";
    EXPECT_EQ(fail.Count(), 1u);
    if (capture) ball.Owner().Destroy();  // a destroyed ball is gone already
    // The old counter has to go before the next round, or it would hear the events meant for the
    // new one.
    counter.Owner().Destroy();
    Steps(1);
  }
}

struct InitialCase {
  int balls;
  int target;
};

TEST_F(OutcomeTest, TheFirstCountNeitherWinsNorLoses) {
  // The three starts are exactly at the target, above it, and at zero. Each would already decide
  // the level if the first count were treated like a later change.
  for (const InitialCase c : {InitialCase{3, 3}, InitialCase{3, 2}, InitialCase{0, 20}}) {
    SCOPED_TRACE(testing::Message() << c.balls << " balls, target " << c.target);
    std::vector<Pinball*> balls = Balls(c.balls);
    BallCounter& counter = Counter(c.target);
    EventRecorder<OnSuccess> success(app);
    EventRecorder<OnFail> fail(app);
    Steps(2);
    EXPECT_EQ(counter.BallCount(), c.balls);
    EXPECT_EQ(success.Count() + fail.Count(), 0u);
    if (c.balls > 0) {
      balls[0]->Duplicate();
      // The count goes from 3 to 4 with a target of 3 or 2, so the win needs a count at or above
      // the target, not equal to it.
      EXPECT_EQ(success.Count(), 1u) << "wins at the next increase";
    } else {
      OrvMessageBus::Publish(OnBallCaptured());
      // The count goes from 0 to -1, so the loss likewise covers values below zero.
      EXPECT_EQ(fail.Count(), 1u) << "loses at the next decrease";
    }
    // Found by tag because the copy made above is not in `balls`.
    for (auto* o : app.FindObjectsWithTag(Pinball::kTag)) o->Destroy();
    counter.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(OutcomeTest, LoseWithZeroBallFailsOnEveryCountAtOrBelowZero) {
  std::vector<Pinball*> balls = Balls(2);
  std::vector<std::string> seen;
  // The log sink and the OnFail handler append to the same vector, which makes the order of the
  // two visible.
  app.GetLog().SetSink([&](const LogEntry& e) { seen.push_back("log " + e.message); });
  Subscription failed = OrvMessageBus::OnEvent<OnFail>().Subscribe([&](const OnFail&) { seen.push_back("OnFail"); });
  Make("Rule", [](SceneObject& o) { o.AddComponent<LoseWithZeroBall>(); });
  StartLevel();
  Steps(1);

  balls[0]->DestroyBall();
  Steps(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"log ball destroyed"}));
  balls[1]->DestroyBall();
  Steps(1);
  // The second loss takes the count from 1 to 0. OnFail stands before the log line because the
  // rule fails the level while writing the count and logs the ball afterwards.
  EXPECT_EQ(seen, (std::vector<std::string>{"log ball destroyed", "OnFail", "log ball destroyed"}));

  // No end-of-level guard: every write at or below 0 fails again.
  seen.clear();
  OrvMessageBus::Publish(OnBallCaptured());  // -1
  OrvMessageBus::Publish(OnBallCreated());   // 0
  OrvMessageBus::Publish(OnBallCreated());   // 1
  // -1 fails and is logged as a capture, 0 fails again although the count went up, and 1 does not
  // fail. Created balls leave no log line.
  EXPECT_EQ(seen, (std::vector<std::string>{"OnFail", "log ball captured", "OnFail"}));
  failed.Dispose();
  // The sink refers to the local `seen` and must not outlive it.
  app.GetLog().SetSink({});
}

TEST_F(OutcomeTest, LoseWithZeroBallInALevelWithoutBallsFailsAtOnce) {
  // The recorder has to exist before the rule is made: the failure is published while Make runs,
  // without a single step. BallCounter differs here, as its first count of zero does not lose.
  EventRecorder<OnFail> fail(app);
  Make("Rule", [](SceneObject& o) { o.AddComponent<LoseWithZeroBall>(); });
  EXPECT_EQ(fail.Count(), 1u);
}

TEST_F(OutcomeTest, LoseOnDestructionFailsForBallsLostWhileTheLevelRuns) {
  std::vector<Pinball*> balls = Balls(2);
  Make("Rule", [](SceneObject& o) { o.AddComponent<LoseOnDestruction>(); });
  EventRecorder<OnFail> fail(app);
  StartLevel();
  balls[0]->DestroyBall();
  Steps(1);
  // The OnFail caused by the first ball also ends the level for the second one, which is why the
  // count stays at 1 below.
  EXPECT_EQ(fail.Count(), 1u);
  balls[1]->DestroyBall();  // the level has ended: this ball is silent
  Steps(1);
  EXPECT_EQ(fail.Count(), 1u);
}

// ---- pieces that report balls

// Counts the raw trigger and contact reports about balls that its object receives.
class RawReports : public Component {
 public:
  int enters = 0, stays = 0, begins = 0;
  void OnTriggerEnter(Collider& other) override { enters += IsBall(other); }
  void OnTriggerStay(Collider& other) override { stays += IsBall(other); }
  void OnCollisionEnter(const Collision& c) override { begins += IsBall(c.OtherCollider()); }

 private:
  // Returns 1 or 0 so that the handlers can add it straight to their counters.
  static int IsBall(Collider& c) { return c.Owner().GetComponent<Pinball>() ? 1 : 0; }
};

TEST_F(OutcomeTest, TheCatcherReportsABallOnEntryAndEveryStepInsideUnlessCarried) {
  PinballCatcher* catcher = nullptr;
  RawReports* raw = nullptr;
  Box("Catcher", {0, 0, 0}, {2, 2, 2}, true, [&](SceneObject& o) {
    catcher = &o.AddComponent<PinballCatcher>();
    raw = &o.AddComponent<RawReports>();
  });
  std::vector<Pinball*> caught;
  Subscription listening = catcher->OnPinballCaught.Add([&](Pinball* b) { caught.push_back(b); });
  Pinball& ball = Ball("Ball", Vec3(0, 0, 0));
  ball.ActivateBall();
  // Something else in the trigger is not reported.
  Make("Crate", [](SceneObject& o) {
    // Without gravity the crate stays where it is put, spanning 0.5 to 0.7 on each axis, well
    // inside the trigger that reaches from -1 to 1.
    o.AddComponent<Rigidbody>().SetUseGravity(false);
    o.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    o.GetTransform().SetPosition({0.6f, 0.6f, 0.6f});
  });

  Steps(10);
  EXPECT_EQ(raw->enters, 1);
  EXPECT_EQ(raw->stays, 9);
  // One report for the entry and nine for the stays. The raw counts come from a second component
  // on the same object, so they show what physics delivered apart from what the catcher passed on.
  ASSERT_EQ(caught.size(), 10u);
  for (Pinball* b : caught) EXPECT_EQ(b, &ball);

  ball.IsCarried = true;
  Steps(5);
  EXPECT_EQ(caught.size(), 10u) << "carried balls are ignored";
  EXPECT_EQ(raw->stays, 14);
  ball.IsCarried = false;
  Steps(3);
  // Reports resume from the stay events alone, 10 + 3, with no new entry needed after the ball is
  // put down.
  EXPECT_EQ(caught.size(), 13u);
  listening.Dispose();
}

struct ColliderCase {
  const char* what;
  float ignoreTime;
  bool carried;
  bool trigger;
  int reports;
};

TEST_F(OutcomeTest, TheColliderReportsABallThatCanCollideOncePerContact) {
  const ColliderCase cases[] = {
      {"timer run out", 0.0f, false, false, 1},
      {"timer still running when the contact begins", 0.5f, false, false, 0},
      {"carried", 0.0f, true, false, 0},
      {"trigger, timer run out", 0.0f, false, true, 1},
      {"trigger, timer still running", 0.5f, false, true, 0},
  };
  world.SetGravity({0, -30, 0});  // keeps the ball pressed on the block
  for (const ColliderCase& c : cases) {
    SCOPED_TRACE(c.what);
    PinballCollider* target = nullptr;
    RawReports* raw = nullptr;
    SceneObject& block = Box("Block", {0, 0, 0}, {2, 1, 2}, c.trigger, [&](SceneObject& o) {
      target = &o.AddComponent<PinballCollider>();
      raw = &o.AddComponent<RawReports>();
    });
    int reports = 0;
    Subscription listening = target->OnPinballCollided.Add([&](Pinball*) { ++reports; });
    // Resting on the block (or inside the trigger) from the first step on.
    Pinball& ball = Ball("Ball", BallOptions{.position = {0, c.trigger ? 0.0f : 0.5f + kRadius - 0.002f, 0},
                                             .gravity = !c.trigger,
                                             .settings = [&](Pinball& b) { b.collisionIgnoreTime = c.ignoreTime; }});
    ball.IsCarried = c.carried;
    ball.ActivateBall();
    Steps(240);  // the timer runs out during the contact
    EXPECT_TRUE(c.carried || ball.CanCollide());
    EXPECT_EQ(c.trigger ? raw->enters : raw->begins, 1) << "one contact all along";
    if (c.trigger) {
      EXPECT_GT(raw->stays, 200);
    }
    // The decision is made when the contact begins. A ball whose timer runs out later in the same
    // contact is not reported, and over 200 stay events add nothing, unlike with the catcher.
    EXPECT_EQ(reports, c.reports);
    listening.Dispose();
    block.Destroy();
    ball.Owner().Destroy();
    Steps(1);
  }
}

TEST_F(OutcomeTest, ADestructionAreaDestroysWhatItsCatcherReportsAndMayFailTheLevel) {
  for (bool lose : {false, true}) {
    SCOPED_TRACE(lose ? "loses on destruction" : "only destroys");
    SceneObject& area = Box("Area", {0, 0, 0}, {2, 2, 2}, true, [&](SceneObject& o) {
      o.AddComponent<PinballCatcher>();
      o.AddComponent<DestructionArea>().loseOnDestruction = lose;
    });
    Pinball& ball = Ball("Ball", Vec3(0, 0, 0));
    EventRecorder<OnFail> fail(app);
    EventRecorder<OnBallDestroyed> destroyed(app);
    StartLevel();
    ball.ActivateBall();
    app.Frame(testing_support::kFrame);  // several physics steps with the ball inside
    EXPECT_EQ(app.FindWithTag(Pinball::kTag), nullptr);
    EXPECT_EQ(fail.Count(), lose ? 1u : 0u);
    // When the area fails the level, OnFail goes out while the ball still awaits its destruction,
    // so the ball falls silent and is not announced. Otherwise it is announced once, however many
    // steps reported it.
    EXPECT_EQ(destroyed.Count(), lose ? 0u : 1u);
    area.Destroy();
    Steps(1);
  }
}

}  // namespace
