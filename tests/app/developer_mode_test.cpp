// The developer mode over a shipped level: off it draws nothing (and makes no gizmo layer), in
// "all" it draws every drawer, in "selected" the drawers of the tapped object; the G key cycles
// the modes; a moving ball leaves a trail; a headless screenshot with --gizmos shows them.

#include "app/developer_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "app/game.h"
#include "app/game_types.h"
#include "app/options.h"
#include "engine/core/camera.h"
#include "engine/core/scene_object.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/debug/gizmos.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "engine/platform/prefs_store.h"
#include "kit/debug/orv_last_positions_line_gizmos_drawer.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;

using app::DeveloperMode;
using app::GizmoMode;

namespace {

using testing_support::IgnoreDriverAllocations;

// Level7: five bumpers, three duplicator gates and four waiting balls.
const std::vector<Vec3> kBumpers{{-1.8f, 3.6f, 0}, {1.8f, 3.6f, 0}, {0, 2.4f, 0}, {-2.0f, 0.4f, 0}, {2.0f, 0.4f, 0}};
const std::vector<float> kGateXs{0.0f, -1.0f, 1.0f};

class DeveloperModeTest : public ::testing::Test {
 protected:
  DeveloperModeTest() {
    app::RegisterGameTypes(TypeRegistry::Of(app));
    UseAssetFolder(app, PINBALL_ASSET_DIR, engine::kBuildFile);
    Input::Of(app).SetScreenSize(540, 960);
    app.Scenes().LoadScene("Level7");
    app.RunFor(0.5);
  }
  void TapAt(const Vec3& world) {
    const Vec3 p = Camera::Main(app)->WorldToScreenPoint(world);
    Input::Of(app).AddSource(std::make_unique<ScriptInput>(ScriptInput().Tap(app.GetTime().time + 0.01, p.x, p.y)));
    app.RunFrames(3);
  }
  const Gizmos& Layer() { return Gizmos::Of(app); }

  Application app{testing_support::QuietOptions()};
};

TEST_F(DeveloperModeTest, OffDrawsNothingAndMakesNoLayer) {
  DeveloperMode& mode = DeveloperMode::Of(app);
  EXPECT_EQ(mode.Mode(), GizmoMode::Off);
  TapAt(kBumpers[2]);
  app.RunFor(0.5);
  EXPECT_EQ(Gizmos::Find(app), nullptr);
  // On and off again: the layer stays, empty and off.
  mode.SetMode(GizmoMode::All);
  app.RunFrames(1);
  EXPECT_FALSE(Layer().Empty());
  mode.SetMode(GizmoMode::Off);
  app.RunFrames(2);
  EXPECT_TRUE(Layer().Empty());
  EXPECT_FALSE(Layer().Enabled());
}

TEST_F(DeveloperModeTest, AllDrawsEveryDrawerInItsOwnMode) {
  DeveloperMode::Of(app).SetMode(GizmoMode::All);
  app.RunFrames(1);
  ASSERT_EQ(Layer().Spheres().size(), kBumpers.size());
  for (size_t i = 0; i < kBumpers.size(); ++i) {
    EXPECT_NEAR(glm::length(Layer().Spheres()[i].center - kBumpers[i]), 0.0f, 1e-4f) << i;
    EXPECT_FLOAT_EQ(Layer().Spheres()[i].radius, 0.45f);
    EXPECT_TRUE(Layer().Spheres()[i].wire);
  }
  // The gates' verticals; the waiting balls have one trail point each, which draws no line.
  ASSERT_EQ(Layer().Lines().size(), kGateXs.size());
  for (size_t i = 0; i < kGateXs.size(); ++i) {
    EXPECT_FLOAT_EQ(Layer().Lines()[i].from.x, kGateXs[i]);
    EXPECT_FLOAT_EQ(Layer().Lines()[i].to.y - Layer().Lines()[i].from.y, 2000.0f);
  }
}

TEST_F(DeveloperModeTest, SelectedDrawsTheGizmosOfTheObjectUnderTheLastTap) {
  DeveloperMode& mode = DeveloperMode::Of(app);
  mode.SetMode(GizmoMode::Selected);
  app.RunFrames(1);
  EXPECT_TRUE(Layer().Empty()) << "nothing selected, and every drawer here draws only while selected but the trails";

  TapAt(kBumpers[2]);
  ASSERT_NE(mode.Selected(), nullptr);
  ASSERT_EQ(Layer().Spheres().size(), 1u);
  EXPECT_NEAR(glm::length(Layer().Spheres()[0].center - kBumpers[2]), 0.0f, 1e-4f);
  EXPECT_TRUE(Layer().Lines().empty());

  TapAt({kGateXs[1], 1.4f, 0});
  EXPECT_TRUE(Layer().Spheres().empty());
  ASSERT_EQ(Layer().Lines().size(), 1u);
  EXPECT_FLOAT_EQ(Layer().Lines()[0].from.x, kGateXs[1]);

  TapAt({4.0f, -3.0f, 0});  // far from every drawer
  EXPECT_EQ(mode.Selected(), nullptr);
  EXPECT_TRUE(Layer().Empty());
}

TEST_F(DeveloperModeTest, TheKeyCyclesOffAllSelectedOff) {
  DeveloperMode& mode = DeveloperMode::Of(app);
  std::vector<GizmoMode> seen;
  for (int i = 0; i < 3; ++i) {
    Input::Of(app).AddSource(
        std::make_unique<ScriptInput>(ScriptInput().PressKey(app.GetTime().time + 0.01, DeveloperMode::kCycleKey)));
    app.RunFrames(3);
    seen.push_back(mode.Mode());
  }
  EXPECT_EQ(seen, (std::vector<GizmoMode>{GizmoMode::All, GizmoMode::Selected, GizmoMode::Off}));
  EXPECT_EQ(app.GetLog().Count(LogLevel::Error) + app.GetLog().Count(LogLevel::Warning), 0u);
}

TEST_F(DeveloperModeTest, AMovingBallLeavesATrailOnlyWhileTheGizmosShow) {
  SceneObject* ball = app.FindObject("Ball1");
  ASSERT_NE(ball, nullptr);
  auto* trail = ball->GetComponent<OrvLastPositionsLineGizmosDrawer>();
  ASSERT_NE(trail, nullptr);
  const Vec3 start = ball->GetTransform().Position();
  auto slide = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      ball->GetTransform().SetPosition(start + Vec3(0.1f * static_cast<float>(i), 0, 0));
      app.RunFrames(1);
    }
  };
  slide(5);
  EXPECT_TRUE(trail->LastPositions().empty()) << "off: nothing recorded";

  DeveloperMode::Of(app).SetMode(GizmoMode::Selected);  // trails draw without being selected
  slide(8);
  ASSERT_EQ(trail->LastPositions().size(), 8u);
  size_t blue = 0;
  for (const GizmoLine& line : Layer().Lines())
    if (line.color == Color(0x1E / 255.0f, 0x88 / 255.0f, 0xE5 / 255.0f, 1)) ++blue;
  EXPECT_EQ(blue, 7u);
  slide(100);
  EXPECT_EQ(trail->LastPositions().size(), 60u) << "the trail keeps its last positions";
}

