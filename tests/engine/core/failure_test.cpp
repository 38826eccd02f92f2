// Every call the engine makes into game code logs what it throws, of whatever type, and the
// frame goes on; weak handles to interfaces read empty once the implementing object is gone.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/value_watch.h"
#include "engine/tween/tweens.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Throws a standard error or a bare int, from whichever hook is asked for.
class Thrower : public Component {
 public:
  std::function<void()> failOnce;  // run by the next Update, then dropped
  int updates = 0;
  void Update() override {
    ++updates;
    if (!failOnce) return;
    auto fail = std::move(failOnce);
    failOnce = nullptr;
    fail();
  }
  Routine FailAfterAFrame(std::function<void()> fail) {
    co_await NextFrame();
    fail();
  }
};

void ThrowStandard() { throw std::runtime_error("it broke"); }
void ThrowInt() { throw 42; }

struct FailureCase {
  const char* name;
  // Makes the failing call happen within the next few frames, using `fail` to throw.
  std::function<Subscription(Application&, Thrower&, std::function<void()> fail)> arrange;
  const char* prefix;  // what the logged line starts with, before the exception's words
};

const FailureCase kCases[] = {
    {"FrameHook",
     [](Application&, Thrower& t, std::function<void()> fail) {
       t.failOnce = std::move(fail);
       return Subscription();
     },
     ""},
    {"Timer",
     [](Application& app, Thrower&, std::function<void()> fail) {
       return app.GetTimers().After(app.GetTime().time, 0.0, TimeKind::Scaled, fail);
     },
     "A timer failed: "},
    {"Routine",
     [](Application&, Thrower& t, std::function<void()> fail) {
       t.StartRoutine(t.FailAfterAFrame(fail));
       return Subscription();
     },
     "Routine failed: "},
    {"ValueWatch",
     [](Application& app, Thrower& t, std::function<void()> fail) {
       int reads = 0;
       return ObserveEveryValueChanged<int>(
           app, t, [reads]() mutable { return ++reads; },
           [fail](int value) {
             if (value == 2) fail();  // the first report comes at once, outside the frame
           });
     },
     "a value watch failed: "},
    {"TweenCallback",
     [](Application& app, Thrower&, std::function<void()> fail) {
       Tweens::Of(app).To(0.0f, 1.0f, 0.01f, [](float) {}).OnComplete(fail);
       return Subscription();
     },
     "a tween callback failed: "},
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  Application app{testing_support::QuietOptions()};
  Scene& scene = app.Scenes().CreateScene("Test");
  Thrower& thrower = scene.CreateObject("T").AddComponent<Thrower>();
};

TEST_P(FailureTest, WhatIsThrownIsLoggedWithWhatFailedAndTheFramesGoOn) {
  const FailureCase& c = GetParam();
  struct Kind {
    std::function<void()> fail;
    std::string words;
  };
  for (const Kind& kind : {Kind{ThrowStandard, "it broke"}, Kind{ThrowInt, "an exception of type int"}}) {
    SCOPED_TRACE(kind.words);
    app.GetLog().Clear();
    Subscription keep = c.arrange(app, thrower, kind.fail);
    app.RunFrames(3);
    EXPECT_EQ(app.GetLog().Count(LogLevel::Error), 1u);
    EXPECT_EQ(app.GetLog().Count(LogLevel::Error, std::string(c.prefix) + kind.words), 1u)
        << (app.GetLog().Entries().empty() ? "" : app.GetLog().Entries().back().message);
    keep.Dispose();
  }
  // The application still runs its frames and its components.
  const int updates = thrower.updates;
  app.RunFrames(2);
  EXPECT_EQ(thrower.updates, updates + 2);
}

INSTANTIATE_TEST_SUITE_P(Calls, FailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct OddFailure {};

TEST(DescribeExceptionTest, NamesStandardErrorsByTheirWordsAndOthersByTheirType) {
  EXPECT_EQ(DescribeException(std::make_exception_ptr(std::out_of_range("index 3"))), "index 3");
  EXPECT_EQ(DescribeException(std::make_exception_ptr(7)), "an exception of type int");
  EXPECT_EQ(DescribeException(std::make_exception_ptr(OddFailure{})),
            "an exception of type (anonymous namespace)::OddFailure");
  EXPECT_EQ(DescribeException(nullptr), "no exception");
}

// A service interface and a component that implements it, as the level services are.
class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual int Greet() = 0;
};

class Greeter : public Component, public virtual IGreeter {
 public:
  int Greet() override { return ++greetings; }
  int greetings = 0;
};

class PlainGreeter : public IGreeter {
 public:
  int Greet() override { return 1; }
};

TEST(RefToInterfaceTest, ReadsEmptyOnceTheImplementingObjectIsDestroyed) {
  Application app(testing_support::QuietOptions());
  Scene& scene = app.Scenes().CreateScene("Test");
  SceneObject& object = scene.CreateObject("G");
  IGreeter* greeter = &object.AddComponent<Greeter>();
  Ref<IGreeter> ref = RefToInterface(greeter);
  ASSERT_EQ(ref.Get(), greeter);
  EXPECT_EQ(ref->Greet(), 1);

  object.Destroy();
  EXPECT_EQ(ref.Get(), greeter);  // destruction waits for the end of the frame
  app.Frame(kFrame);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.IsSet());
}

TEST(RefToInterfaceTest, ADestroyedComponentIsGoneWhileItsObjectStays) {
  Application app(testing_support::QuietOptions());
  SceneObject& object = app.Scenes().CreateScene("Test").CreateObject("G");
  Greeter& greeter = object.AddComponent<Greeter>();
  Ref<IGreeter> ref = RefToInterface<IGreeter>(&greeter);
  greeter.Destroy();
  app.Frame(kFrame);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(object.IsAlive());
}

TEST(RefToInterfaceTest, NullGivesAnEmptyHandleAndANonObjectIsRefused) {
  EXPECT_FALSE(RefToInterface<IGreeter>(nullptr).IsSet());
  PlainGreeter plain;
  EXPECT_THROW(RefToInterface<IGreeter>(&plain), std::invalid_argument);
}

}  // namespace
