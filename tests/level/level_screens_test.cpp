// The level screens through the real engine: fades on the tween system, delays on the
// reactive timers, touches through the input system.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/platform/date_time.h"
#include "engine/ui/canvas.h"
#include "kit/effects/orv_effects_player.h"
#include "level/events/ohc_level_events.h"
#include "level/views/ohc_boot_view.h"
#include "level/views/ohc_fail_level_view.h"
#include "level/views/ohc_start_level_button_view.h"
#include "level/views/ohc_start_level_view.h"
#include "level/views/ohc_success_level_view.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::EventRecorder;

namespace {

constexpr int kFadeFrames = 15;  // 0.25 s at 60 frames per second

// The using-declaration makes SetCanChangeVisibilitySelf callable from a test, whatever access the
// base class gives it. The view under test is otherwise OhcBaseView unchanged.
class TestView : public OhcBaseView {
 public:
  using OhcBaseView::SetCanChangeVisibilitySelf;
};

class TestStartView : public OhcStartLevelView {
 public:
  // Has to be called before the view's object is first activated. The auto-skip test therefore
  // builds that object inactive.
  void EnableAutoSkip() { isAutoSkipEnabled = true; }
};

class TestStartButtonView : public OhcStartLevelButtonView {
 public:
  using OhcStartLevelButtonView::SetButton;
};

// An end screen with its buttons set as a scene would set them.
template <class Base>
class TestEndView : public Base {
 public:
  using Base::SetNextButton;
  using Base::SetRestartButton;
};

class ScreensTest : public ::testing::Test {
 protected:
  // Declared before the recorders because each of them takes the application in its initializer.
  // Members are destroyed in reverse order, so the recorders go before the application they listen
  // to.
  Application app{testing_support::QuietOptions()};
  EventRecorder<OhcLevelEvents::OnStart> starts{app};
  EventRecorder<OhcLevelEvents::OnLoadNext> nexts{app};
  EventRecorder<OhcLevelEvents::OnRestart> restarts{app};

