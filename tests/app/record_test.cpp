// --record writes the session's input as a script; playing it with the same seed and assets
// plays the same game: the same trace, frame for frame, over several levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/prefs_command.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int code = 0;
  std::string out, err;
};

Outcome Play(std::vector<std::string> args) {
  const app::Options o = app::ParseOptions(args);
  std::ostringstream out, err;
  Outcome r;
  r.code = app::RunGame(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Each run has a fresh progress store, so both start at the first level.
std::vector<std::string> Headless(const testing_support::TempDir& dir, const std::string& name,
                                  const std::string& levels, unsigned seed) {
  return {"--headless",
          "--levels",
          levels,
          "--seconds",
          "900",
          "--seed",
          std::to_string(seed),
          "--assets",
          PINBALL_ASSET_DIR,
          "--prefs",
          dir.File(name + ".sqlite"),
          "--trace",
          dir.File(name + ".jsonl")};
}

// The run's report without the bot's own line (a replay has no bot to report on).
std::string WithoutBotLine(const std::string& out) {
  std::string kept;
  size_t at = 0;
  while (at < out.size()) {
    const size_t end = std::min(out.find('\n', at), out.size());
    const std::string line = out.substr(at, end - at + 1);
    if (line.rfind("pinball: the bot made", 0) != 0) kept += line;
    at = end + 1;
  }
  return kept;
}

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(Record, TheBotsGameRecordedPlaysAgainFrameForFrame) {
  for (const unsigned seed : {3u, 21u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing_support::TempDir dir;
    const std::string recording = dir.File("bot.txt");
    std::vector<std::string> a = Headless(dir, "bot", "5", seed);
    a.insert(a.end(), {"--autoplay", "--record", recording});
    const Outcome first = Play(a);
    ASSERT_EQ(first.code, 0) << first.err;

    std::vector<std::string> b = Headless(dir, "replay", "5", seed);
    b.insert(b.end(), {"--input", recording});
    const Outcome second = Play(b);
    ASSERT_EQ(second.code, 0) << second.err;

    const std::string t1 = Slurp(dir.File("bot.jsonl")), t2 = Slurp(dir.File("replay.jsonl"));
    EXPECT_GE(Count(t1, "\"OhcLevelEvents.OnLoad\""), 5) << "several levels were played";
    EXPECT_TRUE(t1 == t2) << "the recording played a different game";
    EXPECT_EQ(WithoutBotLine(first.out), second.out) << "the same outcomes at the same times";
    // The file tells how to play it again.
    const std::string text = Slurp(recording);
    EXPECT_NE(text.find("# seed " + std::to_string(seed) + "\n"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("--input " + recording + " --seed " + std::to_string(seed)), std::string::npos);
  }
}

TEST(Record, ARecordingNamesTheProgressItStartsFromAndPlaysAgainFromIt) {
  testing_support::TempDir dir;
  // A player who has come some way: two levels played before the session.
  std::vector<std::string> before = Headless(dir, "player", "2", 8);
  before.push_back("--autoplay");
  ASSERT_EQ(Play(before).code, 0);
  const std::string recording = dir.File("session.txt");
  std::vector<std::string> a = Headless(dir, "player", "3", 8);
  a.insert(a.end(), {"--autoplay", "--record", recording});
  ASSERT_EQ(Play(a).code, 0);

  // The header says how to play it again: the progress first, into a fresh store.
  const std::string text = Slurp(recording);
  const std::string mark = "# play it again: pinball prefs set LevelInfo '";
  const size_t at = text.find(mark);
  ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
  const std::string progress = text.substr(at + mark.size(), text.find('\'', at + mark.size()) - at - mark.size());
  EXPECT_NE(progress.find("\"CurrentLevelIndex\":"), std::string::npos) << progress;
  std::ostringstream out, err;
  ASSERT_EQ(
      app::RunPrefsCommand(
          app::ParseOptions({"prefs", "set", "LevelInfo", progress, "--prefs", dir.File("replay.sqlite")}), out, err),
      0)
      << err.str();
  std::vector<std::string> b = Headless(dir, "replay", "3", 8);
  b.insert(b.end(), {"--input", recording});
  ASSERT_EQ(Play(b).code, 0);
  const std::string t1 = Slurp(dir.File("player.jsonl"));
  EXPECT_EQ(t1.find("\"LevelIndex\":0"), std::string::npos) << "the session did not start at the first level";
  EXPECT_TRUE(t1 == Slurp(dir.File("replay.jsonl")));
}

TEST(Record, UnevenFramesAsAWindowHasThemPlayAgainWithTheirLengths) {
  testing_support::TempDir dir;
  // The frame lengths of a busy window, given to the headless run by a script of `frame` lines.
  const std::string frames = dir.File("frames.txt");
  std::ofstream(frames) << "0 frame 0.02\n2.0 frame 0.0075\n5.0 frame 0.031\n11.3 frame 0.0123456789\n20 frame 0.05\n";
  const std::string recording = dir.File("window.txt");
  std::vector<std::string> a = Headless(dir, "window", "3", 9);
  a.insert(a.end(), {"--autoplay", "--input", frames, "--record", recording});
  ASSERT_EQ(Play(a).code, 0);
  std::vector<std::string> b = Headless(dir, "replay", "3", 9);
  b.insert(b.end(), {"--input", recording});
  ASSERT_EQ(Play(b).code, 0);
  const std::string t1 = Slurp(dir.File("window.jsonl"));
  EXPECT_GE(Count(t1, "\"OhcLevelEvents.OnLoad\""), 3);
  EXPECT_TRUE(t1 == Slurp(dir.File("replay.jsonl")));
  EXPECT_EQ(Count(Slurp(recording), " frame "), 5);
}

// A real window (it needs a display; skipped without one): its frames last as long as the
// machine takes, and the headless replay runs them with the recorded lengths.
TEST(Record, AWindowedSessionReplaysHeadlessFrameForFrame) {
  testing_support::TempDir dir;
  const std::string recording = dir.File("window.txt");
  std::vector<std::string> a = Headless(dir, "window", "2", 4);
  a.erase(a.begin());  // in a window
  a.insert(a.end(), {"--autoplay", "--record", recording});
  const Outcome first = Play(a);
  if (first.code != 0 && first.err.find("--headless") != std::string::npos) GTEST_SKIP() << first.err;
  ASSERT_EQ(first.code, 0) << first.err;
  std::vector<std::string> b = Headless(dir, "replay", "2", 4);
  b.insert(b.end(), {"--input", recording});
  ASSERT_EQ(Play(b).code, 0);
  const std::string t1 = Slurp(dir.File("window.jsonl"));
  EXPECT_GE(Count(t1, "\"OhcLevelEvents.OnLoad\""), 2);
  EXPECT_TRUE(t1 == Slurp(dir.File("replay.jsonl")));
  EXPECT_GT(Count(Slurp(recording), " frame "), 10) << "a window's frames vary";
}

TEST(Record, AScriptRecordedPlaysAgainAndSoDoesTheRecordingOfTheRecording) {
  testing_support::TempDir dir;
  const std::string script = dir.File("script.txt");
  // Starts the first level, taps both flippers a while, holds a finger, turns the wheel and
  // presses the log viewer's key twice.
  std::ofstream(script) << "1.0 tap 270 576\n"
                           "2.0 down 5 150 150\n"
                           "2.1 move 5 160 150\n"
                           "2.2 tap 390 150\n"
                           "2.5 up 5 160 150\n"
                           "3.0 key Backquote\n"
                           "3.1 wheel -1\n"
                           "3.5 key Backquote\n"
                           "4.0 tap 150 150\n"
                           "4.05 tap 390 150\n"
                           "5.5 tap 150 150\n"
                           "6.0 tap 390 150\n";
  const std::string r1 = dir.File("r1.txt"), r2 = dir.File("r2.txt");
  std::vector<std::string> a = Headless(dir, "a", "3", 5);
  a.insert(a.end(), {"--seconds", "12", "--input", script, "--record", r1});
  ASSERT_EQ(Play(a).code, 0);
  std::vector<std::string> b = Headless(dir, "b", "3", 5);
  b.insert(b.end(), {"--seconds", "12", "--input", r1, "--record", r2});
  ASSERT_EQ(Play(b).code, 0);

  const std::string t1 = Slurp(dir.File("a.jsonl"));
  EXPECT_NE(t1.find("OhcLevelEvents.OnStart"), std::string::npos) << "the script started a level";
  EXPECT_TRUE(t1 == Slurp(dir.File("b.jsonl")));
  // The recording of a recording holds the same lines (the header names its own source).
  auto body = [](const std::string& text) {
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (!line.starts_with("#")) lines += line + "\n";
    return lines;
  };
  EXPECT_EQ(body(Slurp(r1)), body(Slurp(r2)));
  EXPECT_NE(Slurp(r1).find(" keydown Backquote\n"), std::string::npos);
}

TEST(Record, AFileThatCannotBeWrittenStopsBeforePlayStarts) {
  testing_support::TempDir dir;
  const std::string bad = dir.File("missing/folder/r.txt");
  std::vector<std::string> a = Headless(dir, "a", "1", 1);
  a.insert(a.end(), {"--autoplay", "--record", bad});
  const Outcome r = Play(a);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "pinball: cannot write the input recording '" + bad + "': No such file or directory\n");
  EXPECT_EQ(r.out.find("ran"), std::string::npos) << "no frame ran: " << r.out;
  EXPECT_EQ(Slurp(dir.File("a.jsonl")), "") << "nothing was played";
}

TEST(Record, TheOptionIsCheckedOnTheCommandLine) {
  EXPECT_THROW(app::ParseOptions({"--record"}), app::UsageError);
  EXPECT_THROW(app::ParseOptions({"--record", ""}), app::UsageError);
  EXPECT_THROW(app::ParseOptions({"validate", "--record", "r.txt"}), app::UsageError);
  EXPECT_EQ(app::ParseOptions({"--record", "r.txt"}).record, "r.txt");
}

}  // namespace
