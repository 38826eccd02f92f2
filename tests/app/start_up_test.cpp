// The start of the game: the first picture is the first level's (never the empty frame before
// it), --exit-after-first-frame ends there, and the multisampling setting.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "app/first_picture.h"
#include "app/game.h"
#include "app/game_types.h"
#include "app/options.h"
#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/build_list.h"
#include "engine/data/type_registry.h"
#include "engine/render/renderer.h"
#include "level/events/ohc_level_events.h"
#include "tests/support/driver_allocations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tests/support/trace.h"

namespace {

TEST(StartUpTest, MultisamplingIsZeroTwoOrFourAndUnsetByDefault) {
  EXPECT_FALSE(app::ParseOptions({}).msaa.has_value());
  for (int samples : {0, 2, 4}) EXPECT_EQ(app::ParseOptions({"--msaa", std::to_string(samples)}).msaa, samples);
  for (const std::string bad : {"3", "8", "-1", "4x", "four", "", "02"}) {
    try {
      app::ParseOptions({"--msaa", bad});
      ADD_FAILURE() << "accepted --msaa '" << bad << "'";
    } catch (const app::UsageError& e) {
      EXPECT_EQ(std::string(e.what()), "--msaa expects 0, 2 or 4 samples, got '" + bad + "'");
    }
  }
  EXPECT_THROW(app::ParseOptions({"--msaa"}), app::UsageError);
  EXPECT_TRUE(app::ParseOptions({"--exit-after-first-frame"}).exitAfterFirstFrame);
  EXPECT_NE(app::UsageText().find("--msaa 0|2|4"), std::string::npos);
  EXPECT_NE(app::UsageText().find("--exit-after-first-frame"), std::string::npos);
}

TEST(StartUpTest, SoftwareRenderersDrawWithoutMultisamplingAndGpusWithFour) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {"softpipe", 0},
      {"Software Rasterizer (swrast)", 0},
      // A GPU driver built on LLVM is no software renderer.
      {"AMD Radeon RX 6800 XT (navi21, LLVM 15.0.7, DRM 3.49, 6.1.0)", 4},
      {"NVIDIA GeForce RTX 3080/PCIe/SSE2", 4},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
      {"", 4},
  };
  for (const auto& [renderer, samples] : cases) {
    EXPECT_EQ(engine::DefaultSamples(renderer), samples) << renderer;
    EXPECT_EQ(engine::IsSoftwareRenderer(renderer), samples == 0) << renderer;
  }
}

// The game's own build and services, as RunGame sets them up, in an application of the test's.
class FirstPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PrefsOpenOptions o;
    app.SetPrefs(engine::OpenSqlitePrefs(dir.File("prefs.sqlite"), o));
    app::RegisterGameTypes(engine::TypeRegistry::Of(app));
    engine::UseAssetFolder(app, PINBALL_ASSET_DIR);
    loads = OrvMessageBus::OnEvent<OhcLevelEvents::OnLoad>().Subscribe([this](const OhcLevelEvents::OnLoad& e) {
      levelLoaded = e.LevelScene.Name;
      levelLoadedAt = app.GetTime().frameCount;
    });
  }
  void TearDown() override { loads.Dispose(); }

  testing_support::TempDir dir;
  engine::Application app{testing_support::QuietOptions()};
  engine::Subscription loads;
  std::string levelLoaded;
  int64_t levelLoadedAt = -1;
};

TEST_F(FirstPictureTest, TheFirstFrameThatMayBeDrawnIsTheFirstLevels) {
  app::FirstPicture first(app);
  app.Scenes().LoadScene(0);
  int frames = 0;
  for (; frames < app::FirstPicture::kMaxStartFrames; ++frames) {
    app.Frame(1.0 / 60.0);
    if (first.Ready()) break;
  }
  ASSERT_TRUE(first.Ready());
  EXPECT_LT(frames, 10) << "the start took the longest wait";
  EXPECT_EQ(levelLoaded, "TutorialLevel0");
  // Not the frame that brought the level in, but the next: the level's components have started.
  EXPECT_EQ(app.GetTime().frameCount, levelLoadedAt + 1);
  ASSERT_NE(app.Scenes().FindScene("TutorialLevel0"), nullptr);
  EXPECT_EQ(first.FramesBefore(), app.GetTime().frameCount - 1);
  app.Frame(1.0 / 60.0);
  EXPECT_TRUE(first.Ready()) << "once ready, it stays ready";
}

TEST_F(FirstPictureTest, AFirstSceneThatCannotBeLoadedEndsTheWait) {
  app::FirstPicture first(app);
  app.Scenes().LoadScene("NoSuchScene");
  app.Frame(1.0 / 60.0);
  EXPECT_TRUE(first.Ready());
}

// The pixels of a PNG file (RGBA), or empty.
std::vector<unsigned char> ReadPng(const std::string& path, int& w, int& h) {
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return {};
  std::vector<unsigned char> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return pixels;
}

// However short a headless run, it lasts until the first level is in: its screenshot shows the
// level, not the empty frame before it. --exit-after-first-frame ends there.
TEST(StartUpRunTest, AShortHeadlessRunShowsTheFirstLevel) {
  [[maybe_unused]] testing_support::IgnoreDriverAllocations ignore;
  for (const std::vector<std::string>& how :
       {std::vector<std::string>{"--seconds", "0.02"}, std::vector<std::string>{"--exit-after-first-frame"}}) {
    SCOPED_TRACE(how.front());
    testing_support::TempDir dir;
    const std::string shot = dir.File("shot.png"), trace = dir.File("trace.jsonl");
    std::vector<std::string> args{"--headless", "--prefs", dir.File("prefs.sqlite"), "--assets", PINBALL_ASSET_DIR,
                                  "--trace",    trace,     "--screenshot",           shot};
    args.insert(args.end(), how.begin(), how.end());
    std::ostringstream out, err;
    const int code = app::RunGame(app::ParseOptions(args), out, err);
    const auto lines = testing_support::ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["event"], "OhcLevelEvents.OnLoad");
    EXPECT_EQ(lines.front()["frame"], 3) << "the start scene in frame 1, the level asked for in 2, in at 3";
    // and the level's own first frame, where its components start (the ball count's label
    // takes its text), runs before the picture.
    EXPECT_NE(out.str().find("pinball: ran 4 frames"), std::string::npos) << out.str();
    if (code != 0 && err.str().find("no screenshot") != std::string::npos) continue;  // no offscreen GL here
    ASSERT_EQ(code, 0) << err.str();
    int w = 0, h = 0;
    const auto pixels = ReadPng(shot, w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // The table fills the picture: far more than one colour (the empty frame is all background).
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4 * 97)
      colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    EXPECT_GT(colours.size(), 20u);
  }
}

}  // namespace