  // A panel whose group starts at `alpha` (hidden: not blocking input either).
  template <class V>
  V& MakeView(const char* name, float alpha = 0.0f) {
    // The group is added before the view, so the view works with this group and its alpha. A view
    // on an object without a group ends up with one of its own.
    SceneObject& o = app.CreateObject(name);
    auto& group = o.AddComponent<UiGroup>();
    group.alpha = alpha;
    group.blocksInput = alpha > 0.0f;
    return o.AddComponent<V>();
  }
  // Dereferences without a check, so the view's object must already carry a UiGroup.
  static UiGroup& Group(const Component& view) { return *view.Owner().GetComponent<UiGroup>(); }
  template <class V>
  TestEndView<V>& MakeEndView(const char* name, Button*& next, Button*& restart) {
    // End screens are built fully visible at alpha 1, which lets a test see that they hide
    // themselves on starting. The two buttons live on objects of their own, so they can still be
    // clicked after the screen is destroyed.
    auto& view = MakeView<TestEndView<V>>(name, 1.0f);
    next = &app.CreateObject("Next").AddComponent<Button>();
    restart = &app.CreateObject("Restart").AddComponent<Button>();
    view.SetNextButton(next);
    view.SetRestartButton(restart);
    return view;
  }
  // Pushes a press without its release, so the touch stays down over all following frames until
  // Release pushes the matching up event.
  void Hold(Vec2 at) { Input::Of(app).Push(InputEvent::Down(1, at)); }
  void Release(Vec2 at) { Input::Of(app).Push(InputEvent::Up(1, at)); }
};

TEST_F(ScreensTest, FadesRunOnRealTimeEvenWhenTheGameIsPaused) {
  auto& view = MakeView<TestView>("Panel");
  app.RunFrames(1);
  // Scaled time stands still from here on, so alpha can only move if the fade counts unscaled
  // time.
  app.GetTime().timeScale = 0.0;
  view.Show();
  EXPECT_TRUE(Group(view).interactable);
  // 15 - 2 = 13 frames leave the fade more than half done but unfinished. The group already takes
  // interaction, while blocking of input waits for the end of the fade.
  app.RunFrames(kFadeFrames - 2);
  EXPECT_GT(Group(view).alpha, 0.5f);
  EXPECT_LT(Group(view).alpha, 1.0f);
  EXPECT_FALSE(Group(view).blocksInput);
  app.RunFrames(2);
  EXPECT_FLOAT_EQ(Group(view).alpha, 1.0f);
  EXPECT_TRUE(Group(view).blocksInput);

  view.Hide();
  // Hiding turns interaction off at once, before any frame runs. Blocking input and the active
  // flag are checked only after the fade.
  EXPECT_FALSE(Group(view).interactable);
  app.RunFrames(kFadeFrames);
  EXPECT_FLOAT_EQ(Group(view).alpha, 0.0f);
  EXPECT_FALSE(Group(view).blocksInput);
  EXPECT_FALSE(view.Owner().ActiveSelf());
}

TEST_F(ScreensTest, AViewThatMayNotChangeItsVisibilityFadesButStaysActive) {
  auto& view = MakeView<TestView>("Panel", 1.0f);
  // With this off, Hide still takes alpha to 0 but leaves the object active. The five extra frames
  // give a late deactivation time to appear.
  view.SetCanChangeVisibilitySelf(false);
  view.Hide();
  app.RunFrames(kFadeFrames + 5);
  EXPECT_FLOAT_EQ(Group(view).alpha, 0.0f);
  EXPECT_TRUE(view.Owner().ActiveSelf());
  view.Show();
  app.RunFrames(kFadeFrames);
  EXPECT_FLOAT_EQ(Group(view).alpha, 1.0f);
}

TEST_F(ScreensTest, AViewWithoutAGroupGetsOne) {
  // The object gets no UiGroup here. The view has to supply one by the time Hide returns, or the
  // fade would have nothing to work on.
  auto& view = app.CreateObject("Bare").AddComponent<TestView>();
  view.Hide();
  ASSERT_NE(view.Owner().GetComponent<UiGroup>(), nullptr);
  app.RunFrames(kFadeFrames);
  EXPECT_FALSE(view.Owner().ActiveSelf());
}

TEST_F(ScreensTest, BootViewCoversEverythingAtOnceWhileEnabled) {
  app.CreateObject("Hud").AddComponent<Canvas>().sortingOrder = 3;
  app.CreateObject("Dialog").AddComponent<Canvas>().sortingOrder = 20;
  SceneObject& boot = app.CreateObject("Boot");
  // The object is put together while inactive, so the boot view is enabled only once its group is
  // in place and both other canvases exist.
  boot.SetActive(false);
  auto& group = boot.AddComponent<UiGroup>();
  group.alpha = 0.0f;
  boot.AddComponent<OhcBootView>();
  boot.SetActive(true);
  // One above the highest order found: the canvases have 3 and 20, so the result is 21. No frame
  // runs between activation and these checks, so the view takes effect immediately and without a
  // fade.
  EXPECT_EQ(boot.GetComponent<Canvas>()->sortingOrder, 21);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(group.interactable && group.blocksInput);
  boot.SetActive(false);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.interactable || group.blocksInput);
}

