/*
 * Plays whole tutorial runs in the fixture's scene: a test sets the step definitions, opens the
 * overlay, presses OK to leave the greeting, then taps targets or completes items to move on.
 * Index tells the place in the run: -1 before the first step, the definition's position during a
 * step, and the number of definitions at the last text. Another OK there closes the run, as does a
 * touch that begins outside a watched target. Tests that loop over cases share one scene, so state
 * set on items, identifiers and labels carries over unless it is reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/kit/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

class TutorialRunTest : public TutorialFixture {
 protected:
  // Ends the run there is and opens a new one with these definitions.
  void Reopen(std::vector<OrvTutorialItemDefinition> definitions) {
    // The definitions are swapped while the overlay is closed, because activating it is what
    // begins the new run.
    if (!Closed()) controller->Close();
    controller->tutorialItemDefinitions = std::move(definitions);
    overlay.SetActive(true);
  }
  std::vector<OrvTutorialItemDefinition> AllSteps() const {
    std::vector<OrvTutorialItemDefinition> out;
    for (const Step& s : steps) out.push_back(Definition(s));
    return out;
  }
};

TEST_F(TutorialRunTest, WalksTheStepsInOrderAndClosesAfterTheLastText) {
  MakeForSteps();
  controller->SetInitialInfoText("Welcome");
  controller->SetTitleText("Tour");
  EXPECT_EQ(info.Text(), "Welcome");
  EXPECT_EQ(title.Text(), "Tour");
  EXPECT_EQ(controller->Index(), -1);
  Tap(steps[0].inside);  // no step yet: taps anywhere do nothing
  EXPECT_FALSE(Closed());
  EXPECT_FALSE(steps[0].item->IsRunning());

  // One OK moves Index from -1 to 0. Inside the loop the tap at the end of each round completes
  // the item and brings up the next step, so no further OK is needed.
  PressOk();
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& s = steps[i];
    EXPECT_EQ(controller->Index(), static_cast<int>(i));
    EXPECT_EQ(controller->CurrentItem(), s.item);
    EXPECT_TRUE(s.item->IsRunning());
    EXPECT_FALSE(s.item->IsCompleted());
    // OK is hidden during a step, since completing the item is what moves the run on here.
    EXPECT_FALSE(ok.Owner().ActiveSelf());
    EXPECT_TRUE(indicator.ActiveSelf());
    EXPECT_EQ(IndicatorParent(), &s.hand->Owner());
    EXPECT_EQ(PanelParent(), &s.info->Owner());
    EXPECT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition, Vec2(0.0f));
    EXPECT_EQ(info.Text(), s.item->Text());
    Tap(s.inside);
    // By now the controller has already gone on to the next step, so the check reads the item kept
    // in s and not CurrentItem().
    EXPECT_TRUE(s.item->IsCompleted());
    EXPECT_FALSE(s.item->IsRunning());
  }
  // The last text: OK back, no indicator, the last step still current (and its target watched).
  EXPECT_EQ(controller->Index(), 3);
  EXPECT_EQ(info.Text(), "All done");
  EXPECT_TRUE(ok.Owner().ActiveSelf());
  EXPECT_FALSE(indicator.ActiveSelf());
  EXPECT_EQ(controller->CurrentItem(), steps[2].item);
  ASSERT_NE(controller->CurrentItemDefinition(), nullptr);
  EXPECT_EQ(controller->CurrentItemDefinition()->Id(), "C");
  Tap(steps[2].inside);  // completes nothing more: the run does not listen to the item any longer
  EXPECT_FALSE(Closed());
  EXPECT_EQ(controller->Index(), 3);
  PressOk();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TutorialRunTest, WithoutAnyEnabledStepTheFirstOkShowsTheLastTextAndTheSecondCloses) {
  MakeForSteps();
  struct Case {
    const char* name;
    std::function<std::vector<OrvTutorialItemDefinition>()> definitions;
  };
  // The definitions are built by functions because some cases also switch off shared items; that
  // must happen when the case runs, not while this table is filled.
  const std::vector<Case> cases = {
      {"no definitions", [] { return std::vector<OrvTutorialItemDefinition>{}; }},
      {"every definition disabled",
       [&] {
         auto d = AllSteps();
         for (auto& one : d) one.isEnabled = false;
         return d;
       }},
      {"every item disabled",
       [&] {
         for (const Step& s : steps) s.item->isEnabled = false;
         return AllSteps();
       }},
      {"disabled definitions and disabled items",
       [&] {
         auto d = AllSteps();
         d[1].isEnabled = false;
         steps[0].item->isEnabled = false;
         steps[2].item->isEnabled = false;
         return d;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what earlier cases did to the shared items. It has to come before c.definitions(),
    // which may disable items again.
    for (const Step& s : steps) s.item->isEnabled = true;
    Reopen(c.definitions());
    // Disabled definitions still count: with three of them the first OK takes Index from -1 to 3
    // and the second to 4, while an empty list gives 0 and then 1.
    const int count = static_cast<int>(controller->tutorialItemDefinitions.size());
    // The previous case left "All done" in the label; without this reset the text check below
    // could pass on the old text.
    info.SetText("Welcome");
    PressOk();
    EXPECT_EQ(controller->Index(), count);
    EXPECT_EQ(info.Text(), "All done");
    EXPECT_TRUE(ok.Owner().ActiveSelf());
    for (const Step& s : steps) EXPECT_FALSE(s.item->IsRunning());
    PressOk();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(controller->Index(), count + 1);
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TutorialRunTest, TheFirstWayThatFindsAnItemWins) {
  MakeForSteps();
  // The identifiers added here stay on their objects for the rest of the test, so a case must use
  // an id that no earlier case has used.
  auto identify = [&](SceneObject& object, const std::string& id) {
    object.AddComponent<OrvTutorialItemIdentifier>().id = id;
  };
  // An object without an item that comes before B in the scene, and an inactive object with an item.
  SceneObject& bare = steps[0].info->Owner();
  SceneObject& hidden = MakeRect(canvas, "Hidden", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  // With an item of its own, the hidden object would give a different result from steps[0].item if
  // the search did reach it.
  hidden.AddComponent<OrvTutorialItem>();
  struct Case {
    const char* name;
    std::function<OrvTutorialItemDefinition()> make;
    OrvTutorialItem* expected;
  };
  // Leaves tutorialItem unset, so a definition made here can be resolved only through its id or
  // its target.
  auto byId = [&](const std::string& id, SceneObject* target) {
    OrvTutorialItemDefinition d;
    d.id = id;
    if (target) d.target = target->GetComponent<RectTransform>();
    return d;
  };
  // The expected order is the direct reference, then the first active identifier with the id, then
  // the item on the target. Most cases make two ways point at different items, so the result shows
  // which one won.
  const std::vector<Case> cases = {
      {"the direct reference before a matching identifier",
       [&] {
         identify(*steps[1].target, "direct");
         auto d = byId("direct", steps[2].target);
         d.tutorialItem = steps[0].item;
         return d;
       },
       steps[0].item},
      {"a matching identifier before the target's item",
       [&] {
         identify(*steps[1].target, "named");
         return byId("named", steps[2].target);
       },
       steps[1].item},
      {"two identifiers with one id: the first in the scene",
       [&] {
         identify(*steps[1].target, "twice");
         identify(*steps[2].target, "twice");
         return byId("twice", nullptr);
       },
       steps[1].item},
      {"the first identifier has no item: the target's, not the next identifier's",
       [&] {
         // Both identifiers carry the same id, and the second one does have an item. Expecting
         // steps[2].item shows that the search by id stops at the first match and falls back to
         // the target.
         identify(bare, "bare");
         identify(*steps[1].target, "bare");
         return byId("bare", steps[2].target);
       },
       steps[2].item},
      {"an identifier on an inactive object is not found",
       [&] {
         identify(hidden, "hidden");
         hidden.SetActive(false);
         return byId("hidden", steps[0].target);
       },
       steps[0].item},
      {"ids match exactly (case counts)",
       [&] {
         identify(*steps[1].target, "Exact");
         return byId("exact", steps[2].target);
       },
       steps[2].item},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen({c.make()});
    PressOk();
    EXPECT_EQ(controller->CurrentItem(), c.expected);
    EXPECT_TRUE(c.expected->IsRunning());
    EXPECT_EQ(info.Text(), c.expected->Text());
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TutorialRunTest, OnlyWhereATouchBeginsCounts) {
  MakeForSteps();
  enum Outcome { Completed, ClosedRun, StillRunning };
  struct Case {
    const char* name;
    std::function<void()> touch;
    Outcome outcome;
  };
  const Vec2 inA = steps[0].inside;
  // The touches are stored as functions, so they happen after the run has been reopened and its
  // first step is current.
  const std::vector<Case> cases = {
      {"tap inside", [&] { Tap(inA); }, Completed},
      {"begins inside, ends outside", [&] { Touch(inA, nowhere); }, Completed},
      {"begins inside, ends on another step's target", [&] { Touch(inA, steps[1].inside); }, Completed},
      {"begins outside, ends inside", [&] { Touch(nowhere, inA); }, ClosedRun},
      {"tap outside", [&] { Tap(nowhere); }, ClosedRun},
      {"tap on the next step's target", [&] { Tap(steps[1].inside); }, ClosedRun},
      {"tap on the quit button", [&] { Tap(quitAt); }, ClosedRun},
      {"begins inside, cancelled",
       [&] {
         input.Push(InputEvent::Down(900, inA));
         // A frame passes between the two events so that the controller sees the touch begin and
         // is waiting for its end when the cancel arrives.
         Frame();
         EXPECT_TRUE(controller->IsWaitingForTouchEnd());
         input.Push(InputEvent::Cancel(900));
         Frames(2);
         EXPECT_FALSE(controller->IsWaitingForTouchEnd());
       },
       StillRunning},
      {"cancelled inside, then a tap outside still closes",
       [&] {
         input.Push(InputEvent::Down(901, inA));
         Frame();
         // The cancelled touch must leave no waiting state behind, or the tap that follows could
         // be taken for its end.
         input.Push(InputEvent::Cancel(901));
         Frames(2);
         Tap(nowhere);
       },
       ClosedRun},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen(AllSteps());
    int quitClicks = 0;
    // Added after Reopen because opening drops earlier listeners, so the count covers this case
    // alone.
    quit.AddClickListener([&] { ++quitClicks; });  // until the next Open
    PressOk();
    ASSERT_EQ(controller->CurrentItem(), steps[0].item);
    c.touch();
    EXPECT_EQ(steps[0].item->IsCompleted(), c.outcome == Completed);
    EXPECT_EQ(Closed(), c.outcome == ClosedRun);
    // A closing touch counts as one quit click wherever it begins. A tap on the quit button itself
    // must also give one, not a second click from the outside-touch handling.
    EXPECT_EQ(quitClicks, c.outcome == ClosedRun ? 1 : 0);
    if (c.outcome == Completed) {
      EXPECT_EQ(controller->CurrentItem(), steps[1].item);
    }
    if (c.outcome == StillRunning) {
      EXPECT_TRUE(steps[0].item->IsRunning());
    }
  }
}

TEST_F(TutorialRunTest, StepsThatDoNotWatchTapsWaitForTheirItem) {
  MakeForSteps();
  struct Case {
    const char* name;
    std::function<OrvTutorialItemDefinition()> make;
  };
  const std::vector<Case> cases = {
      {"not auto-handled", [&] { return Definition(steps[0], false); }},
      {"no target on the definition nor on the item",
       [&] {
         auto d = Definition(steps[0]);
         // The item has no target of its own here either, so there is no area to judge a touch
         // against.
         d.target.Reset();
         return d;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen({c.make(), Definition(steps[1])});
    PressOk();
    ASSERT_EQ(controller->CurrentItem(), steps[0].item);
    // With a watched target this tap would close the run; here neither it nor the touches after it
    // may close the run or complete the step.
    Tap(nowhere);
    Tap(quitAt + Vec2(-100, 0));
    Touch(nowhere, steps[0].inside);
    Tap(steps[0].inside);
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(steps[0].item->IsRunning());
    EXPECT_FALSE(controller->IsWaitingForTouchEnd());
    steps[0].item->Complete();  // the step's own logic finishes it
    EXPECT_EQ(controller->CurrentItem(), steps[1].item);
    EXPECT_EQ(info.Text(), "Step B");
  }
}

TEST_F(TutorialRunTest, TheItemsOwnTargetServesWhenTheDefinitionHasNone) {
  auto d = Definition(steps[0]);
  d.target.Reset();
  // Set on the item before the run is made; the definition's target is empty, so the controller
  // has to fall back to this one.
  steps[0].item->target = steps[0].target->GetComponent<RectTransform>();
  Make({d});
  PressOk();
  EXPECT_EQ(controller->Target(), steps[0].target->GetComponent<RectTransform>());
  Tap(steps[0].inside);
  EXPECT_TRUE(steps[0].item->IsCompleted());
  // The run has a single definition, so one completed step leads straight to the last text.
  EXPECT_EQ(info.Text(), "All done");
}

TEST_F(TutorialRunTest, ThePanelGoesHomeOnClose) {
  MakeForSteps();
  RectTransform& rect = *panel.GetComponent<RectTransform>();
  const Vec2 homePivot = home.GetComponent<RectTransform>()->pivot;
  // Used after two different closings, so both must leave the panel in the same place. Both
  // anchors sit on the home's pivot, a single point, so the width of 300 does not come from
  // stretching with the parent.
  auto expectHome = [&] {
    EXPECT_EQ(PanelParent(), &home);
    EXPECT_EQ(panel.GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(rect.anchorMin, homePivot);
    EXPECT_EQ(rect.anchorMax, homePivot);
    EXPECT_EQ(rect.anchoredPosition, Vec2(0.0f));
    EXPECT_NEAR(rect.Size().x, 300.0f, 1e-3f);
  };

  PressOk();
  ASSERT_EQ(PanelParent(), &steps[0].info->Owner());
  // The quit button lies outside the first step's target, so this tap ends the run in mid-step
  // while the panel is still under that step's info object.
  Tap(quitAt);
  ASSERT_TRUE(Closed());
  expectHome();
  EXPECT_FALSE(indicator.ActiveSelf());
  EXPECT_TRUE(ok.Owner().ActiveSelf());

  // A run that ends without Close (its object switched off mid-step) does not give the panel a new home.
  overlay.SetActive(true);
  PressOk();
  Tap(steps[0].inside);
  ASSERT_EQ(PanelParent(), &steps[1].info->Owner());
  // Switching the object off resets the run but leaves the panel under steps[1].info. A home taken
  // from the panel's current parent on reopening would therefore be wrong; it must stay the one
  // from the first run.
  overlay.SetActive(false);
  overlay.SetActive(true);
  EXPECT_EQ(controller->Index(), -1);
  EXPECT_EQ(controller->InitialInfoPanelParent(), &home);
  EXPECT_TRUE(ok.Owner().ActiveSelf());  // a new run can begin
  EXPECT_FALSE(indicator.ActiveSelf());
  Tap(quitAt);  // no step yet: the quit button itself closes
  ASSERT_TRUE(Closed());
  expectHome();

  // A new run starts again from the first step.
  overlay.SetActive(true);
  PressOk();
  EXPECT_EQ(controller->CurrentItem(), steps[0].item);
  EXPECT_TRUE(steps[0].item->IsRunning());
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace tutorial_test
