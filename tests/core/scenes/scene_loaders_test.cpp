// Scene loaders and invokers placed in scene files: which scene each load opens, in which mode
// and when; the delayed invoker's runs; the log viewer invoker.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/framework_types.h"
#include "core/scenes/orv_log_viewer_invoker.h"
#include "core/scenes/orv_non_observed_async_scene_loaders.h"
#include "core/scenes/orv_scene_invoker_after_seconds.h"
#include "core/scenes/orv_scene_loader_by_index.h"
#include "core/scenes/orv_scene_loader_by_name.h"
#include "engine/core/application.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using engine::LoadSceneMode;
using testing_support::kFrame;

namespace {

struct Load {
  std::string scene;
  LoadSceneMode mode;
  int64_t frame;
  friend bool operator==(const Load&, const Load&) = default;
};

std::ostream& operator<<(std::ostream& out, const Load& l) {
  return out << l.scene << (l.mode == LoadSceneMode::Single ? " single" : " additive") << " @" << l.frame;
}

// Runs a call from inside the next frame's Update, where game code makes its calls.
class Caller : public engine::Component {
 public:
  std::function<void()> next;
  void Update() override {
    if (auto fn = std::exchange(next, nullptr)) fn();
  }
};

// A build of five scenes: Boot (index 0, given by each test), then empty A, B, C and D.
class SceneLoadersTest : public ::testing::Test {
 protected:
  engine::Application app{testing_support::QuietOptions()};
  testing_support::TempDir assets;
  std::vector<Load> loads;
  engine::Subscription loadedSub;

  void SetUp() override { RegisterFrameworkTypes(engine::TypeRegistry::Of(app)); }
  void TearDown() override { loadedSub.Dispose(); }

  // Writes the build with `bootObjects` as the objects of Boot, loads Boot and runs its first frame
  // (frame 2).
  void Boot(const std::string& bootObjects) {
    std::filesystem::create_directories(assets.Path() / "scenes");
    std::ofstream(assets.File("build.json"))
        << R"({"scenes": ["scenes/Boot.json", "scenes/A.json", "scenes/B.json", "scenes/C.json", "scenes/D.json"]})";
    std::ofstream(assets.File("scenes/Boot.json")) << R"({"objects": [)" << bootObjects << "]}";
    for (const char* name : {"A", "B", "C", "D"})
      std::ofstream(assets.File(std::string("scenes/") + name + ".json")) << R"({"objects": []})";
    engine::UseAssetFolder(app, assets.Path());
    loadedSub = app.Scenes().SceneLoaded().Subscribe([this](const engine::SceneLoadedEvent& e) {
      if (e.scene->Name() != "Boot") loads.push_back({e.scene->Name(), e.mode, app.GetTime().frameCount});
    });
    auto op = app.Scenes().LoadScene(0);
    app.Frame(kFrame);  // Boot loads at its end
    app.Frame(kFrame);  // Boot's first frame
    ASSERT_FALSE(op->failed) << op->error;
    ASSERT_NE(app.Scenes().FindScene("Boot"), nullptr);
  }

  template <class T>
  T& Find(const std::string& object) {
    engine::SceneObject* o = app.FindObject(object);
    if (!o) throw std::runtime_error("no object " + object);
    return *o->GetComponent<T>();
  }

  // Calls a designer-wired operation by its registered name, as an event handler would.
  template <class Arg>
  void CallOperation(engine::Component& target, const std::string& op, const Arg& argument) {
    const engine::TypeInfo* info = engine::TypeRegistry::InfoOf(target);
    ASSERT_NE(info, nullptr);
    const engine::OperationInfo* operation = info->FindOperation(op);
    ASSERT_NE(operation, nullptr) << op;
    operation->call(target, &argument);
  }

  void CallOperation(engine::Component& target, const std::string& op) {
    const engine::TypeInfo* info = engine::TypeRegistry::InfoOf(target);
    ASSERT_NE(info, nullptr);
    const engine::OperationInfo* operation = info->FindOperation(op);
    ASSERT_NE(operation, nullptr) << op;
    operation->call(target, nullptr);
  }

