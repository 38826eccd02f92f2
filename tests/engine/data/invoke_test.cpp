/*
 * Checks repeated calls on a component, given by operation name or as a function, against frames
 * of a fixed length. The fixture registers the component type before it makes the component, and
 * named calls use the operations its Reflect lists. Each call of Tick notes the application's
 * time, so the tests compare when calls came and not just how many.
 */
#include "engine/data/invoke.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/reflection.h"
#include "engine/data/type_registry.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

class Ticker : public Component {
 public:
  std::vector<double> ticks;
  void Tick() { ticks.push_back(App().GetTime().time); }
  void Say(int) {}

  template <class B>
  static void Reflect(B& t) {
    t.Operation("Tick", &Ticker::Tick).Operation("Say", &Ticker::Say);
  }
};

class InvokeTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};
  // Must stay below app: members are initialised in order, and Make uses the application.
  Ticker& ticker = Make();

  Ticker& Make() {
    TypeRegistry::Of(app).Register<Ticker>("Ticker");
    return app.CreateObject("Ticker").AddComponent<Ticker>();
  }
  // Frames of 0.1 s, so that times are easy to read.
  void Run(int frames) { app.RunFrames(frames, 0.1); }
};

TEST_F(InvokeTest, ByNameCallsAfterTheDelayThenEveryPeriodUntilCancelled) {
  // Due at 0.2, 0.5 and 0.8 s; the next would be at 1.1 s, past the ten frames of 0.1 s.
  ASSERT_TRUE(InvokeRepeating(ticker, "Tick", 0.2f, 0.3f));
  EXPECT_TRUE(IsInvoking(ticker));
  Run(10);
  ASSERT_EQ(ticker.ticks.size(), 3u);
  EXPECT_NEAR(ticker.ticks[0], 0.2, 1e-6);
  EXPECT_NEAR(ticker.ticks[1], 0.5, 1e-6);
  EXPECT_NEAR(ticker.ticks[2], 0.8, 1e-6);
  CancelInvoke(ticker);
  EXPECT_FALSE(IsInvoking(ticker));
  Run(10);
  EXPECT_EQ(ticker.ticks.size(), 3u);
}

TEST_F(InvokeTest, KeepsRunningWhileDisabledAndEndsWithItsComponent) {
  int calls = 0;
  ASSERT_TRUE(InvokeRepeating(
      ticker, [&] { ++calls; }, 0.0f, 0.1f));
  ticker.SetEnabled(false);
  ticker.Owner().SetActive(false);
  Run(3);
  EXPECT_EQ(calls, 3);
  ticker.Owner().Destroy();
  Run(1);  // still there during this frame
  const int before = calls;
  Run(3);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(Invocations::Of(app).Count(), 0u);
}

TEST_F(InvokeTest, RefusesTooShortPeriodsAndUnknownOperationsWithAnError) {
  struct Case {
    const char* operation;
    float period;
  };
  // "Tock" is not an operation at all, while "Say" is one but needs an argument that a repeated
  // call cannot supply. Each refusal logs exactly one error.
  for (const Case c :
       {Case{"Tick", 0.00001f}, Case{"Tick", 0.0f}, Case{"Tick", -1.0f}, Case{"Tock", 1.0f}, Case{"Say", 1.0f}}) {
    SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.period));
    const size_t errors = app.GetLog().Count(LogLevel::Error);
    EXPECT_FALSE(InvokeRepeating(ticker, c.operation, 0.0f, c.period));
    EXPECT_EQ(app.GetLog().Count(LogLevel::Error), errors + 1);
  }
  Run(5);
  EXPECT_TRUE(ticker.ticks.empty());
  EXPECT_FALSE(IsInvoking(ticker));
}

TEST_F(InvokeTest, ACallThatCancelsItsOwnInvocationIsTheLast) {
  int calls = 0;
  ASSERT_TRUE(InvokeRepeating(
      ticker,
      [&] {
        // Cancels from inside the running call, so the invocation is removed while it is being
        // carried out.
        if (++calls == 2) CancelInvoke(ticker);
      },
      0.0f, 0.1f));
  Run(6);
  EXPECT_EQ(calls, 2);
}

}  // namespace