TEST_F(ScreensTest, ATouchHeldOverManyFramesStartsTheLevelOnce) {
  auto& view = MakeView<TestStartView>("Start");
  app.RunFrames(1);
  OrvMessageBus::Publish(OhcLevelEvents::OnLoad());
  Hold({270, 900});
  // Thirty frames are twice the length of a fade. The touch is down in all of them, so a view that
  // started the level per touched frame would count far more than one start.
  app.RunFrames(30);
  EXPECT_EQ(starts.Count(), 1u);
  EXPECT_TRUE(view.IsInvokedStartLevel());
  EXPECT_FALSE(view.Owner().ActiveSelf());  // faded out and put away
  // The old touch has to end before the next load, otherwise it would still be down when the
  // screen comes back and the idle frames below would prove nothing.
  Release({270, 900});
  app.RunFrames(2);

  // The next level shows the screen again, and the next touch starts it.
  OrvMessageBus::Publish(OhcLevelEvents::OnLoad());
  EXPECT_TRUE(view.Owner().ActiveSelf());
  // Loading a level clears the flag that limits the screen to one start, and this makes the second
  // start possible.
  EXPECT_FALSE(view.IsInvokedStartLevel());
  app.RunFrames(3);
  EXPECT_EQ(starts.Count(), 1u);
  Hold({10, 10});
  app.RunFrames(3);
  EXPECT_EQ(starts.Count(), 2u);
}

TEST_F(ScreensTest, ATouchBeforeAnyLevelHasLoadedStartsNothing) {
  auto& view = MakeView<TestStartView>("Start");
  Group(view).interactable = false;  // as the start scene places it: not shown yet
  // The group is not interactable, so ten frames of touching publish no start. After OnLoad the
  // same touch position does.
  Hold({270, 900});
  app.RunFrames(10);
  EXPECT_EQ(starts.Count(), 0u);
  Release({270, 900});
  app.RunFrames(2);
  OrvMessageBus::Publish(OhcLevelEvents::OnLoad());
  Hold({270, 900});
  app.RunFrames(2);
  EXPECT_EQ(starts.Count(), 1u);
}

TEST_F(ScreensTest, AutoSkipStartsBeforeTheFirstFrameAndNeverFadesIn) {
  SceneObject& o = app.CreateObject("Start");
  o.AddComponent<UiGroup>().alpha = 1.0f;
  // Deactivated before the view is added, so the auto-skip flag and the probe are both set before
  // anything is enabled.
  o.SetActive(false);
  auto& view = o.AddComponent<TestStartView>();
  view.EnableAutoSkip();
  // What the screen's object sees in its first frame hook.
  struct FirstFrameProbe : Component {
    const EventRecorder<OhcLevelEvents::OnStart>* rec = nullptr;
    std::optional<size_t> seen;
    void Update() override {
      // Keeps the count from the first Update only. Later frames leave it alone, so the value
      // still describes the first frame when it is checked.
      if (!seen) seen = rec->Count();
    }
  };
  auto& probe = o.AddComponent<FirstFrameProbe>();
  probe.rec = &starts;
  o.SetActive(true);
  app.RunFrames(1);
  // The start was already published when the probe first ran. An empty optional would also fail
  // here, so this proves that the probe did run.
  EXPECT_EQ(probe.seen, 1u);
  app.RunFrames(kFadeFrames);
  EXPECT_FALSE(o.ActiveSelf());
  // With auto-skip on, a later load neither brings the screen back nor publishes a second start.
  OrvMessageBus::Publish(OhcLevelEvents::OnLoad());
  EXPECT_FALSE(o.ActiveSelf());
  EXPECT_FLOAT_EQ(Group(view).alpha, 0.0f);
  EXPECT_EQ(starts.Count(), 1u);
}

TEST_F(ScreensTest, StartButtonStartsTheLevelUntilTheViewIsDestroyed) {
  // The button sits on its own object and so outlives the view. The view must take its click
  // listener away when it is destroyed, or the second click would reach a dead object.
  Button& button = app.CreateObject("Play").AddComponent<Button>();
  auto& view = MakeView<TestStartButtonView>("Start");
  view.SetButton(&button);
  app.RunFrames(1);
  button.Click();
  EXPECT_EQ(starts.Count(), 1u);
  view.Owner().Destroy();
  app.RunFrames(1);
  button.Click();
  EXPECT_EQ(starts.Count(), 1u);
  EXPECT_EQ(button.ClickListenerCount(), 0u);
}

struct DelayCase {
  const char* name;
  bool success;
  // Empty means that the event names no delay, and the screen then uses its own 0.75 seconds.
  std::optional<double> eventDelay;
  double expectedDelay;
};

