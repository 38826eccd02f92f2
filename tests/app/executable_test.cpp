#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {

using app::Options;
using app::ParseOptions;

struct Outcome {
  int code;
  std::string out, err;
};

Outcome Play(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const Options o = ParseOptions(args);
  int code = 0;
  switch (o.command) {
    case app::Command::Prefs: code = app::RunPrefsCommand(o, out, err); break;
    case app::Command::Validate: code = app::RunValidate(o, out, err); break;
    default: code = app::RunGame(o, out, err); break;
  }
  return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ExecutableTest, HeadlessRunOnFreshPrefsSavesProgressAndTracesTheFirstLevel) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("t.jsonl");
  Outcome r = Play({"--headless", "--seconds", "2", "--prefs", prefs, "--trace", trace, "--assets", PINBALL_ASSET_DIR});
  ASSERT_EQ(r.code, 0) << r.err;
  auto store = engine::OpenSqlitePrefs(prefs);
  EXPECT_EQ(store->GetString("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  const auto lines = Lines(trace);
  ASSERT_FALSE(lines.empty());
  const auto first = nlohmann::json::parse(lines.front());
  EXPECT_EQ(first["event"], "OhcLevelEvents.OnLoad");
  EXPECT_EQ(first["LevelScene"]["Name"], "TutorialLevel0");
  EXPECT_EQ(first["LevelScene"]["BuildIndex"], 1);
  EXPECT_TRUE(first["frame"].is_number_integer());
  EXPECT_TRUE(first["time"].is_number());
}

TEST(ExecutableTest, PrefsCommandReadsWritesAndDeletes) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite");
  {
    auto store = engine::OpenSqlitePrefs(prefs);
    store->SetString("LevelInfo", R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
    store->SetInt("Coins", 5);
  }
  Outcome get = Play({"prefs", "get", "LevelInfo", "--prefs", prefs});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, "{\"CurrentLevelIndex\":3,\"FakeLevelIndex\":12}\n");

  EXPECT_EQ(Play({"prefs", "set", "Coins", "9", "--prefs", prefs}).code, 0);  // keeps the integer kind
  Outcome badInt = Play({"prefs", "set", "Coins", "many", "--prefs", prefs});
  EXPECT_EQ(badInt.code, 1);
  EXPECT_NE(badInt.err.find("holds an integer"), std::string::npos);
  Outcome list = Play({"prefs", "list", "--prefs", prefs});
  EXPECT_EQ(list.out, "Coins\tint\t9\nLevelInfo\tstring\t{\"CurrentLevelIndex\":3,\"FakeLevelIndex\":12}\n");

  EXPECT_EQ(Play({"prefs", "delete", "LevelInfo", "--prefs", prefs}).code, 0);
  Outcome missing = Play({"prefs", "get", "LevelInfo", "--prefs", prefs});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "pinball prefs: no value is stored under 'LevelInfo'\n");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Store files in `folder` kept aside by the game.
std::vector<std::string> KeptFiles(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

TEST(ExecutableTest, HeadlessRunOnAStoreThatRefusesWritesPlaysOnAndExitsZero) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite");
  engine::OpenSqlitePrefs(prefs)->SetString("LevelInfo", R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
  {
    // The write format of a later SQLite: this one reads the file but writes nothing to it.
    std::fstream f(prefs, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(18);
    f.put('\x03');
  }
  const std::string before = ReadBytes(prefs);
  Outcome r = Play({"--headless", "--autoplay", "--levels", "5", "--prefs", prefs, "--assets", PINBALL_ASSET_DIR});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream out(r.out);
  int outcomes = 0;
  std::string first;
  for (std::string line; std::getline(out, line);)
    if (line.starts_with("level ")) {
      if (first.empty()) first = line;
      ++outcomes;
    }
  EXPECT_EQ(outcomes, 5) << r.out;
  EXPECT_TRUE(first.starts_with("level Level1:")) << first;  // the stored progress was read
  EXPECT_EQ(ReadBytes(prefs), before);
}

TEST(ExecutableTest, AFileThatIsNoStoreIsKeptAsideByTheGameButRefusedByThePrefsCommand) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite");
  std::string noise(3000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 256);
  std::ofstream(prefs, std::ios::binary) << noise;

  Outcome list = Play({"prefs", "list", "--prefs", prefs});
  EXPECT_EQ(list.code, 1);
  EXPECT_NE(list.err.find("not a SQLite database"), std::string::npos) << list.err;
  EXPECT_TRUE(KeptFiles(dir.Path()).empty());
  EXPECT_EQ(ReadBytes(prefs), noise);

  Outcome r = Play({"--headless", "--seconds", "2", "--prefs", prefs, "--assets", PINBALL_ASSET_DIR});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto kept = KeptFiles(dir.Path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), noise);
  EXPECT_EQ(engine::OpenSqlitePrefs(prefs)->GetString("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
}

TEST(ExecutableTest, BadCommandLinesGiveOneClearLine) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--seconds", "soon"}, "--seconds expects a number, got 'soon'"},
      {{"--seconds"}, "--seconds expects a value"},
      {{"--size", "540by960"}, "--size expects WIDTHxHEIGHT, got '540by960'"},
      {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
      {{"validate", "extra"}, "validate takes no arguments"},
      {{"--levels", "0"}, "--levels expects a positive number"},
  };
  for (const auto& [args, message] : cases) {
    try {
      ParseOptions(args);
      ADD_FAILURE() << "accepted " << args.front();
    } catch (const app::UsageError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_EQ(Play({"--headless", "--assets", "/nonexistent/assets"}).code, 1);
}

TEST(ExecutableTest, ValidatePassesTheShippedAssetsAndNamesEachProblemOfABrokenCopy) {
  Outcome good = Play({"validate", "--assets", PINBALL_ASSET_DIR});
  EXPECT_EQ(good.code, 0) << good.err;

  testing_support::TempDir dir;
  std::filesystem::copy(PINBALL_ASSET_DIR, dir.Path() / "assets", std::filesystem::copy_options::recursive);
  std::ofstream(dir.Path() / "assets/scenes/Level1.json")
      << R"({"objects": [{"name": "T", "position": [0, "up", 0], "components": [{"type": "NoSuchThing"}]}]})";
  Outcome bad = Play({"validate", "--assets", (dir.Path() / "assets").string()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("scenes/Level1.json: /objects/0/position/1: expected a number, got a string"),
            std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find("scenes/Level1.json: /objects/0/components/0/type: unknown component type 'NoSuchThing'"),
            std::string::npos)
      << bad.err;
}

}  // namespace
