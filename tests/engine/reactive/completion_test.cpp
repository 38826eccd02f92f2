/*
 * Checks how streams end: subjects completed by hand, a trigger component whose stream ends with
 * its object, and value watches that are checked during frames. Handlers write into a list, a
 * counter or a flag, and the expectations compare that record, so a missing, repeated or misplaced
 * call shows up. The subject tests need no application. The trigger and watch tests do, and apart
 * from a watch's first report, what they expect happens inside RunFrames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/observable_trigger_base.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/value_watch.h"
#include "engine/reactive/subject.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

TEST(SubjectCompletionTest, CompletesEachSubscriberOnceThenDropsValuesAndCompletesLateSubscribersAtOnce) {
  Subject<int> subject;
  std::vector<std::string> got;
  auto a = subject.Subscribe([&](const int& v) { got.push_back("a" + std::to_string(v)); },
                             [&] { got.push_back("a done"); });
  auto b = subject.Subscribe([&](const int& v) { got.push_back("b" + std::to_string(v)); });  // no handler
  auto gone = subject.Subscribe([&](const int&) { got.push_back("gone"); }, [&] { got.push_back("gone done"); });
  // Disposed before the first value, so neither of its handlers may run, not even the one for
  // completion.
  gone.Dispose();
  subject.OnNext(1);
  subject.OnCompleted();
  // The second completion must add nothing: "a done" stands once in the expected list. The value 2
  // sent after it is dropped.
  subject.OnCompleted();
  subject.OnNext(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "a done"}));
  EXPECT_TRUE(subject.IsCompleted());
  EXPECT_EQ(subject.ObserverCount(), 0u);

  got.clear();
  // On a completed subject the completion handler runs inside Subscribe itself, so whatever it
  // uses must be ready before the call. The handle returned is already disposed.
  Subscription late =
      subject.Subscribe([&](const int&) { got.push_back("late"); }, [&] { got.push_back("late done"); });
  EXPECT_EQ(got, std::vector<std::string>{"late done"});
  EXPECT_TRUE(late.IsDisposed());
}

TEST(SubjectCompletionTest, CompletingFromAHandlerStopsTheDeliveryOfThatValue) {
  Subject<int> subject;
  std::vector<std::string> got;
  auto a = subject.Subscribe([&](const int&) {
    got.push_back("a");
    // Ends the delivery of 1 while it is under way: b hears the completion instead of the value.
    // This subscriber gave no completion handler, so its own end leaves no entry.
    subject.OnCompleted();
  });
  auto b = subject.Subscribe([&](const int&) { got.push_back("b"); }, [&] { got.push_back("b done"); });
  subject.OnNext(1);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b done"}));
}

TEST(SubjectCompletionTest, AnObservableOutlivesItsSubject) {
  Observable<Unit> stream;
  int completions = 0;
  {
    Subject<Unit> subject;
    // The observable has to carry the completed state itself, as the subject is destroyed at the
    // end of this block, before anyone subscribes.
    stream = subject.AsObservable();
    subject.OnCompleted();
  }
  auto s = stream.Subscribe([](const Unit&) {}, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(stream.IsCompleted());
}

// A trigger that completes its stream when its object goes.
class DestroyTrigger : public ObservableTriggerBase {
 public:
  Subject<Unit> destroyed;

 protected:
  void RaiseOnCompletedOnDestroy() override { destroyed.OnCompleted(); }
};

TEST(ObservableTriggerBaseTest, DestroyingTheObjectCompletesTheStreamAtTheEndOfTheFrame) {
  Application app{testing_support::QuietOptions()};
  SceneObject& object = app.CreateObject("Trigger");
  auto& trigger = object.AddComponent<DestroyTrigger>();
  bool completed = false;
  auto s = trigger.destroyed.Subscribe([](const Unit&) {}, [&] { completed = true; });
  app.RunFrames(1);
  // Destroy does not raise the completion by itself; the flag stays false until the next frame has
  // run.
  object.Destroy();
  EXPECT_FALSE(completed);
  app.RunFrames(1);
  EXPECT_TRUE(completed);
}

class ValueWatchTest : public ::testing::Test {
 protected:
  // Must stay above target, which is created from it: members are initialised in the order they
  // are declared.
  Application app{testing_support::QuietOptions()};
  SceneObject& target = app.CreateObject("Target");
  float value = 1.0f;
  std::vector<float> seen;
  int completions = 0;

  // The getter reads the fixture's value at each check, so a test changes what is watched by
  // assigning to it.
  Subscription Watch() {
    return ObserveEveryValueChanged<float>(
        app, target, [this] { return value; }, [this](const float& v) { seen.push_back(v); },
        [this] { ++completions; });
  }
};

TEST_F(ValueWatchTest, ReportsTheValueAtOnceThenEachChangeOncePerFrame) {
  Subscription watch = Watch();
  EXPECT_EQ(seen, std::vector<float>{1.0f});
  app.RunFrames(3);
  EXPECT_EQ(seen, std::vector<float>{1.0f});
  value = 0.5f;
  app.RunFrames(1);
  value = 0.25f;
  value = 0.0f;  // only what the frame's check reads counts
  app.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.5f, 0.0f}));
  watch.Dispose();
  value = 1.0f;
  app.RunFrames(1);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(completions, 0);  // disposing is no completion
  EXPECT_EQ(ValueWatches::Of(app).Count(), 0u);
}

TEST_F(ValueWatchTest, RunsWhileTheWatchingObjectIsInactiveAndEndsWithItsTarget) {
  SceneObject& watcher = app.CreateObject("Watcher");
  Subscription watch = Watch();
  // The watch was given target and knows nothing of this object, so switching it off must not stop
  // the checks.
  watcher.SetActive(false);
  value = 0.0f;
  app.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f}));
  target.Destroy();
  app.RunFrames(1);  // the destruction is carried out at the end of this frame
  // A change after the target is gone must go unreported; the completion is the last thing the
  // watch delivers.
  value = 0.75f;
  app.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ValueWatches::Of(app).Count(), 0u);
}

TEST_F(ValueWatchTest, AHandlerMayDisposeItsOwnWatch) {
  Subscription watch;
  // The variable is declared first so that the handler can capture it. The first report, 1.0,
  // arrives during this call, before the assignment; the handler disposes only at 0.0, when the
  // handle is in place.
  watch = ObserveEveryValueChanged<float>(
      app, target, [this] { return value; },
      [&](const float& v) {
        seen.push_back(v);
        if (v == 0.0f) watch.Dispose();
      });
  value = 0.0f;
  app.RunFrames(1);
  value = 2.0f;
  app.RunFrames(2);
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f}));
}

}  // namespace