class EndScreenDelayTest : public ScreensTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(EndScreenDelayTest, EndScreenShowsAfterItsDelay) {
  const DelayCase& c = GetParam();
  Button *next, *restart;
  // The two arms make different types, so the first is cast to the common base to give the
  // conditional expression one type.
  OhcEndLevelViewBase& view =
      c.success ? static_cast<OhcEndLevelViewBase&>(MakeEndView<OhcSuccessLevelView>("Success", next, restart))
                : MakeEndView<OhcFailLevelView>("Fail", next, restart);
  // One frame more than a fade: the screen was built visible and needs this time to fade out and
  // deactivate before the event arrives.
  app.RunFrames(kFadeFrames + 1);
  EXPECT_FALSE(view.Owner().ActiveSelf());  // end screens start hidden
  const std::optional<TimeSpan> delay =
      c.eventDelay ? std::optional<TimeSpan>(TimeSpan::FromSeconds(*c.eventDelay)) : std::nullopt;
  if (c.success) {
    OhcLevelEvents::OnSuccess e;
    e.ShowViewDelaySeconds = delay;
    OrvMessageBus::Publish(e);
  } else {
    OhcLevelEvents::OnFail e;
    e.ShowViewDelaySeconds = delay;
    OrvMessageBus::Publish(e);
  }
  // The screen is checked 0.05 seconds on either side of its delay. For 0.75 it must be inactive
  // at 0.70 and active at 0.80.
  app.RunFor(c.expectedDelay - 0.05);
  EXPECT_FALSE(view.Owner().ActiveSelf());
  app.RunFor(0.1);
  EXPECT_TRUE(view.Owner().ActiveSelf());
  EXPECT_TRUE(Group(view).interactable);
  // At most 0.05 of the 0.25 second fade has passed, so alpha is still below 1. The next 0.25
  // seconds are enough to finish it.
  EXPECT_LT(Group(view).alpha, 1.0f);  // fading in
  app.RunFor(0.25);
  EXPECT_FLOAT_EQ(Group(view).alpha, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Delays, EndScreenDelayTest,
                         ::testing::Values(DelayCase{"SuccessDefault", true, std::nullopt, 0.75},
                                           DelayCase{"SuccessFromEvent", true, 2.0, 2.0},
                                           DelayCase{"FailDefault", false, std::nullopt, 0.75},
                                           DelayCase{"FailFromEvent", false, 2.0, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, AnEndScreenDestroyedBeforeItsDelayNeverShows) {
  Button *next, *restart;
  auto& view = MakeEndView<OhcSuccessLevelView>("Success", next, restart);
  app.RunFrames(kFadeFrames + 1);
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  // The event has scheduled exactly one timer. Destroying the screen must cancel it, or it would
  // fire on a view that no longer exists.
  EXPECT_EQ(app.GetTimers().Pending(), 1u);
  view.Owner().Destroy();
  app.RunFrames(1);
  EXPECT_EQ(app.GetTimers().Pending(), 0u);
  app.RunFor(1.0);
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 0u);
  next->Click();  // the destroyed screen took its handlers with it
  EXPECT_EQ(nexts.Count(), 0u);
}

TEST_F(ScreensTest, AnEndScreenShownManyTimesHoldsNoSpentTimers) {
  Button *next, *restart;
  auto& view = MakeEndView<OhcSuccessLevelView>("Success", next, restart);
  app.RunFrames(1);
  for (int level = 0; level < 40; ++level) {
    OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
    // Still one timer in every round, so the spent timer of the round before has been let go and
    // does not pile up over 40 levels.
    EXPECT_EQ(app.GetTimers().Held(), 1u);
    // One second covers the 0.75 second delay and the 0.25 second fade. The click then hides the
    // screen, and a fade's worth of frames puts it away before the next round.
    app.RunFor(1.0);
    ASSERT_TRUE(Group(view).interactable);
    next->Click();
    app.RunFrames(kFadeFrames);
  }
  EXPECT_EQ(nexts.Count(), 40u);
  EXPECT_EQ(app.GetTimers().Pending(), 0u);
  EXPECT_EQ(app.GetTimers().Held(), 0u);
}

TEST_F(ScreensTest, EndScreenButtonsHideTheScreenAndAskForTheNextLevelOrARestart) {
  Button *next, *restart, *failNext, *failRestart;
  auto& success = MakeEndView<OhcSuccessLevelView>("Success", next, restart);
  auto& fail = MakeEndView<OhcFailLevelView>("Fail", failNext, failRestart);
  app.RunFrames(1);
  success.Show();
  app.RunFrames(kFadeFrames);
  next->Click();
  EXPECT_EQ(nexts.Count(), 1u);
  EXPECT_FALSE(Group(success).interactable);
  restart->Click();
  failNext->Click();  // the fail screen's next skips the failed level
  failRestart->Click();
  // Each screen's next button adds one and each restart button adds one, giving two of both. The
  // fail screen was never shown, and its buttons still publish.
  EXPECT_EQ(nexts.Count(), 2u);
  EXPECT_EQ(restarts.Count(), 2u);
  app.RunFrames(kFadeFrames);
  EXPECT_FALSE(success.Owner().ActiveSelf());
  EXPECT_FALSE(fail.Owner().ActiveSelf());
}

TEST_F(ScreensTest, AFailingNextRequestIsLoggedAndTheGameGoesOn) {
  Button *next, *restart;
  MakeEndView<OhcFailLevelView>("Fail", next, restart);
  app.RunFrames(1);
  // Stands in for a level loader that cannot supply a level. The exception must not escape from
  // Click, and its text must reach the log exactly once.
  auto sub = app.Broker().Subscribe<OhcLevelEvents::OnLoadNext>([](const OhcLevelEvents::OnLoadNext&) {
    throw std::runtime_error("All levels is tutorial and you're trying to skip.");
  });
  EXPECT_NO_THROW(next->Click());
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error, "All levels is tutorial and you're trying to skip."), 1u);
  sub.Dispose();
}

