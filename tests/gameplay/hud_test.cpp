// What the game tells the player around the play: the fail screen's line chosen by how the level
// was lost, and a table that keeps still once the level is decided.

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/text_label.h"
#include "gameplay/hud/fail_line.h"
#include "gameplay/hud/quiet_table.h"
#include "gameplay/outcome/ball_counter.h"
#include "tests/gameplay/gameplay_scene.h"

namespace gameplay_test {
namespace {

// Tests the fail screen's wording and the frozen table after a level ends. The wording is first
// checked as a plain function: a table of hand-filled standings goes through FailLine with no
// scene. The same line is then read from a real label, where a BallCounter watches the balls and
// the loss of the last one makes FailLineText write. The table tests let a ball fall, publish the
// end of the level on the message bus and compare positions and alpha over time. The scene
// fixtures build their objects first and only then activate balls.
struct FailLineCase {
  const char* name;
  FailStanding standing;
  std::string line;
};

// Fills only the ball counts. Everything else keeps the defaults of FailStanding, so a row shows
// what these three numbers alone lead to.
FailStanding Balls(int start, int best, int target) {
  FailStanding s;
  s.ballsStart = start;
  s.ballsBest = best;
  s.ballsTarget = target;
  return s;
}
// `hit` defaults to false, so Stones(3) is a loss in which only the stones matter.
FailStanding Stones(int left, bool hit = false) {
  FailStanding s;
  s.stonesLeft = left;
  s.characterHit = hit;
  return s;
}
// Here the balls left to cut are what was missing, unlike in Balls(), which compares a best count
// with a target.
FailStanding Stages(int ballsLeft, bool hit) {
  FailStanding s;
  s.ballsLeft = ballsLeft;
  s.characterHit = hit;
  return s;
}

class FailLineTest : public ::testing::TestWithParam<FailLineCase> {};

// Compares the whole text, so a new wording in FailLine must be repeated here. Rows that use
// kSoCloseLine follow that constant by themselves.
TEST_P(FailLineTest, FitsTheOutcome) { EXPECT_EQ(FailLine(GetParam().standing), GetParam().line); }

const std::string kBallsGone = "Out of balls. Use the gates!";
const std::string kBuddy = "Your buddy got hit. Try again?";

// One short of the target wins over the other lines, but only with progress: Balls(2, 4, 5) rose
// from 2 to 4 and is so close, while Balls(2, 2, 3) never rose above its start. A hit character
// gives the buddy line unless just one stone or ball was left. The case names become test name
// suffixes, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Standings, FailLineTest,
                         ::testing::Values(FailLineCase{"NoBallMadeOfThree", Balls(2, 2, 3),
                                                        kBallsGone},  // one short from the start is no progress
                                           FailLineCase{"NoBallMadeOfFive", Balls(2, 2, 5), kBallsGone},
                                           FailLineCase{"ThreeOfFive", Balls(2, 3, 5), kBallsGone},
                                           FailLineCase{"FourOfFive", Balls(2, 4, 5), kSoCloseLine},
                                           FailLineCase{"NineteenOfTwenty", Balls(1, 19, 20), kSoCloseLine},
                                           FailLineCase{"OneStoneLeft", Stones(1), kSoCloseLine},
                                           FailLineCase{"ThreeStonesLeft", Stones(3), "3 stones left. Try again?"},
                                           FailLineCase{"TwoStonesLeftBuddyHit", Stones(2, true), kBuddy},
                                           FailLineCase{"OneStoneLeftBuddyHit", Stones(1, true), kSoCloseLine},
                                           FailLineCase{"OneBallLeftToCut", Stages(1, true), kSoCloseLine},
                                           FailLineCase{"ThreeBallsLeftToCut", Stages(3, true), kBuddy},
                                           FailLineCase{"TwoBallsLeftNobodyHit", Stages(2, false),
                                                        "2 balls left to cut. Try again?"},
                                           FailLineCase{"OneBallLostOfFour",
                                                        [] {
                                                          // Two short of six would otherwise read as out of
                                                          // balls; the flag changes the line because a single
                                                          // lost ball ended the level.
                                                          FailStanding s = Balls(2, 4, 6);
                                                          s.oneBallLoses = true;
                                                          return s;
                                                        }(),
                                                        "A ball got away. Try again?"},
                                           FailLineCase{"OneBallLostOneShort",
                                                        [] {
                                                          // Five of six is one short, which outranks the lost
                                                          // ball line.
                                                          FailStanding s = Balls(2, 5, 6);
                                                          s.oneBallLoses = true;
                                                          return s;
                                                        }(),
                                                        kSoCloseLine},
                                           FailLineCase{"NothingKnown", FailStanding{}, "Try again?"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line on a real fail screen label, with the best count watched while the level runs.
class FailLineTextTest : public GameplayScene {
 protected:
  void SetUp() override {
    Make("Rules", [&](SceneObject& o) {
      BallCounter& c = o.AddComponent<BallCounter>();
      c.targetBallCount = 4;
    });
    Make("FailLine", [&](SceneObject& o) {
      auto& label = o.AddComponent<TextLabel>();
      // A text that no test expects, so a label that is never written to fails the comparison.
      label.SetText("before");
      o.AddComponent<FailLineText>().label = &label;
    });
    // The balls are 2 apart with a radius of 0.25 and have no gravity, so they do not touch and
    // the count changes only through the tests.
    first = &Ball("Ball1", Vec3(0.0f));
    second = &Ball("Ball2", Vec3(2.0f, 0.0f, 0.0f));
    Steps(1);
    StartLevel();
    first->ActivateBall();
    second->ActivateBall();
    Steps(1);
  }
  std::string Line() const { return app.FindObject("FailLine")->GetComponent<TextLabel>()->Text(); }
  // Searches by tag instead of using `first` and `second`, so that a copy made by Duplicate is
  // lost as well.
  void LoseEveryBall() {
    for (SceneObject* o : app.FindObjectsWithTag(Pinball::kTag)) o->GetComponent<Pinball>()->DestroyBall();
    Steps(1);
  }
  Pinball* first = nullptr;
  Pinball* second = nullptr;
};

// One copy lifts the best count from 2 to 3 against a target of 4. No ball is left when the line
// is written, so it has to come from the best count, not the current one.
TEST_F(FailLineTextTest, OneShortOfTheTargetSaysSoClose) {
  first->Duplicate();
  Steps(1);
  LoseEveryBall();
  EXPECT_EQ(Line(), kSoCloseLine);
}

// The best count stays at the starting 2, two short of 4.
TEST_F(FailLineTextTest, NoBallMadeSaysTheBallsAreGone) {
  LoseEveryBall();
  EXPECT_EQ(Line(), kBallsGone);
}

// A table that keeps still behind the end screens.
class QuietTableTest : public GameplayScene {
 protected:
  void SetUp() override {
    quiet = Make("QuietTable", [](SceneObject& o) {
              o.AddComponent<QuietTableAfterEnd>();
            }).GetComponent<QuietTableAfterEnd>();
    falling = &Ball("Falling", BallOptions{.position = Vec3(0.0f), .gravity = true});
    // Only this ball gets a renderer, because the tests read the fade from its colour.
    falling->Owner().AddComponent<MeshRenderer>();
    parked = &Ball("Parked", BallOptions{.position = Vec3(3.0f, 0.0f, 0.0f), .gravity = true});
    Steps(1);
    // `parked` is left inactive on purpose: a test activates it after the level has ended.
    falling->ActivateBall();
    Steps(30);
  }
  QuietTableAfterEnd* quiet = nullptr;
  Pinball* falling = nullptr;
  Pinball* parked = nullptr;
};

TEST_F(QuietTableTest, BallsStopAndFadeOnceTheLevelIsDecidedAndMoveAgainInTheNextLevel) {
  ASSERT_LT(falling->Position().y, -0.01f) << "the ball falls while the level runs";
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  app.RunFrames(1);
  const Vec3 stopped = falling->Position();
  parked->ActivateBall();  // a releaser that brings a ball in after the end
  // Both balls have gravity, so a second of free fall would carry them far past the tolerance of
  // ExpectVec. The time must also cover the whole fade, since the alpha is compared with its final
  // value.
  app.RunFor(1.0);
  ExpectVec(falling->Position(), stopped);
  ExpectVec(parked->Position(), Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(falling->Owner().GetComponent<MeshRenderer>()->color.a, quiet->fadedAlpha);

  OrvMessageBus::Publish(OhcLevelEvents::OnLoad());
  EXPECT_FALSE(quiet->LevelEnded());
  // The ball is unlocked by hand; what is checked is that nothing holds it still again once OnLoad
  // has cleared the ended state.
  falling->UnlockPhysics();
  app.RunFor(0.5);
  EXPECT_LT(falling->Position().y, stopped.y - 0.01f) << "a loaded level plays again";
}

TEST_F(QuietTableTest, AFailStopsTheBallsTooAndTheFadeTakesItsTime) {
  OrvMessageBus::Publish(OhcLevelEvents::OnFail());
  // Half of the component's own fade time, so the test follows a changed setting. The two strict
  // bounds rule out both a fade that jumps to its end and one that never starts.
  app.RunFor(quiet->fadeSeconds / 2);
  const float halfway = falling->Owner().GetComponent<MeshRenderer>()->color.a;
  EXPECT_LT(halfway, 1.0f);
  EXPECT_GT(halfway, quiet->fadedAlpha);
  const Vec3 stopped = falling->Position();
  app.RunFor(0.5);
  ExpectVec(falling->Position(), stopped);
}

}  // namespace
}  // namespace gameplay_test
