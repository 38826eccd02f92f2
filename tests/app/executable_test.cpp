/*
 * Runs the game's command line inside the test process and checks what a shell user would see: the
 * exit code, the text on both streams and the files left on disk. Play turns an argument list into
 * options, hands them to the matching command and collects the result, which the tests compare
 * with exact messages or with a store or trace file reopened afterwards. Runs that play
 * successfully get a preferences file in a temporary folder, so no progress carries over between
 * tests. Tests that need broken or extra assets change a copy of the shipped folder, never the
 * folder itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {

using app::Options;
using app::ParseOptions;

// `err` holds only what the command wrote to the stream it was given; text sent straight to
// std::cerr needs a StderrCapture.
struct Outcome {
  int code;
  std::string out, err;
};

// ParseOptions runs outside any try block, so a bad command line leaves here as a UsageError and
// not as an exit code. That is why the test of bad command lines calls ParseOptions itself.
Outcome Play(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const Options o = ParseOptions(args);
  int code = 0;
  switch (o.command) {
    case app::Command::Prefs:
      code = app::RunPrefsCommand(o, out, err);
      break;
    case app::Command::Validate:
      code = app::RunValidate(o, out, err);
      break;
    case app::Command::Examples:
      code = app::RunExamples(o, out, err);
      break;
    // Any command without a case of its own goes to RunGame, plain playing included.
    default:
      code = app::RunGame(o, out, err);
      break;
  }
  return {code, out.str(), err.str()};
}

// What the log echoes to standard error while it lives.
class StderrCapture {
 public:
  // Swaps the buffer behind std::cerr for the one in `text_` and keeps the previous one to put
  // back.
  StderrCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  // Runs before `text_` is destroyed, so std::cerr is not left pointing at a dead buffer, even
  // when a failed ASSERT leaves the test early.
  ~StderrCapture() { std::cerr.rdbuf(old_); }
  std::string Text() const { return text_.str(); }

 private:
  // Must stay declared before `old_`: members are built in declaration order, and the initializer
  // of `old_` already uses this buffer.
  std::ostringstream text_;
  std::streambuf* old_;
};

// A file that cannot be opened gives an empty list, not an error.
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
  // With nothing stored beforehand, the run must leave a record that starts at level index 0.
  EXPECT_EQ(store->GetString("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
  const auto lines = Lines(trace);
  ASSERT_FALSE(lines.empty());
  const auto first = nlohmann::json::parse(lines.front());
  EXPECT_EQ(first["event"], "OhcLevelEvents.OnLoad");
  EXPECT_EQ(first["LevelScene"]["Name"], "TutorialLevel0");
  // The build index counts scenes and the stored index counts levels, so the same level is 1 here
  // and 0 in the record above.
  EXPECT_EQ(first["LevelScene"]["BuildIndex"], 1);
  EXPECT_TRUE(first["frame"].is_number_integer());
  EXPECT_TRUE(first["time"].is_number());
}

TEST(ExecutableTest, PrefsCommandReadsWritesAndDeletes) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite");
  {
    // The block ends the store's life before the command opens the same file.
    auto store = engine::OpenSqlitePrefs(prefs);
    store->SetString("LevelInfo", R"({"CurrentLevelIndex":3,"FakeLevelIndex":12})");
    store->SetInt("Coins", 5);
  }
  Outcome get = Play({"prefs", "get", "LevelInfo", "--prefs", prefs});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, "{\"CurrentLevelIndex\":3,\"FakeLevelIndex\":12}\n");

  // "Coins" was stored as an integer, so "9" is accepted and the "many" that follows is refused
  // with exit code 1. The listing further down still shows 9, so the refused write changed
  // nothing.
  EXPECT_EQ(Play({"prefs", "set", "Coins", "9", "--prefs", prefs}).code, 0);  // keeps the integer kind
  Outcome badInt = Play({"prefs", "set", "Coins", "many", "--prefs", prefs});
  EXPECT_EQ(badInt.code, 1);
  EXPECT_NE(badInt.err.find("holds an integer"), std::string::npos);
  Outcome list = Play({"prefs", "list", "--prefs", prefs});
  // One line for each value, with key, kind and value separated by tabs. Coins comes first
  // although LevelInfo was stored first.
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
  // Looks only at the folder itself, not below it, and in no particular order.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
  return out;
}

TEST(ExecutableTest, HeadlessRunOnAStoreThatRefusesWritesPlaysOnAndExitsZero) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite");
  // The temporary store is gone at the end of this statement, so the file can then be patched
  // directly.
  engine::OpenSqlitePrefs(prefs)->SetString("LevelInfo", R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
  {
    // The write format of a later SQLite: this one reads the file but writes nothing to it.
    std::fstream f(prefs, std::ios::binary | std::ios::in | std::ios::out);
    // Byte 18 of the SQLite header is the write version. Opening the stream for input as well as
    // output keeps the file from being truncated, so this one byte is all that changes.
    f.seekp(18);
    f.put('\x03');
  }
  // Taken after the patch, so the comparison at the end covers only what the game did.
  const std::string before = ReadBytes(prefs);
  Outcome r = Play({"--headless", "--autoplay", "--levels", "5", "--prefs", prefs, "--assets", PINBALL_ASSET_DIR});
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream out(r.out);
  int outcomes = 0;
  std::string first;
  for (std::string line; std::getline(out, line);)
    if (line.starts_with("level ")) {
      // Only the first outcome line is kept, because it shows where play began: index 1 in the
      // store leads to Level1, while a fresh store begins with TutorialLevel0.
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
  // A repeatable pattern that does not begin like a SQLite file: the first bytes are 7, 138 and 13
  // (2 * 131 + 7 = 269, less 256).
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 256);
  std::ofstream(prefs, std::ios::binary) << noise;

  // The prefs command goes first, while the file is still in place. It must report the file and
  // leave it as it was, with no copy put aside.
  Outcome list = Play({"prefs", "list", "--prefs", prefs});
  EXPECT_EQ(list.code, 1);
  EXPECT_NE(list.err.find("not a SQLite database"), std::string::npos) << list.err;
  EXPECT_TRUE(KeptFiles(dir.Path()).empty());
  EXPECT_EQ(ReadBytes(prefs), noise);

  // The game, given the same file, moves it aside with its bytes intact and starts a new store
  // under the original name.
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
      {{"examples", "KitGallery"}, "examples takes no arguments"},
      {{"validate", "--scene", "KitGallery"}, "--scene belongs to playing: pinball --scene NAME [options]"},
      {{"--scene"}, "--scene expects a value"},
      {{"--seconds", "nan"}, "--seconds expects a finite number, got 'nan'"},
      {{"--seconds", "inf"}, "--seconds expects a finite number, got 'inf'"},
  };
  // Each case must throw a UsageError with exactly this text. An argument list that is accepted is
  // recorded as a failure and the loop goes on, so one run shows every wrongly accepted case.
  for (const auto& [args, message] : cases) {
    try {
      ParseOptions(args);
      ADD_FAILURE() << "accepted " << args.front();
    } catch (const app::UsageError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // This command line is well formed, so the failure comes from the run itself, as exit code 1.
  EXPECT_EQ(Play({"--headless", "--assets", "/nonexistent/assets"}).code, 1);
}

TEST(ExecutableTest, ValidatePassesTheShippedAssetsAndNamesEachProblemOfABrokenCopy) {
  Outcome good = Play({"validate", "--assets", PINBALL_ASSET_DIR});
  EXPECT_EQ(good.code, 0) << good.err;
  // Only the words around the counts are checked, so adding a scene does not break the test.
  EXPECT_NE(good.out.find(" scenes and "), std::string::npos) << good.out;
  EXPECT_NE(good.out.find(" example scene"), std::string::npos) << good.out;

  testing_support::TempDir dir;
  std::filesystem::copy(PINBALL_ASSET_DIR, dir.Path() / "assets", std::filesystem::copy_options::recursive);
  // Two faults in one file, a string as the y coordinate and an unknown component type. Both must
  // be reported, so validation may not stop at the first. The paths count from 0, which makes y
  // `/position/1`.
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

// A copy of the shipped assets to change.
struct AssetsCopy {
  testing_support::TempDir dir;
  // Initialized from `dir`, so it has to be declared after it; the constructor body then fills the
  // folder.
  std::filesystem::path path = dir.Path() / "assets";
  AssetsCopy() { std::filesystem::copy(PINBALL_ASSET_DIR, path, std::filesystem::copy_options::recursive); }
  std::string Path() const { return path.string(); }
  // Replaces a file that exists and creates missing folders for one that does not.
  void Write(const std::string& file, const std::string& text) const {
    std::filesystem::create_directories((path / file).parent_path());
    std::ofstream(path / file) << text;
  }
};

TEST(ExecutableTest, ValidateNamesJsonThatCannotBeReadWithFileJsonPathAndPlace) {
  AssetsCopy assets;
  // 1e309 is beyond the range of a double. The column is that of the number's first character: in
  // the second line, ` "position": [0, ` takes up 17 characters, so the number starts at column
  // 18.
  assets.Write("scenes/Level1.json", "{\"objects\": [{\"name\": \"T\",\n \"position\": [0, 1e309, 0]}]}");
  // The text breaks off after 29 characters, so the error is placed at column 30, one past the
  // end, and carries no JSON path.
  assets.Write("templates/Broken.json", "{\"name\": \"B\", \"components\": [");
  assets.Write("resources/Broken.json", "{\"type\": \"x\", \"volume\": -1e309}");
  Outcome bad = Play({"validate", "--assets", assets.Path()});
  EXPECT_EQ(bad.code, 1);
  const std::string expected[] = {
      "scenes/Level1.json: /objects/0/position/1: line 2, column 18: the number 1e309 is too large (numbers reach "
      "about 1.8e308)\n",
      "templates/Broken.json: line 1, column 30: invalid JSON: syntax error while parsing value - unexpected end of "
      "input; expected '[', '{', or a literal\n",
      "resources/Broken.json: /volume: line 1, column 25: the number -1e309 is too large (numbers reach about "
      "1.8e308)\n",
  };
  for (const std::string& line : expected) {
    const size_t at = bad.err.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\nnot in\n" << bad.err;
    // Each file's problem is told once.
    const std::string file = line.substr(0, line.find(':'));
    // The search starts one character past the start of the expected line, so it skips that line's
    // own file name and finds only a later report about the same file.
    EXPECT_EQ(bad.err.find(file + ":", at + 1), std::string::npos) << bad.err;
  }
}

TEST(ExecutableTest, ExamplesListsTheExampleScenesOneALine) {
  Outcome shipped = Play({"examples", "--assets", PINBALL_ASSET_DIR});
  ASSERT_EQ(shipped.code, 0) << shipped.err;
  // Only the first line is compared, which leaves room for more shipped examples. Without a line
  // break, npos + 1 wraps to 0 and the empty string fails the check.
  EXPECT_EQ(shipped.out.substr(0, shipped.out.find('\n') + 1), "KitGallery\n");

  AssetsCopy assets;
  // The names come out in the order of the build file, each without its folder and extension.
  assets.Write("examples/build.json", R"({"scenes": ["examples/KitGallery.json", "examples/Second.json"]})");
  assets.Write("examples/Second.json", R"({"objects": []})");
  EXPECT_EQ(Play({"examples", "--assets", assets.Path()}).out, "KitGallery\nSecond\n");

  std::filesystem::remove(assets.path / "examples/build.json");
  Outcome none = Play({"examples", "--assets", assets.Path()});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err,
            "pinball: no examples/build.json in the assets folder '" + assets.Path() + "' (use --assets DIR)\n");
}

TEST(ExecutableTest, SceneOptionPlaysAnExampleInTheExamplesBuild) {
  testing_support::TempDir dir;
  const std::string prefs = dir.File("prefs.sqlite"), trace = dir.File("t.jsonl");
  // A second example opens first, then its invoker loads the gallery by index within the examples' build.
  AssetsCopy assets;
  // The order matters: Intro is at index 1 and the gallery at index 0, so the loader's
  // `sceneBuildIndex` of 0 means KitGallery only if indexes are counted within this list. The load
  // falls at 0.5 s of a 1 s run.
  assets.Write("examples/build.json", R"({"scenes": ["examples/KitGallery.json", "examples/Intro.json"]})");
  assets.Write("examples/Intro.json", R"({"objects": [
    {"id": "loader", "components": [{"type": "OrvSceneLoaderByIndex", "sceneBuildIndex": 0}]},
    {"name": "Invoker", "components": [{"type": "OrvSceneInvokerAfterSeconds", "seconds": 0.5,
                                        "sceneLoader": {"ref": "loader"}}]}]})");
  Outcome r = Play({"--scene", "Intro", "--headless", "--seconds", "1", "--seed", "3", "--prefs", prefs, "--trace",
                    trace, "--input", (assets.path / "none.txt").string(), "--assets", assets.Path()});
  EXPECT_EQ(r.code, 1);  // a missing input script is refused before anything runs
  std::ofstream(assets.path / "none.txt") << "0.2 key Backquote\n";
  // Capturing starts after the refused run, so only the run that should be quiet is checked.
  StderrCapture log;
  r = Play({"--scene", "Intro", "--headless", "--seconds", "1", "--seed", "3", "--prefs", prefs, "--trace", trace,
            "--input", (assets.path / "none.txt").string(), "--assets", assets.Path()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(log.Text(), "");  // no error or warning logged
  // No level flow runs in an example: no level event, no progress record.
  for (const std::string& line : Lines(trace)) EXPECT_EQ(line.find("OhcLevelEvents"), std::string::npos) << line;
  EXPECT_FALSE(engine::OpenSqlitePrefs(prefs)->HasKey("LevelInfo"));

  // Level1 exists among the levels but not in the examples' build, so the name is refused with
  // exit code 2 and the message lists the choices in build order.
  Outcome unknown = Play({"--scene", "Level1", "--headless", "--assets", assets.Path()});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err, "pinball: no example scene 'Level1'; the examples are: KitGallery, Intro\n");
}

TEST(ExecutableTest, ValidateChecksTheExamplesAndRefusesExampleNamesThatLookLikeLevels) {
  AssetsCopy assets;
  assets.Write("examples/build.json",
               R"({"scenes": ["examples/KitGallery.json", "examples/BonusLevel2.json", "examples/Broken.json"]})");
  // The scene is empty and valid, so its name is the only thing to object to.
  assets.Write("examples/BonusLevel2.json", R"({"objects": []})");
  assets.Write("examples/Broken.json",
               R"({"objects": [{"components": [{"type": "OrvSceneLoaderByName", "sceneName": 3}]}]})");
  Outcome bad = Play({"validate", "--assets", assets.Path()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("examples/build.json: /scenes: the example scene 'BonusLevel2' (examples/BonusLevel2.json) is "
                         "named like a level ('Level' and a number at the end); the level flow would take it for a "
                         "level, so give it another name"),
            std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find("examples/Broken.json: /objects/0/components/0/sceneName: expected"), std::string::npos)
      << bad.err;
  // Exactly two problems: the name of BonusLevel2 and the number given as `sceneName`. KitGallery
  // and the rest of the copied assets add none.
  EXPECT_NE(bad.err.find("pinball validate: 2 problems in "), std::string::npos) << bad.err;

  // Examples are optional for `validate`, which passes and mentions their absence, whereas the
  // `examples` command fails on such a folder.
  std::filesystem::remove(assets.path / "examples/build.json");
  Outcome none = Play({"validate", "--assets", assets.Path()});
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_NE(none.out.find(" scenes (no examples/build.json) in "), std::string::npos) << none.out;
}

TEST(ExecutableTest, TheGalleryRunsWithoutErrors) {
  testing_support::TempDir dir;
  {
    // Both channels are checked: the log's echo on std::cerr through the capture, and the
    // command's own error stream through the outcome.
    StderrCapture log;
    Outcome r = Play({"--scene", "KitGallery", "--headless", "--seconds", "1", "--prefs", dir.File("p.sqlite"),
                      "--assets", PINBALL_ASSET_DIR});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(log.Text(), "");
  }
}

}  // namespace
