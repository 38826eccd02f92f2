// The level screens in the real game: a tap starts the level, the win brings up the success
// screen, and a tap on its next button loads the next level and saves the progress.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace.h"

namespace {

struct Published {
  std::string event;
  std::string level;  // for loads and unloads
  double time;
};

std::vector<Published> LevelEvents(const std::string& traceFile) {
  std::vector<Published> out;
  for (const nlohmann::json& j : testing_support::ReadTrace(traceFile)) {
    const std::string e = j["event"];
    if (e.rfind("OhcLevelEvents.", 0) != 0) continue;
    out.push_back({e.substr(15), j.contains("LevelScene") ? j["LevelScene"]["Name"].get<std::string>() : "",
                   j["time"].get<double>()});
  }
  return out;
}

TEST(ScreensFlowTest, TapToStartWinThenNextLoadsTheNextLevelAndSavesProgress) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("trace.jsonl"), script = dir.File("play.txt");
  {
    std::ifstream win(std::string(PINBALL_TEST_FIXTURES) + "/levels/TutorialLevel0.win.txt");
    std::ofstream out(script);
    out << win.rdbuf();
    // The success screen's next button: centre of the 540 x 960 screen, 60 px below the middle.
    out << "\n4.2 tap 270 420\n";
    out << "4.8 tap 270 900\n";  // and the persistent start screen starts the next level too
  }
  std::ostringstream out, err;
  const app::Options o = app::ParseOptions({"--headless", "--seconds", "5", "--assets", PINBALL_ASSET_DIR, "--prefs",
                                            prefs, "--trace", trace, "--input", script});
  ASSERT_EQ(app::RunGame(o, out, err), 0) << err.str();

  std::vector<std::string> road;
  double successAt = -1, nextAt = -1;
  for (const auto& p : LevelEvents(trace)) {
    road.push_back(p.level.empty() ? p.event : p.event + " " + p.level);
    if (p.event == "OnSuccess") successAt = p.time;
    if (p.event == "OnLoadNext") nextAt = p.time;
  }
  road.resize(std::min<size_t>(road.size(), 8));  // what follows is Level1's play and its unload at quit
  EXPECT_EQ(road, (std::vector<std::string>{"OnLoad TutorialLevel0", "OnStart", "OnSuccess", "OnEnd", "OnLoadNext",
                                            "OnUnLoad TutorialLevel0", "OnLoad Level1", "OnStart"}))
      << out.str();
  EXPECT_GT(nextAt - successAt, 0.75);  // the screen could only be pressed once it had appeared

  auto store = engine::OpenSqlitePrefs(prefs);
  EXPECT_EQ(store->GetString("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
  EXPECT_EQ(store->GetString("UserInfo"), R"({"UserName":"You"})");
}

TEST(ScreensFlowTest, NoTapStartsNothing) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("trace.jsonl");
  std::ostringstream out, err;
  const app::Options o = app::ParseOptions(
      {"--headless", "--seconds", "3", "--assets", PINBALL_ASSET_DIR, "--prefs", prefs, "--trace", trace});
  ASSERT_EQ(app::RunGame(o, out, err), 0) << err.str();
  for (const auto& p : LevelEvents(trace)) EXPECT_NE(p.event, "OnStart");
}

}  // namespace