  size_t Count(const std::string& message) { return app.GetLog().Count(engine::LogLevel::Error, message); }
};

// Every loader class with "mode": "Additive" and B as its own scene: Load() opens B additively,
// Load(D) opens D in single mode, Load(D, Additive) opens D additively; the synchronous loaders
// at the end of the frame of the call, the background ones at the end of the next frame; the
// stored scene and mode never change. The calls are made from a frame's Update, as game code
// makes them.
TEST_F(SceneLoadersTest, EachLoaderOpensItsSceneOrTheGivenOneWithTheRightModeAndTime) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"(
    {"name": "ByIndex", "components": [{"type": "OrvSceneLoaderByIndex", "sceneBuildIndex": 2, "mode": "Additive"}]},
    {"name": "ByName", "components": [{"type": "OrvSceneLoaderByName", "sceneName": "B", "mode": "Additive"}]},
    {"name": "AsyncByIndex", "components": [
       {"type": "OrvNonObservedAsyncSceneLoaderByIndex", "sceneBuildIndex": 2, "mode": 1}]},
    {"name": "AsyncByName", "components": [
       {"type": "OrvNonObservedAsyncSceneLoaderByName", "sceneName": "B", "mode": "Additive"}]}
  )"));

  Caller& caller = app.Scenes().PersistentScene().CreateObject("Caller").AddComponent<Caller>();
  enum class Call { Own, Given, GivenAdditive };
  struct Case {
    const char* object;
    Call call;
    Load expected;  // frame: frames after the call's frame
  };
  const std::vector<Case> cases = {
      {"ByIndex", Call::Own, {"B", LoadSceneMode::Additive, 0}},
      {"ByIndex", Call::Given, {"D", LoadSceneMode::Single, 0}},
      {"ByIndex", Call::GivenAdditive, {"D", LoadSceneMode::Additive, 0}},
      {"ByName", Call::Own, {"B", LoadSceneMode::Additive, 0}},
      {"ByName", Call::Given, {"D", LoadSceneMode::Single, 0}},
      {"ByName", Call::GivenAdditive, {"D", LoadSceneMode::Additive, 0}},
      {"AsyncByIndex", Call::Own, {"B", LoadSceneMode::Additive, 1}},
      {"AsyncByIndex", Call::Given, {"D", LoadSceneMode::Single, 1}},
      {"AsyncByIndex", Call::GivenAdditive, {"D", LoadSceneMode::Additive, 1}},
      {"AsyncByName", Call::Own, {"B", LoadSceneMode::Additive, 1}},
      {"AsyncByName", Call::Given, {"D", LoadSceneMode::Single, 1}},
      {"AsyncByName", Call::GivenAdditive, {"D", LoadSceneMode::Additive, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " call " + std::to_string(static_cast<int>(c.call)));
    // A single-mode load closed Boot: open it again beside nothing, so that every case starts alike.
    if (!app.FindObject(c.object)) {
      app.Scenes().LoadScene(0);
      app.Frame(kFrame);
    }
    loads.clear();
    auto& loader = Find<OrvSceneLoaderBase>(c.object);
    auto* byIndex = dynamic_cast<IOrvSceneLoaderByIndex*>(&loader);
    auto* byName = dynamic_cast<IOrvSceneLoaderByName*>(&loader);
    ASSERT_TRUE(byIndex || byName);
    caller.next = [&, call = c.call] {
      switch (call) {
        case Call::Own:
          loader.Load();
          break;
        case Call::Given:
          byIndex ? byIndex->Load(4) : byName->Load(std::string("D"));
          break;
        case Call::GivenAdditive:
          byIndex ? byIndex->Load(4, LoadSceneMode::Additive) : byName->Load(std::string("D"), LoadSceneMode::Additive);
          break;
      }
      // The call keeps the loader's own scene and mode (the loader goes with Boot in a single-mode load).
      if (byIndex) {
        EXPECT_EQ(byIndex->SceneBuildIndex(), 2);
      }
      if (byName) {
        EXPECT_EQ(byName->SceneName(), "B");
      }
      EXPECT_EQ(loader.Mode(), LoadSceneMode::Additive);
    };
    const int64_t callFrame = app.GetTime().frameCount + 1;
    app.Frame(kFrame);
    app.Frame(kFrame);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], (Load{c.expected.scene, c.expected.mode, callFrame + c.expected.frame}));
    // Close what was opened, keeping Boot.
    for (engine::Scene* s : app.Scenes().LoadedScenes())
      if (s->Name() != "Boot") app.Scenes().UnloadScene(*s);
    app.Frame(kFrame);
  }
}

