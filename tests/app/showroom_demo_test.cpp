// The showroom example scene, loaded from its file with every game type registered: scripted drags turn the
// shown model within its limits, the Next button glides the camera to the other model and points the lamp's
// line at it, and only the shown model turns.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtx/string_cast.hpp>
#include <memory>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/game_types.h"
#include "app/options.h"
#include "app/window_loop.h"
#include "character/camera/ohc_line_points_setter.h"
#include "character/camera/ohc_smooth_camera_follow.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

namespace {

using testing_support::IgnoreDriverAllocations;

class ShowroomTest : public ::testing::Test {
 protected:
  Application app{testing_support::QuietOptions()};

  void SetUp() override {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, app::kExamplesBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("ShowroomDemo");
    app.RunFrames(2);  // loaded at the end of the first frame, started in the second
    ASSERT_NE(app.FindObject("Robot"), nullptr) << "the showroom did not load";
  }
  SceneObject& Find(const char* name) {
    SceneObject* o = app.FindObject(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    return *o;
  }
  // A finger drag from `from` to `to`, a move a frame over `steps` frames, starting now; then runs past it.
  void Drag(Vec2 from, Vec2 to, int steps = 20) {
    const double t0 = app.GetTime().time + 0.001;
    ScriptInput script;
    script.Down(t0, 1, from.x, from.y);
    for (int i = 1; i <= steps; ++i)
      script.Move(t0 + i / 60.0, 1, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    script.Up(t0 + (steps + 1) / 60.0, 1, to.x, to.y);
    Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
    app.RunFrames(steps + 3);
  }
  void TapOn(const char* name) {
    const Vec2 at = Find(name).GetComponent<RectTransform>()->ScreenRect().Center();
    ScriptInput script;
    script.Tap(app.GetTime().time + 0.01, at.x, at.y);
    Input::Of(app).AddSource(std::make_unique<ScriptInput>(std::move(script)));
    app.RunFrames(3);
  }
  Vec3 Angles(const char* name) { return ToEuler(Find(name).GetTransform().Rotation()); }
  size_t Complaints() { return app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning); }
};

TEST_F(ShowroomTest, DragsTurnTheShownModelWithinItsLimits) {
  EXPECT_NEAR(Angles("Robot").y, 25.0f, 0.05f);  // as the scene places it
  Drag({150, 500}, {250, 500});                  // 100 px right at sensitivity 8: 100 x 8 / 60 degrees of yaw
  EXPECT_NEAR(Angles("Robot").y, 25.0f + 100.0f * 8.0f / 60.0f, 0.05f);
  EXPECT_NEAR(Angles("Robot").x, 0.0f, 0.05f);
  Drag({250, 500}, {-2000, 3000});  // far left and up: yaw and pitch stop at their limits
  EXPECT_NEAR(Angles("Robot").y, 360.0f - 75.0f, 0.05f);
  EXPECT_NEAR(Angles("Robot").x, 360.0f - 25.0f, 0.05f);
  EXPECT_NEAR(std::remainder(Angles("Robot").z, 360.0f), 0.0f, 0.05f);                          // no roll
  EXPECT_TRUE(ApproximatelyEqual(Find("Rocket").GetTransform().Rotation(), kIdentityRotation))  // not shown
      << glm::to_string(ToEuler(Find("Rocket").GetTransform().Rotation()));
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(ShowroomTest, NextGlidesTheCameraToTheOtherModelAndPointsTheLineAtIt) {
  SceneObject& camera = Find("Main Camera");
  auto& line = *Find("SpotLine").GetComponent<LineRenderer>();
  EXPECT_EQ(camera.GetTransform().Position(), Vec3(0, -0.15f, -12));
  ASSERT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.GetPosition(1), Vec3(0, 0, 0));

  TapOn("NextButton");
  EXPECT_EQ(Find("ModelName").GetComponent<TextLabel>()->Text(), "Rocket");
  EXPECT_EQ(line.GetPosition(1), Vec3(10, 0, 0));
  const Vec3 goal(10, -0.15f, -12);
  float lastX = camera.GetTransform().Position().x;
  EXPECT_GT(lastX, 0.0f);
  EXPECT_LT(lastX, 5.0f);  // it glides, it does not jump
  for (int i = 0; i < 180; ++i) {
    app.RunFrames(1);
    const float x = camera.GetTransform().Position().x;
    EXPECT_GE(x, lastX - 1e-5f);
    EXPECT_LE(x, goal.x + 1e-5f);  // without passing the model
    lastX = x;
  }
  EXPECT_LT(glm::length(camera.GetTransform().Position() - goal), 0.01f);
  // the lamp came along (the line reads it every frame, before the camera's move after the frame)
  EXPECT_LT(glm::length(line.GetPosition(0) - Find("Lamp").GetTransform().Position()), 0.01f);

  Drag({200, 500}, {300, 500});
  EXPECT_GT(Angles("Rocket").y, 5.0f);
  EXPECT_TRUE(ApproximatelyEqual(Find("Robot").GetTransform().Rotation(), Euler(0, 25, 0)));  // not shown

  TapOn("NextButton");  // and round to the first again
  EXPECT_EQ(Find("ModelName").GetComponent<TextLabel>()->Text(), "Robot");
  app.RunFor(3.0);
  EXPECT_LT(glm::length(camera.GetTransform().Position() - Vec3(0, -0.15f, -12)), 0.01f);
  EXPECT_EQ(Complaints(), 0u);
}

TEST_F(ShowroomTest, DrawsAScreenshot) {
  Drag({150, 500}, {230, 540});
  app.RunFor(1.0);
  testing_support::TempDir dir;
  const char* keep = std::getenv("PINBALL_DEMO_SCREENSHOT");  // a path to keep the picture at
  const std::string path = keep ? std::string(keep) : dir.File("showroom.png");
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
