// The shipped multi-stage tables, loaded from their files and run with the real engine: left
// alone, the balls gather in each stage's cup, the camera follows them down a stage, the cup's
// floor goes two seconds later, and the balls that nobody cut reach the character at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "core/bus/orv_message_bus.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/stages/bladeroll_level_manager.h"
#include "level/events/ohc_level_events.h"
#include "tests/support/test_app.h"

namespace {

using namespace engine;

constexpr float kStageHeight = 17.0f;

struct StageLevel {
  const char* name;
  int stages;
  int balls;  // when the balls reach the last stage (copies included)
};

class MultiStageLevelTest : public ::testing::TestWithParam<StageLevel> {
 protected:
  MultiStageLevelTest() {
    app::RegisterGameTypes(TypeRegistry::Of(game));
    UseAssetFolder(game, PINBALL_ASSET_DIR);
  }

  Application game{testing_support::QuietOptions()};
};

TEST_P(MultiStageLevelTest, LeftAloneTheBallsGoDownStageByStageToTheCharacter) {
  const StageLevel& level = GetParam();
  game.Scenes().LoadScene(level.name);
  game.RunFrames(2);
  const std::vector<BladerollLevelManager*> managers = game.FindObjectsOfType<BladerollLevelManager>();
  ASSERT_EQ(managers.size(), 1u);
  BladerollLevelManager& manager = *managers[0];
  const Animator& animator = *manager.Owner().GetComponent<Animator>();
  ASSERT_EQ(manager.blocks.size(), static_cast<size_t>(level.stages - 1));
  testing_support::EventRecorder<OhcLevelEvents::OnFail> fail(game);
  testing_support::EventRecorder<OhcLevelEvents::OnSuccess> success(game);

  OrvMessageBus::Publish(OhcLevelEvents::OnStart());
  std::vector<std::string> states;
  std::vector<double> stageStarts, blockRemovals;
  size_t blocks = manager.blocks.size();
  for (int frame = 0; frame < 60 * 60 && fail.Count() == 0; ++frame) {
    game.Frame(1.0 / 60.0);
    const double now = game.GetTime().time;
    if (states.empty() || states.back() != animator.CurrentStateName()) {
      states.push_back(animator.CurrentStateName());
      stageStarts.push_back(now);
    }
    if (manager.blocks.size() != blocks) {
      blocks = manager.blocks.size();
      blockRemovals.push_back(now);
    }
  }

  ASSERT_EQ(fail.Count(), 1u) << "the character stops the balls nobody cut";
  EXPECT_EQ(success.Count(), 0u);
  std::vector<std::string> expected;
  for (int s = 1; s <= level.stages; ++s) expected.push_back("Stage" + std::to_string(s));
  EXPECT_EQ(states, expected);
  // Each stage change takes the next floor away two seconds later.
  ASSERT_EQ(blockRemovals.size(), static_cast<size_t>(level.stages - 1));
  for (size_t i = 0; i < blockRemovals.size(); ++i)
    EXPECT_NEAR(blockRemovals[i] - stageStarts[i + 1], manager.blockRemovalDelayAfterStageChange, 0.05);

  const float lastStageTop = -kStageHeight * static_cast<float>(level.stages - 1) + kStageHeight / 2;
  const Camera* camera = Camera::Main(game);
  ASSERT_NE(camera, nullptr);
  EXPECT_LT(camera->GetTransform().Position().y, lastStageTop);
  const std::vector<SceneObject*> balls = game.FindObjectsWithTag(Pinball::kTag);
  EXPECT_EQ(balls.size(), static_cast<size_t>(level.balls));
  for (const SceneObject* ball : balls) EXPECT_LT(ball->GetTransform().Position().y, lastStageTop) << ball->Name();
  EXPECT_EQ(manager.BallCount(), level.balls);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MultiStageLevelTest,
                         ::testing::Values(StageLevel{"Level14", 3, 4}, StageLevel{"Level15", 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