TEST_F(SceneLoadersTest, DesignerWiredOperationsLoadByTheirNames) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"(
    {"name": "ByIndex", "components": [{"type": "OrvSceneLoaderByIndex", "sceneBuildIndex": 1, "mode": "Additive"}]},
    {"name": "ByName", "components": [{"type": "OrvNonObservedAsyncSceneLoaderByName", "sceneName": "A"}]}
  )"));
  auto& byIndex = Find<OrvSceneLoaderByIndex>("ByIndex");
  auto& byName = Find<OrvSceneLoaderByName>("ByName");
  CallOperation(byIndex, "LoadIndexAdditive", 3);
  CallOperation(byName, "LoadNameAdditive", std::string("B"));
  app.RunFrames(2);
  EXPECT_EQ(byIndex.SceneBuildIndex(), 1);
  EXPECT_EQ(byName.SceneName(), "A");
  CallOperation(byIndex, "LoadIndex", 4);  // single mode: Boot and its loaders go
  app.RunFrames(2);
  std::vector<std::string> got;
  for (const Load& l : loads) got.push_back(l.scene + (l.mode == LoadSceneMode::Single ? "/single" : "/additive"));
  EXPECT_EQ(got, (std::vector<std::string>{"C/additive", "B/additive", "D/single"}));
}

TEST_F(SceneLoadersTest, AMissingSceneIsALoggedErrorAndTheOpenScenesStay) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"(
    {"name": "ByName", "components": [{"type": "OrvSceneLoaderByName", "sceneName": "Nowhere"}]},
    {"name": "ByIndex", "components": [{"type": "OrvNonObservedAsyncSceneLoaderByIndex", "sceneBuildIndex": 9}]}
  )"));
  Find<OrvSceneLoaderBase>("ByName").Load();
  Find<OrvSceneLoaderBase>("ByIndex").Load();
  app.RunFrames(3);
  EXPECT_EQ(Count("Scene 'Nowhere' is not in the build"), 1u);
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(loads.empty());
  EXPECT_NE(app.Scenes().FindScene("Boot"), nullptr);
}

// The invoker's road, by its settings: when the loader is called (frames after Boot's first frame)
// and how often.
TEST_F(SceneLoadersTest, SceneInvokerWaitsItsSecondsFromEachFlagThatIsSet) {
  struct Case {
    const char* settings;
    std::vector<int64_t> loadFrames;  // frames at whose end the loader's scene opened
  };
  // Boot loads at the end of frame 1, where its objects are created (Awake, t = 1/60); Start runs
  // in frame 2 (t = 2/60).
  const std::vector<Case> cases = {
      // seconds 0: the loader is called in Start, and its load happens at the end of that same frame
      {R"("seconds": 0)", {2}},
      // 0.5 s of game time after Start: t = 2/60 + 0.5 is reached in frame 32
      {R"("seconds": 0.5)", {32}},
      // both flags: two waits side by side (from Awake and from Start), two loads
      {R"("seconds": 0.5, "initializeOnAwake": true)", {31, 32}},
      {R"("seconds": 0, "initializeOnAwake": true, "initializeOnStart": false)", {1}},
      {R"("seconds": 0.5, "initializeOnStart": false)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    engine::Application fresh(testing_support::QuietOptions());
    RegisterFrameworkTypes(engine::TypeRegistry::Of(fresh));
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "scenes");
    std::ofstream(dir.File("build.json")) << R"({"scenes": ["scenes/Boot.json", "scenes/A.json"]})";
    std::ofstream(dir.File("scenes/Boot.json")) << R"({"objects": [
      {"id": "loader", "components": [{"type": "OrvSceneLoaderByName", "sceneName": "A", "mode": "Additive"}]},
      {"name": "Invoker", "components": [{"type": "OrvSceneInvokerAfterSeconds", "sceneLoader": {"ref": "loader"}, )"
                                                << c.settings << "}]}]}";
    std::ofstream(dir.File("scenes/A.json")) << R"({"objects": []})";
    engine::UseAssetFolder(fresh, dir.Path());
    std::vector<int64_t> frames;
    auto sub = fresh.Scenes().SceneLoaded().Subscribe([&](const engine::SceneLoadedEvent& e) {
      if (e.scene->Name() == "A") frames.push_back(fresh.GetTime().frameCount);
    });
    fresh.Scenes().LoadScene(0);
    fresh.RunFrames(60);
    sub.Dispose();
    EXPECT_EQ(frames, c.loadFrames);
    EXPECT_EQ(fresh.GetLog().Count(engine::LogLevel::Error), 0u);
  }
}

TEST_F(SceneLoadersTest, AnInvokerDeactivatedOrDestroyedBeforeItsWaitEndsLoadsNothing) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"(
    {"id": "loader", "components": [{"type": "OrvSceneLoaderByName", "sceneName": "A", "mode": "Additive"}]},
    {"name": "Deactivated", "components": [
       {"type": "OrvSceneInvokerAfterSeconds", "sceneLoader": {"ref": "loader"}, "seconds": 0.5}]},
    {"name": "Destroyed", "components": [
       {"type": "OrvSceneInvokerAfterSeconds", "sceneLoader": {"ref": "loader"}, "seconds": 0.5}]},
    {"name": "Kept", "components": [
       {"type": "OrvSceneInvokerAfterSeconds", "sceneLoader": {"ref": "loader"}, "seconds": 1}]}
  )"));
  app.RunFrames(10);
  engine::SceneObject* deactivated = app.FindObject("Deactivated");
  deactivated->SetActive(false);
  app.Destroy(*app.FindObject("Destroyed"));
  app.RunFrames(30);
  deactivated->SetActive(true);  // the wait does not come back
  app.RunFrames(15);
  EXPECT_TRUE(loads.empty());
  app.RunFrames(20);  // "Kept" waits its whole second
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].frame, 62);  // Start at t = 2/60, then one second
}

