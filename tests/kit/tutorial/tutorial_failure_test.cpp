/*
 * Covers runs that do not go smoothly: steps that resolve to no item, items that finish while they
 * are being started, absent interface parts, and items that complete after the run has closed.
 * Problems are expected as counted log errors, not exceptions, and the run must stay in a state
 * the user can leave. A small handler records what its item reports and can complete that item
 * from inside its start callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/tutorial/orv_tutorial_item_handler_base.h"
#include "tests/kit/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

// Notes what its item does; with completeOnStart it finishes the item as soon as it starts.
class NotingHandler : public OrvTutorialItemHandlerBase {
 public:
  void WhenStarted() override {
    heard.push_back("started");
    // Completes the item while its Execute call is still on the stack. "started" is noted first,
    // so the recorded order holds even though the calls are nested.
    if (completeOnStart) TutorialItem()->Complete();
  }
  void WhenCompleted() override { heard.push_back("completed"); }
  std::vector<std::string> heard;
  bool completeOnStart = false;
};

class TutorialFailureTest : public TutorialFixture {};

// With only an id that no identifier in the scene carries, neither the reference, the id nor the
// target leads to an item.
OrvTutorialItemDefinition Unresolvable(const std::string& id) {
  OrvTutorialItemDefinition d;
  d.id = id;
  return d;
}

TEST_F(TutorialFailureTest, ABrokenFirstStepLeavesOkToMovePastIt) {
  Make({Unresolvable("missing"), Definition(steps[0])});
  controller->SetInitialInfoText("Welcome");
  PressOk();
  EXPECT_EQ(Errors(), 1u);
  EXPECT_NE(LastError().find("\"missing\""), std::string::npos) << LastError();
  // The position moves on although the step could not be shown, so the next OK goes to index 1
  // instead of trying index 0 again.
  EXPECT_EQ(controller->Index(), 0);
  EXPECT_EQ(controller->CurrentItem(), nullptr);
  EXPECT_EQ(controller->CurrentItemDefinition(), nullptr);
  EXPECT_TRUE(ok.Owner().ActiveSelf());
  EXPECT_EQ(info.Text(), "Welcome");
  EXPECT_EQ(PanelParent(), &home);
  Tap(nowhere);  // nothing is watched yet
  EXPECT_FALSE(Closed());

  PressOk();
  EXPECT_EQ(controller->Index(), 1);
  EXPECT_EQ(controller->CurrentItem(), steps[0].item);
  EXPECT_EQ(info.Text(), "Step A");
}

TEST_F(TutorialFailureTest, ABrokenLaterStepHaltsTheRunWhereThePreviousStepLeftIt) {
  Make({Definition(steps[0]), Unresolvable("gone"), Definition(steps[2])});
  PressOk();
  Tap(steps[0].inside);
  EXPECT_TRUE(steps[0].item->IsCompleted());
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(controller->Index(), 1);
  EXPECT_EQ(controller->CurrentItem(), nullptr);
  // OK was hidden by the first step and stays hidden, so here the user's way out is a touch that
  // begins outside the old target.
  EXPECT_FALSE(ok.Owner().ActiveSelf());
  EXPECT_EQ(info.Text(), "Step A");
  EXPECT_EQ(PanelParent(), &steps[0].info->Owner());
  EXPECT_EQ(IndicatorParent(), &steps[0].hand->Owner());
  EXPECT_TRUE(indicator.ActiveSelf());

  // The previous step's target is still watched: a tap inside completes nothing, a tap outside closes.
  Tap(steps[0].inside);
  // The third step never started, so its target counts as outside the first step's and this tap
  // closes the run.
  Tap(steps[2].inside);
  EXPECT_TRUE(Closed());
  EXPECT_FALSE(steps[2].item->IsRunning());
  EXPECT_EQ(controller->Index(), 1);
}

TEST_F(TutorialFailureTest, TapsInsideTheRemainingTargetDoNothing) {
  Make({Definition(steps[0]), Unresolvable("gone"), Definition(steps[2])});
  PressOk();
  Tap(steps[0].inside);
  // The tap before the loop completed the step and moved Index to 1; these repeats hit an item
  // that is already complete.
  for (int i = 0; i < 3; ++i) Tap(steps[0].inside);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(controller->Index(), 1);
  EXPECT_FALSE(steps[2].item->IsRunning());
}

TEST_F(TutorialFailureTest, AnItemThatCompletesInsideExecuteKeepsItsSuccessorsText) {
  auto& handler = steps[1].target->AddComponent<NotingHandler>();
  handler.completeOnStart = true;
  MakeForSteps();
  Frame();  // the handler listens from before its first frame
  PressOk();
  // Completing A starts B, whose handler completes it at once, so C is shown before the call that
  // started B returns. If that outer call then wrote B's text, it would replace "Step C".
  Tap(steps[0].inside);
  EXPECT_EQ(handler.heard, (std::vector<std::string>{"started", "completed"}));
  EXPECT_TRUE(steps[1].item->IsCompleted());
  EXPECT_EQ(controller->CurrentItem(), steps[2].item);
  EXPECT_EQ(info.Text(), "Step C");
  EXPECT_EQ(PanelParent(), &steps[2].info->Owner());

  // As the last step it leaves the last text.
  controller->Close();
  controller->tutorialItemDefinitions = {Definition(steps[0]), Definition(steps[1])};
  overlay.SetActive(true);
  PressOk();
  Tap(steps[0].inside);
  // A is at 0 and B at 1; B completes itself, so a single tap carries Index to 2, the number of
  // definitions.
  EXPECT_EQ(controller->Index(), 2);
  EXPECT_EQ(info.Text(), "All done");
  EXPECT_TRUE(ok.Owner().ActiveSelf());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TutorialFailureTest, AHandlerHearsItsItemUntilItIsDestroyed) {
  auto& handler = steps[0].target->AddComponent<NotingHandler>();
  Frame();
  EXPECT_EQ(handler.TutorialItem(), steps[0].item);
  steps[0].item->Execute();
  steps[0].item->Complete();
  EXPECT_EQ(handler.heard, (std::vector<std::string>{"started", "completed"}));
  // No controller is made in this test, so the one listener is the handler.
  EXPECT_EQ(steps[0].item->OnStarted.ListenerCount(), 1u);
  handler.Destroy();
  // The frame lets the destruction take effect before the listeners are counted.
  Frame();
  EXPECT_EQ(steps[0].item->OnStarted.ListenerCount(), 0u);
  EXPECT_EQ(steps[0].item->OnCompleted.ListenerCount(), 0u);
  steps[0].item->Execute();  // nobody listens: nothing to call
  EXPECT_TRUE(steps[0].item->IsRunning());
}

TEST_F(TutorialFailureTest, MissingPartsAreLoggedAndLeftOut) {
  SceneObject& bare = MakeRect(canvas, "Bare", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Kept inactive while the controller is added and given its definitions, so the run opens only
  // once they are in place.
  bare.SetActive(false);
  auto& c = bare.AddComponent<TestController>();
  c.tutorialItemDefinitions = {Definition(steps[0]), Definition(steps[1])};
  bare.SetActive(true);
  EXPECT_EQ(Errors(), 6u);
  for (const char* part : {"pnlInfo", "btnOk", "btnQuit", "txtInfo", "txtTitle", "indicator"})
    EXPECT_EQ(app.GetLog().Count(LogLevel::Error, std::string("The tutorial has no ") + part + ": it is left out"), 1u)
        << part;
  c.SetTitleText("Tour");
  // Setting a title without a title label logs one more error on top of the six from opening.
  EXPECT_EQ(Errors(), 7u);

  c.NextTutorialItem();  // what OK would do
  EXPECT_EQ(c.CurrentItem(), steps[0].item);
  Tap(steps[0].inside);
  EXPECT_EQ(c.CurrentItem(), steps[1].item);
  Tap(nowhere);  // no quit button to click: the tap closes all the same
  EXPECT_FALSE(bare.ActiveSelf());
}

TEST_F(TutorialFailureTest, AClosedRunDoesNotMoveOnWhenItsItemCompletesLater) {
  Make({Definition(steps[0], false), Definition(steps[1])});
  PressOk();
  Tap(quitAt);
  ASSERT_TRUE(Closed());
  // The item was still running when the run closed; its late completion must neither start step B
  // nor move the panel away from home.
  steps[0].item->Complete();
  EXPECT_FALSE(steps[1].item->IsRunning());
  EXPECT_EQ(PanelParent(), &home);
  EXPECT_FALSE(indicator.ActiveSelf());
}

}  // namespace
}  // namespace tutorial_test
