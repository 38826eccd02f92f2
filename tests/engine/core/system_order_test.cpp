// Engine systems run in their fixed order in every phase, whatever order they were made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"

namespace {

// Writes the phase and its own name for each call it gets. The log is held by reference, so it
// must be declared before the recorders that write to it.
struct Recorder : engine::EngineSystem {
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void BeginFrame() override { log.push_back("begin " + name); }
  void PhysicsStep(double) override { log.push_back("step " + name); }
  void AfterLateUpdate(double) override { log.push_back("late " + name); }
  void Render() override { log.push_back("render " + name); }
  std::string name;
  std::vector<std::string>& log;
};

TEST(SystemOrder, EveryPhaseFollowsTheOrderNotTheOrderOfMaking) {
  engine::ApplicationOptions options;
  // One step is as long as the frame run below, so each system gets exactly one physics step.
  options.fixedStep = 1.0 / 60.0;
  engine::Application app(options);
  std::vector<std::string> log;
  Recorder tweens("tweens", log), input("input", log), physics("physics", log), kit("kit", log);
  // Added in an order that matches the expected one nowhere: the kit comes first here but last in
  // every phase.
  app.AddSystem(kit, engine::SystemOrder::Kit);
  app.AddSystem(tweens, engine::SystemOrder::Tweens);
  app.AddSystem(physics, engine::SystemOrder::Physics);
  app.AddSystem(input, engine::SystemOrder::Input);
  app.Frame(1.0 / 60.0);
  const std::vector<std::string> expected = {"begin input",  "begin physics",  "begin tweens",  "begin kit",
                                             "step input",   "step physics",   "step tweens",   "step kit",
                                             "late input",   "late physics",   "late tweens",   "late kit",
                                             "render input", "render physics", "render tweens", "render kit"};
  EXPECT_EQ(log, expected);
  // The recorders are declared after the application and so are destroyed before it. Taking them
  // out first keeps it from holding systems that no longer exist.
  app.RemoveSystem(kit);
  app.RemoveSystem(tweens);
  app.RemoveSystem(physics);
  app.RemoveSystem(input);
}

TEST(SystemOrder, ASystemMadeDuringAPhaseJoinsFromTheNextPhase) {
  engine::ApplicationOptions options;
  options.fixedStep = 0.0;  // no physics steps
  engine::Application app(options);
  std::vector<std::string> log;
  Recorder early("input", log);
  struct Maker : Recorder {
    using Recorder::Recorder;
    void BeginFrame() override {
      Recorder::BeginFrame();
      // Adds a system while the application is going through its systems for this very phase. The
      // flag keeps a later frame from adding it again.
      if (!made) app->AddSystem(*other, engine::SystemOrder::Input);
      made = true;
    }
    engine::Application* app = nullptr;
    Recorder* other = nullptr;
    bool made = false;
  } maker("tweens", log);
  // Both pointers have to be set before the first frame, as BeginFrame uses them unchecked.
  maker.app = &app;
  maker.other = &early;
  app.AddSystem(maker, engine::SystemOrder::Tweens);
  app.Frame(1.0 / 60.0);
  // Input ranks before tweens, yet "begin input" is absent because that phase was already running.
  // From the late phase on it takes its proper place, ahead of the maker.
  const std::vector<std::string> expected = {"begin tweens", "late input", "late tweens", "render input",
                                             "render tweens"};
  EXPECT_EQ(log, expected);
  app.RemoveSystem(maker);
  app.RemoveSystem(early);
}

}  // namespace