TEST_F(SceneLoadersTest, AnInvokerWithoutALoaderLogsAnError) {
  ASSERT_NO_FATAL_FAILURE(
      Boot(R"({"name": "Invoker", "components": [{"type": "OrvSceneInvokerAfterSeconds", "seconds": 0}]})"));
  EXPECT_EQ(Count("OrvSceneInvokerAfterSeconds has no scene loader; no scene is loaded"), 1u);
  EXPECT_TRUE(loads.empty());
}

TEST_F(SceneLoadersTest, LogViewerInvokerRemovesTheViewerAndItselfWhenItRuns) {
  ASSERT_NO_FATAL_FAILURE(Boot(R"(
    {"id": "viewer", "name": "Viewer"},
    {"id": "otherViewer", "name": "OtherViewer"},
    {"id": "manual", "name": "Manual", "components": [
       {"type": "OrvLogViewerInvoker", "invokeOnAwake": false, "invokeOnStart": false, "logViewerObject": {"ref": "otherViewer"}}]},
    {"name": "Release", "components": [{"type": "OrvLogViewerInvoker", "logViewerObject": {"ref": "viewer"}}]}
  )"));
  // The default (before the first frame) ran in frame 2 and took effect at its end.
  EXPECT_EQ(app.FindObject("Viewer"), nullptr);
  EXPECT_EQ(app.FindObject("Release"), nullptr);
  // Both flags off: nothing happens until Execute.
  app.RunFrames(30);
  EXPECT_NE(app.FindObject("OtherViewer"), nullptr);
  auto& manual = Find<OrvLogViewerInvoker>("Manual");
  CallOperation(manual, "Execute");
  EXPECT_NE(app.FindObject("OtherViewer"), nullptr);  // destruction waits for the end of the frame
  app.Frame(kFrame);
  EXPECT_EQ(app.FindObject("OtherViewer"), nullptr);
  EXPECT_EQ(app.FindObject("Manual"), nullptr);
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST_F(SceneLoadersTest, LogViewerInvokerWithoutAViewerLogsAnErrorAndStillGoes) {
  ASSERT_NO_FATAL_FAILURE(Boot(
      R"({"name": "Release", "components": [{"type": "OrvLogViewerInvoker", "invokeOnAwake": true, "invokeOnStart": false}]})"));
  EXPECT_EQ(Count("OrvLogViewerInvoker has no log viewer object to remove"), 1u);
  EXPECT_EQ(app.FindObject("Release"), nullptr);
}

}  // namespace
