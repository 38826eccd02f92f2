// The effects example scene, loaded from its file with every game type registered: it loads without an
// error, its coin bounces, its follower chases the ball a scripted finger drags, the toggle button hides the
// panel and with it the object that watches the panel's alpha.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/game_types.h"
#include "app/options.h"
#include "app/window_loop.h"
#include "engine/core/application.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/ui/ui_group.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::IgnoreDriverAllocations;

using engine::Vec2;
using engine::Vec3;

// Each test builds its own Application and loads the scene afresh, so a drag or tap in one test
// leaves nothing behind for the next.
class EffectsDemoTest : public ::testing::Test {
 protected:
  engine::Application app{testing_support::QuietOptions()};

  // The types are registered before the load because the scene file refers to them. Loading sits
  // here and not in a constructor so that a failed ASSERT_NE stops the test: googletest skips the
  // body after a fatal failure in SetUp.
  void SetUp() override {
    app::RegisterGameTypes(engine::TypeRegistry::Of(app));
    engine::UseAssetFolder(app, PINBALL_ASSET_DIR);
    engine::Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().SetBuild({{"examples/EffectsDemo.json", "EffectsDemo"}});
    app.Scenes().LoadScene("EffectsDemo");
    app.RunFrames(1);
    ASSERT_NE(app.FindObject("Coin"), nullptr) << "the demo did not load";
  }
  // Throws when the object is missing, which googletest reports as a failed test, so callers can
  // use the result without a null check.
  engine::SceneObject& Find(const char* name) {
    engine::SceneObject* o = app.FindObject(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  Vec2 OnScreen(const Vec3& world) {
    const Vec3 p = engine::Camera::Main(app)->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

TEST_F(EffectsDemoTest, RunsWithoutErrorsTheCoinBouncesAndTheFollowerChasesADraggedBall) {
  engine::SceneObject& ball = Find("DragMe");
  engine::SceneObject& follower = Find("Follower");
  const Vec3 start = ball.GetTransform().Position();
  const Vec3 goal(1.0f, -3.0f, 0.0f);
  const Vec2 from = OnScreen(start), to = OnScreen(goal);
  engine::ScriptInput script;
  // The finger goes down at 0.5 s, makes ten moves 0.05 s apart and lifts at 1.2 s. Move 5, for
  // instance, comes at 0.75 s half-way along; move 10 reaches `to` at 1.0 s, so the finger rests
  // there before it lifts.
  script.Down(0.5, 1, from.x, from.y);
  for (int i = 1; i <= 10; ++i) {
    const Vec2 p = from + (to - from) * (i / 10.0f);
    script.Move(0.5 + 0.05 * i, 1, p.x, p.y);
  }
  script.Up(1.2, 1, to.x, to.y);
  engine::Input::Of(app).AddSource(std::make_unique<engine::ScriptInput>(std::move(script)));

  const float coinStart = Find("Coin").GetTransform().Position().y;
  float coinHighest = coinStart, coinLowest = coinStart;
  // Frames are stepped by hand instead of with RunFor so that the coin's height is read after each
  // one and the top of a bounce is not missed.
  while (app.GetTime().time < 3.0) {
    app.Frame(1.0 / 60.0);
    const float y = Find("Coin").GetTransform().Position().y;
    coinHighest = std::max(coinHighest, y);
    coinLowest = std::min(coinLowest, y);
  }
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Warning), 0u);
  EXPECT_NEAR(coinHighest - coinStart, 1.2f, 1e-3f);
  EXPECT_NEAR(coinLowest, coinStart, 1e-3f);

  EXPECT_LT(glm::length(ball.GetTransform().Position() - goal), 0.01f);  // dropped where the finger left it
  // The follower settles 1.2 units to the right of the ball, not on it, and has the 1.8 s after
  // the release to get there.
  EXPECT_LT(glm::length(follower.GetTransform().Position() - (goal + Vec3(1.2f, 0, 0))), 0.05f);
}

TEST_F(EffectsDemoTest, TheToggleButtonFadesThePanelAndTheWatchingObjectHidesAndComesBack) {
  engine::SceneObject& hidden = Find("HiddenByAlpha");
  engine::UiGroup* panel = Find("Panel").GetComponent<engine::UiGroup>();
  ASSERT_NE(panel, nullptr);
  // The button sits at the lower right of the panel row (reference pixels = screen pixels at 540 x 960).
  engine::ScriptInput script;
  // The first run below ends about 1.2 s in, between the two taps, and the second about 2.2 s in.
  // Each fade therefore has roughly 0.7 s to reach its end value of 0 or 1.
  script.Tap(0.5, 445, 384).Tap(1.5, 445, 384);
  engine::Input::Of(app).AddSource(std::make_unique<engine::ScriptInput>(std::move(script)));
  app.RunFor(1.2);
  EXPECT_FLOAT_EQ(panel->alpha, 0.0f);
  EXPECT_FALSE(hidden.ActiveSelf());
  EXPECT_EQ(Find("DragMe").GetTransform().Position(), Vec3(-1.5f, -5.2f, 0));  // a button's touch drags nothing
  app.RunFor(1.0);
  EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
  EXPECT_TRUE(hidden.ActiveSelf());
  EXPECT_EQ(app.GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST_F(EffectsDemoTest, DrawsAScreenshot) {
  app.RunFor(1.3);
  testing_support::TempDir dir;
  const char* keep = std::getenv("PINBALL_DEMO_SCREENSHOT");  // a path to keep the picture at
  const std::string path = keep ? std::string(keep) : dir.File("effects.png");
  app::Options options;
  std::ostringstream err;
  bool drawn = false;
  {
    IgnoreDriverAllocations ignore;
    drawn = app::WriteHeadlessScreenshot(app, options, path, err);
  }
  // Where nothing can be drawn the test is skipped with the reason instead of failing.
  if (!drawn) GTEST_SKIP() << err.str();
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