struct EffectsCase {
  const char* name;
  // Empty leaves the effects where their object stands. A value moves them there before they play.
  std::optional<Vec3> at;
  Vec3 expected;
};

class SuccessEffectsTest : public ScreensTest, public ::testing::WithParamInterface<EffectsCase> {};

TEST_P(SuccessEffectsTest, SuccessPlaysTheLevelsCelebration) {
  SceneObject& confetti = app.CreateObject("Confetti");
  confetti.GetTransform().SetPosition({0, 5, 0});
  confetti.SetActive(false);
  app.CreateObject("Celebration").AddComponent<OrvEffectsPlayer>().effects = &confetti;
  Button *next, *restart;
  MakeEndView<OhcSuccessLevelView>("Success", next, restart);
  app.RunFrames(1);
  OhcLevelEvents::OnSuccess e;
  e.EffectsPlayerPosition = GetParam().at;
  OrvMessageBus::Publish(e);
  // No frame has run since the event, so the celebration starts immediately and does not wait for
  // the screen's delay.
  EXPECT_TRUE(confetti.ActiveSelf());
  EXPECT_EQ(confetti.GetTransform().Position(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, SuccessEffectsTest,
                         ::testing::Values(EffectsCase{"OwnPlace", std::nullopt, {0, 5, 0}},
                                           EffectsCase{"EventPosition", Vec3(1, -2, 3), {1, -2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, SuccessWithoutAnEffectsPlayerStillShows) {
  Button *next, *restart;
  auto& view = MakeEndView<OhcSuccessLevelView>("Success", next, restart);
  app.RunFrames(kFadeFrames + 1);
  OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  // Just past the 0.75 second default. With no effects player in the scene, the success handler
  // must still go on to schedule the screen.
  app.RunFor(0.8);
  EXPECT_TRUE(view.Owner().ActiveSelf());
}

}  // namespace
