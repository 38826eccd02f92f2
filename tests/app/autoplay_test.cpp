// The bot plays the shipped game headless: ten level outcomes in a row, each level's whole road
// in the trace, and the same seed plays the same game.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace.h"

namespace {

struct Published {
  std::string event;  // without the "OhcLevelEvents." prefix for level events
  int levelIndex = -1;
};

// The level events of a trace (game events are left out).
std::vector<Published> LevelEvents(const std::string& traceFile) {
  std::vector<Published> out;
  for (const nlohmann::json& j : testing_support::ReadTrace(traceFile)) {
    const std::string e = j["event"];
    constexpr std::string_view kPrefix = "OhcLevelEvents.";
    if (e.rfind(kPrefix, 0) != 0) continue;
    Published p{e.substr(kPrefix.size())};
    if (j.contains("LevelScene")) p.levelIndex = j["LevelScene"]["LevelIndex"];
    out.push_back(p);
  }
  return out;
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Plays ten outcomes with the bot; returns the trace file.
std::string PlayTen(const testing_support::TempDir& dir, const std::string& name, unsigned seed) {
  const std::string trace = dir.File(name + ".jsonl");
  std::ostringstream out, err;
  const app::Options o = app::ParseOptions({"--headless", "--autoplay", "--levels", "10", "--seconds", "1500", "--seed",
                                            std::to_string(seed), "--assets", PINBALL_ASSET_DIR, "--prefs",
                                            dir.File(name + ".sqlite"), "--trace", trace});
  EXPECT_EQ(app::RunGame(o, out, err), 0) << err.str();
  return trace;
}

constexpr unsigned kSeed = 7;

TEST(Autoplay, PlaysTenLevelOutcomesWithTheWholeRoadOfEach) {
  testing_support::TempDir dir;
  const std::vector<Published> events = LevelEvents(PlayTen(dir, "run", kSeed));

  // Cut the trace into roads, one per loaded level.
  std::vector<std::vector<Published>> roads;
  for (const Published& p : events) {
    if (p.event == "OnLoad") roads.emplace_back();
    ASSERT_FALSE(roads.empty()) << "an event before the first level loaded: " << p.event;
    roads.back().push_back(p);
  }
  ASSERT_EQ(roads.size(), 10u) << "one level load per outcome";

  int wins = 0, losses = 0;
  std::set<int> levelsPlayed;
  for (size_t i = 0; i < roads.size(); ++i) {
    const auto& road = roads[i];
    std::vector<std::string> names;
    for (const Published& p : road) names.push_back(p.event);
    SCOPED_TRACE("road " + std::to_string(i) + " of level " + std::to_string(road[0].levelIndex));
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "OnLoad");
    EXPECT_EQ(names[1], "OnStart");
    ASSERT_TRUE(names[2] == "OnSuccess" || names[2] == "OnFail") << names[2];
    (names[2] == "OnSuccess" ? wins : losses)++;
    EXPECT_EQ(names[3], "OnEnd");
    levelsPlayed.insert(road[0].levelIndex);
    if (i + 1 == roads.size()) {
      // The run stops at its tenth outcome; only the quit's unload may follow.
      EXPECT_LE(names.size(), 5u);
      if (names.size() == 5) {
        EXPECT_EQ(names[4], "OnUnLoad");
      }
      continue;
    }
    ASSERT_EQ(names.size(), 6u) << "exactly one outcome and one choice per level";
    EXPECT_TRUE(names[4] == "OnLoadNext" || names[4] == "OnRestart") << names[4];
    EXPECT_EQ(names[5], "OnUnLoad");
    EXPECT_EQ(road[5].levelIndex, road[0].levelIndex);
    // A won level is always followed by the next; the next level is a different one, a
    // restarted level the same.
    if (names[2] == "OnSuccess") {
      EXPECT_EQ(names[4], "OnLoadNext");
    }
    const int following = roads[i + 1][0].levelIndex;
    if (names[4] == "OnRestart") {
      EXPECT_EQ(following, road[0].levelIndex);
    } else {
      EXPECT_NE(following, road[0].levelIndex);
    }
  }
  EXPECT_GE(wins, 1);
  EXPECT_GE(losses, 1) << "the bot is not meant to be perfect";
  EXPECT_GE(levelsPlayed.size(), 3u) << "the levels advance";
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  testing_support::TempDir dir;
  const std::string first = Slurp(PlayTen(dir, "first", kSeed));
  const std::string second = Slurp(PlayTen(dir, "second", kSeed));
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "two runs with seed " << kSeed << " wrote different traces";
}

}  // namespace
