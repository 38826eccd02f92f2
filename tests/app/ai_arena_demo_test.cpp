// The AI arena example scene, loaded from its file with every game type registered: three agents walk the
// floor for their target controllers, the shuffle-bag agent visits every point once per round, the detour
// agent weaves toward the coin it chases, and lines show where each agent heads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/game_types.h"
#include "app/options.h"
#include "app/window_loop.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/render/line_renderer.h"
#include "examples/ai/demo_ai_agent.h"
#include "examples/ai/demo_coin_chase.h"
#include "kit/ai/orv_ai_target_point.h"
#include "kit/ai/orv_sequential_random_ai_target_controller.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

using testing_support::IgnoreDriverAllocations;

class AiArenaTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};

  void SetUp() override {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, app::kExamplesBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("AiArena");
    app.RunFrames(2);  // loaded at the end of the first frame, started in the second
    ASSERT_NE(app.FindObject("RandomAgent"), nullptr) << "the arena did not load";
  }
  SceneObject& Find(const char* name) {
    SceneObject* o = app.FindObject(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  template <class T>
  T& Get(const char* name) {
    T* c = Find(name).GetComponent<T>();
    if (!c) throw std::runtime_error(std::string("nothing of the kind on ") + name);
    return *c;
  }
  size_t Complaints() { return app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning); }
};

TEST_F(AiArenaTest, TheAgentsWalkToTheirTargetsAndTheShuffledOneVisitsEveryPointOncePerRound) {
  std::set<std::string> points;
  for (OrvAITargetPoint* p : app.FindObjectsOfType<OrvAITargetPoint>()) points.insert(p->GetTransform().Owner().Name());
  ASSERT_EQ(points.size(), 6u);

  auto& blue = Get<OrvSequentialRandomAITargetController>("SequentialAgent");
  auto& blueAgent = Get<DemoAiAgent>("SequentialAgent");
  std::vector<std::string> visits;  // each target the shuffled agent heads for, in order
  ASSERT_NE(blue.Target(), nullptr);
  visits.push_back(blue.Target()->Owner().Name());
  int reached = 0;
  while (app.GetTime().time < 40.0) {
    app.Frame(1.0 / 60.0);
    if (blueAgent.Reached() != reached) {  // it asked for the next one (which may be where it stands)
      reached = blueAgent.Reached();
      visits.push_back(blue.Target()->Owner().Name());
    }
    for (const char* name : {"RandomAgent", "SequentialAgent", "DetourAgent"}) {
      const SceneObject& agent = Find(name);
      const Vec3 p = agent.GetTransform().Position();
      EXPECT_LE(std::abs(p.x), 5.0f + 1e-4f);  // on the floor
      EXPECT_LE(std::abs(p.z), 7.0f + 1e-4f);
      EXPECT_FLOAT_EQ(p.y, 0.45f);
    }
  }
  EXPECT_EQ(Complaints(), 0u);
  ASSERT_GE(visits.size(), 12u);
  for (size_t round = 0; round + 6 <= visits.size(); round += 6) {
    const std::set<std::string> seen(visits.begin() + round, visits.begin() + round + 6);
    EXPECT_EQ(seen, points) << "round from visit " << round;
  }
  EXPECT_GE(Get<DemoAiAgent>("RandomAgent").Reached(), 8);
  EXPECT_GE(Get<DemoHoppingCoin>("Coin").Hops(), 2);  // the detour agent caught up with the coin
}

TEST_F(AiArenaTest, EachLineRunsFromItsAgentToWhereItHeadsAndTheDetourAgentLeavesTheCoinAside) {
  auto& green = Get<DemoCoinChase>("DetourAgent");
  int awayFromCoin = 0, atCoin = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    app.Frame(1.0 / 60.0);
    for (const auto& [agentName, lineName] : std::map<std::string, std::string>{
             {"RandomAgent", "RandomLine"}, {"SequentialAgent", "SequentialLine"}, {"DetourAgent", "DetourLine"}}) {
      const auto& agent = Get<DemoAiAgent>(agentName.c_str());
      const auto& line = Get<LineRenderer>(lineName.c_str());
      ASSERT_EQ(line.PositionCount(), 2);
      EXPECT_EQ(line.GetPosition(0), agent.GetTransform().Position());
      const Vec3 heads = agent.controller->TargetPosition();
      EXPECT_FLOAT_EQ(line.GetPosition(1).x, heads.x);
      EXPECT_FLOAT_EQ(line.GetPosition(1).z, heads.z);
    }
    const Vec3 coin = Find("Coin").GetTransform().Position();
    const Vec3 heads = green.TargetPosition();
    (std::abs(heads.x - coin.x) + std::abs(heads.z - coin.z) < 1e-4f ? atCoin : awayFromCoin)++;
  }
  EXPECT_GT(atCoin, 60);        // some of the time it heads straight for the coin,
  EXPECT_GT(awayFromCoin, 60);  // some of the time for a detour point
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(AiArenaTest, TapsOnTheFloorChangeNothingAndTheBackButtonLeaves) {
  ScriptInput script;
  script.Tap(0.3, 270, 480).Down(0.6, 1, 100, 300).Move(0.7, 1, 400, 600).Up(0.8, 1, 400, 600).Tap(1.5, 80, 916);
  Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
  app.RunFor(1.0);
  EXPECT_NE(app.FindObject("RandomAgent"), nullptr);
  app.RunFor(1.0);
  EXPECT_EQ(app.FindObject("RandomAgent"), nullptr);  // the gallery replaced the arena
  const auto scenes = app.Scenes().LoadedScenes();
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]->Name(), "KitGallery");
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(AiArenaTest, DrawsAScreenshot) {
  app.RunFor(4.0);
  testing_support::TempDir dir;
  const char* keep = std::getenv("PINBALL_DEMO_SCREENSHOT");  // a path to keep the picture at
  const std::string path = keep ? std::string(keep) : dir.File("arena.png");
  app::Options options;
  std::ostringstream err;
  bool drawn = false;
  {
    [[maybe_unused]] IgnoreDriverAllocations ignore;
    drawn = app::WriteHeadlessScreenshot(app, options, path, err);
  }
  if (!drawn) GTEST_SKIP() << err.str();
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  EXPECT_EQ(Complaints(), 0u);
}

}  // namespace
