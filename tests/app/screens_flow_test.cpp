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

// A quick double tap on the success screen's next button: the second finger comes down while
// the next level is still loading and stays down as its start screen appears. That touch
// began before the start screen could be pressed, so it starts nothing; the next fresh tap
// does.
TEST(ScreensFlowTest, ATouchThatBeganWhileTheNextLevelLoadedDoesNotStartIt) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("trace.jsonl"), script = dir.File("play.txt");
  {
    std::ifstream win(std::string(PINBALL_TEST_FIXTURES) + "/levels/TutorialLevel0.win.txt");
    std::ofstream out(script);
    out << win.rdbuf();
    out << "\n4.2 tap 270 420\n";                        // next
    out << "4.225 down 1 270 420\n4.35 up 1 270 420\n";  // the second tap, while Level1 loads
    out << "4.8 tap 270 900\n";
  }
  std::ostringstream out, err;
  const app::Options o = app::ParseOptions({"--headless", "--seconds", "5", "--assets", PINBALL_ASSET_DIR, "--prefs",
                                            prefs, "--trace", trace, "--input", script});
  ASSERT_EQ(app::RunGame(o, out, err), 0) << err.str();

  double nextAt = -1, loadedAt = -1, startedAt = -1;
  for (const auto& p : LevelEvents(trace)) {
    if (p.event == "OnLoadNext") nextAt = p.time;
    if (p.event == "OnLoad" && p.level == "Level1") loadedAt = p.time;
    if (p.event == "OnStart" && loadedAt >= 0 && startedAt < 0) startedAt = p.time;
  }
  ASSERT_GT(nextAt, 0) << out.str();
  ASSERT_GT(loadedAt, 0) << out.str();
  // The second finger came down no later than the frame the level loaded in and was still
  // down when the start screen appeared.
  EXPECT_GE(loadedAt, 4.225 - 1e-9);
  EXPECT_LT(loadedAt, 4.35);
  EXPECT_GE(startedAt, 4.8 - 1e-9) << out.str();
  EXPECT_LT(startedAt, 4.9);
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