// A headless run of Level7 for 2 s with a screenshot; the PNG's pixels, or empty when no
// picture could be made here.
std::vector<unsigned char> Screenshot(bool gizmos, int& width, int& height) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), png = dir.File("shot.png");
  OpenSqlitePrefs(prefs)->SetString("LevelInfo", "{\"CurrentLevelIndex\":7,\"FakeLevelIndex\":0}");
  std::vector<std::string> args{"--headless", "--seconds", "2",      "--assets", PINBALL_ASSET_DIR,
                                "--prefs",    prefs,       "--seed", "5",        "--screenshot",
                                png};
  if (gizmos) args.insert(args.begin(), "--gizmos");
  std::ostringstream out, err;
  int code = 0;
  {
    [[maybe_unused]] IgnoreDriverAllocations ignore;  // the run opens an offscreen GL context for its screenshot
    code = app::RunGame(app::ParseOptions(args), out, err);
  }
  if (code != 0 || !std::filesystem::exists(png)) return {};
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 4);
  if (!data) return {};
  std::vector<unsigned char> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return pixels;
}

TEST(DeveloperModeRunTest, AHeadlessScreenshotWithGizmosShowsThem) {
  int w = 0, h = 0, w2 = 0, h2 = 0;
  const std::vector<unsigned char> plain = Screenshot(false, w, h);
  if (plain.empty()) GTEST_SKIP() << "no offscreen GL context for a screenshot";
  const std::vector<unsigned char> again = Screenshot(false, w2, h2);
  EXPECT_EQ(again, plain) << "a run without --gizmos draws none";
  const std::vector<unsigned char> shown = Screenshot(true, w2, h2);
  ASSERT_EQ(w2, w);
  ASSERT_EQ(h2, h);
  ASSERT_EQ(shown.size(), plain.size());
  size_t changed = 0;
  for (size_t i = 0; i < plain.size(); i += 4)
    if (plain[i] != shown[i] || plain[i + 1] != shown[i + 1] || plain[i + 2] != shown[i + 2]) ++changed;
  // At least the three gate verticals, each two pixels wide down much of the screen.
  EXPECT_GT(changed, static_cast<size_t>(h));
}

}  // namespace
