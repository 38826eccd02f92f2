// The game with level scenes that cannot be loaded: a broken level is passed over to the next
// one that loads, and a headless run in which no level loads ends with the error.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kGoodLevel = R"({"objects": [{"name": "Table"}]})";
constexpr const char* kBrokenLevel = R"({"objects": [{"name": "Table", "components": [{"type": "NoSuchPiece"}]}]})";

struct PlayedRun {
  int exitCode;
  std::string out, err, record;
};

// A build of a start scene with the level load service and two levels, played headless for 2 s.
PlayedRun Play(const char* level0, const char* level1) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("assets/scenes"));
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; };
  write("assets/build.json", R"({"scenes": ["scenes/Start.json", "scenes/Level0.json", "scenes/Level1.json"]})");
  write("assets/scenes/Start.json",
        R"({"objects": [{"name": "Services", "persistent": true, "components": [{"type": "OhcLevelLoadService"}]}]})");
  write("assets/scenes/Level0.json", level0);
  write("assets/scenes/Level1.json", level1);
  const std::string prefs = dir.File("prefs.sqlite");
  std::ostringstream out, err;
  const app::Options o =
      app::ParseOptions({"--headless", "--seconds", "2", "--assets", dir.File("assets"), "--prefs", prefs});
  PlayedRun run{app::RunGame(o, out, err), out.str(), err.str(), ""};
  run.record = engine::OpenSqlitePrefs(prefs)->GetString("LevelInfo");
  return run;
}

int Frames(const std::string& out) {
  const size_t at = out.find("pinball: ran ");
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + 13));
}

TEST(LevelLoadFailureTest, ABrokenFirstLevelIsPassedOverToTheNextOne) {
  const PlayedRun run = Play(kBrokenLevel, kGoodLevel);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.record, R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
}

TEST(LevelLoadFailureTest, AHeadlessRunInWhichNoLevelLoadsEndsWithTheError) {
  const PlayedRun run = Play(kBrokenLevel, kBrokenLevel);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("pinball: No level of the build could be loaded (level 'Level0' could not be loaded: "),
            std::string::npos)
      << run.err;
  EXPECT_GT(Frames(run.out), 0) << run.out;
  EXPECT_LT(Frames(run.out), 30) << run.out;  // it stopped at once instead of running on for 2 s
  EXPECT_EQ(run.record, R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");  // as it was before
}

}  // namespace
