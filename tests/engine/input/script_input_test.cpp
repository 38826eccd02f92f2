/*
 * Runs timed input scripts through a real Application and checks what Input reports, and checks
 * that faulty scripts are refused with an exact message. A script is parsed from text, loaded from
 * a file or chained together in code. Good scripts are inspected step by step, or handed to Input
 * as a source and played frame by frame before the touches, keys, pointer and screen size are read
 * back. Bad ones must throw ScriptInputError while being built, before a frame runs. The messages
 * are compared whole, so rewording one in the parser means changing it here too.
 */
#include "engine/input/script_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Every touch edge and move seen while running, as "frame: finger phase x,y".
std::vector<std::string> Play(ScriptInput script, double seconds) {
  Application app(testing_support::QuietOptions());
  Input& input = app.State<Input>();
  // The parameter is Play's own copy, so callers can pass a const script; the move hands that copy
  // to the source that the input owns from here on.
  input.AddSource(std::make_unique<ScriptInput>(std::move(script)));
  std::vector<std::string> seen;
  // Game time is a sum of frame lengths and can land a hair under the target; the slack of 1e-9
  // keeps that from adding a frame. Play(script, 3.0) runs 180 frames, the last at 3.0 s.
  while (app.GetTime().time < seconds - 1e-9) {
    app.Frame(kFrame);
    for (const Touch& t : input.Touches()) {
      // A held finger is listed in each frame, so leaving out Stationary keeps the result to
      // changes. A finger that is never lifted leaves no entry for the frames it rests in.
      if (t.phase == TouchPhase::Stationary) continue;
      seen.push_back(std::to_string(app.GetTime().frameCount) + ": " + std::to_string(t.fingerId) + " " +
                     std::string(ToString(t.phase)) + " " + std::to_string(static_cast<int>(t.position.x)) + "," +
                     std::to_string(static_cast<int>(t.position.y)));
    }
  }
  return seen;
}

// The tap's two edges come from one line: 1.5 s x 60 is frame 90 for Began, and Ended follows in
// 91. The finger that the script calls 1 shows up as 0, because Input gives out its own ids and
// the tap's 0 is free again by frame 120. Ended takes the position on the 'up' line, 110,260, not
// that of the last move, 111,261.
TEST(ScriptInputTest, StepsApplyInTheFirstFrameThatReachesTheirTime) {
  // At 60 frames a second, frame N runs at N/60 s of game time.
  const ScriptInput script = ScriptInput::Parse(
      "# comments start with '#'; blank lines are fine\n"
      "\n"
      "1.50 tap 120 300          # begins at 1.5 s, ends one frame later\n"
      "2.0  down 1 100 200\n"
      "2.1  move 1 110 260\n"
      "2.11 move 1 111 261\n"
      "2.3  up   1 110 260\n",
      "taps.txt");
  EXPECT_EQ(Play(script, 3.0), (std::vector<std::string>{
                                   "90: 0 Began 120,300",
                                   "91: 0 Ended 120,300",
                                   "120: 0 Began 100,200",
                                   "126: 0 Moved 110,260",
                                   "127: 0 Moved 111,261",  // 2.11 s falls in frame 127 (2.1167 s)
                                   "138: 0 Ended 110,260",
                               }));
}

// The script's finger 1 goes down first and becomes 0, while its finger 0 comes last and becomes
// 3, so script ids and reported ids must not be mixed up. The taps take ids between them without
// clashing with either. All four begin in frame 30 (0.5 s x 60), the taps end in 31 and the 'up'
// at 0.6 s falls in 36. The last finger is still held when the run stops, so it has no Ended.
TEST(ScriptInputTest, StepsOfOneFrameApplyInFileOrderAndTapsGetTheirOwnFingers) {
  const ScriptInput script =
      ScriptInput().Down(0.5, 1, 10, 10).Tap(0.5, 20, 20).Tap(0.5, 30, 30).Down(0.5, 0, 40, 40).Up(0.6, 1, 10, 10);
  EXPECT_EQ(Play(script, 1.0), (std::vector<std::string>{
                                   // The touches' ids are the input's, in the order the fingers went down.
                                   "30: 0 Began 10,10",
                                   "30: 1 Began 20,20",
                                   "30: 2 Began 30,30",
                                   "30: 3 Began 40,40",
                                   "31: 1 Ended 20,20",
                                   "31: 2 Ended 30,30",
                                   "36: 0 Ended 10,10",
                               }));
}

// Covers the loose ends of the text format: spaces or tabs before and between words, both kinds of
// line ending, 4e2 read as 400, and a last line with no line break after it.
TEST(ScriptInputTest, ReadsWhatTheFormatAllows) {
  const ScriptInput script = ScriptInput::Parse(
      "  0 tap 1 2\r\n"
      "\t0.25\tdown\t7\t-3.5\t4e2   # tabs, exponents, negative pixels\r\n"
      "0.25 cancel 7\n"
      "1 down 7 0 0\n"  // a finger may go down again once it is up
      "   # only a comment\n"
      "2 up 7 0.5 0",
      "ok.txt");
  ASSERT_EQ(script.Steps().size(), 5u);
  EXPECT_EQ(script.Steps()[1].verb, ScriptInput::Verb::Down);
  EXPECT_EQ(script.Steps()[1].fingerId, 7);
  EXPECT_EQ(script.Steps()[1].position, Vec2(-3.5f, 400.0f));
  EXPECT_EQ(script.Steps()[1].line, 2);
  EXPECT_EQ(script.Steps()[2].verb, ScriptInput::Verb::Cancel);
  EXPECT_EQ(script.Steps()[4].line, 6);
  EXPECT_DOUBLE_EQ(script.EndTime(), 2.0);
}

// GetKeyDown, GetKeyUp and their mouse counterparts hold for a single frame, so each RunFor has to
// stop on the very frame that applies the next steps: 6, 12 and 18 for 0.1, 0.2 and 0.3 s. Running
// longer between the checks would step past these edges.
TEST(ScriptInputTest, HeldKeysThePointerAndTheScreenSize) {
  Application app(testing_support::QuietOptions());
  Input& input = app.State<Input>();
  input.AddSource(
      std::make_unique<ScriptInput>(ScriptInput::Parse("0.1 keydown Space\n"
                                                       "0.1 point 30 40\n"
                                                       "0.2 press 2 31 41\n"
                                                       "0.2 wheel -1 0.5\n"
                                                       "0.3 keyup Space\n"
                                                       "0.3 release 2 32 42\n"
                                                       "0.3 screen 720 1280\n",
                                                       "held.txt")));
  app.RunFor(0.1);  // frame 6 reaches 0.1 s
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_EQ(input.MousePosition(), Vec2(30, 40));
  app.RunFor(0.1);
  EXPECT_TRUE(input.GetKey(Key::Space)) << "held from keydown to keyup";
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetMouseButtonDown(2));
  // A press carries a position of its own and moves the pointer there, from 30,40 to 31,41, with
  // no 'point' line needed.
  EXPECT_EQ(input.MousePosition(), Vec2(31, 41));
  // The script puts the notches first and the sideways part second, but the delta is (x, y), so
  // 'wheel -1 0.5' arrives as (0.5, -1).
  EXPECT_EQ(input.MouseScrollDelta(), Vec2(0.5f, -1.0f));
  // Still the width from before the script; its 'screen' line is not due until 0.3 s.
  EXPECT_EQ(input.ScreenWidth(), 540);
  app.RunFor(0.1);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_TRUE(input.GetMouseButtonUp(2));
  EXPECT_FALSE(input.GetMouseButton(2));
  EXPECT_EQ(input.ScreenWidth(), 720);
  EXPECT_EQ(input.ScreenHeight(), 1280);
}

TEST(ScriptInputTest, BadLinesNameTheFileLineAndProblem) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The full list of forms appears when the verb is unknown or absent. Once the verb is
  // recognised, the message gives just the form of that verb, as in "expected 'key NAME'".
  const std::string forms =
      "'tap X Y', 'down ID X Y', 'move ID X Y', 'up ID X Y', 'cancel ID', 'key NAME', 'wheel NOTCHES', 'keydown NAME', "
      "'keyup NAME', 'point X Y', 'press BUTTON X Y', 'release BUTTON X Y', 'screen W H' or 'frame SECONDS'";
  const std::vector<Case> cases = {
      {"1.0 tap 1 2\n\n1.5 tapp 1 2", "taps.txt:3: expected " + forms + ", got 'tapp'"},
      {"1.0", "taps.txt:1: expected " + forms + " after the time"},
      {"1.0 key Tilde", "taps.txt:1: unknown key 'Tilde'; keys are named like Backquote, Escape, Space, A, Digit1"},
      {"1.0 key 1", "taps.txt:1: unknown key '1'; keys are named like Backquote, Escape, Space, A, Digit1"},
      {"1.0 key Unknown", "taps.txt:1: unknown key 'Unknown'; keys are named like Backquote, Escape, Space, A, Digit1"},
      {"1.0 key", "taps.txt:1: expected 'key NAME', got 'key'"},
      {"1.0 wheel up", "taps.txt:1: NOTCHES must be a number, got 'up'"},
      {"1.0 wheel 1 left", "taps.txt:1: SIDEWAYS must be a number of notches, got 'left'"},
      {"1.0 wheel 1 2 3", "taps.txt:1: expected 'wheel NOTCHES [SIDEWAYS]', got 'wheel 1 2 3'"},
      {"1.0 keydown", "taps.txt:1: expected 'keydown NAME', got 'keydown'"},
      {"1.0 keyup Tilde", "taps.txt:1: unknown key 'Tilde'; keys are named like Backquote, Escape, Space, A, Digit1"},
      {"1.0 point 5", "taps.txt:1: expected 'point X Y', got 'point 5'"},
      {"1.0 press 3 5 5", "taps.txt:1: BUTTON must be 0 (primary), 1 (secondary) or 2 (middle), got '3'"},
      {"1.0 release 0 5", "taps.txt:1: expected 'release BUTTON X Y', got 'release 0 5'"},
      {"1.0 screen 0 960", "taps.txt:1: W must be a positive whole number of pixels, got '0'"},
      {"1.0 screen 540 9.5", "taps.txt:1: H must be a positive whole number of pixels, got '9.5'"},
      {"1.0 frame -0.1", "taps.txt:1: SECONDS must be a number of seconds from 0 up, got '-0.1'"},
      {"1.0 frame", "taps.txt:1: expected 'frame SECONDS', got 'frame'"},
      {"tap 1 2", "taps.txt:1: expected a time in seconds at the start of the line, got 'tap'"},
      {"1s tap 1 2", "taps.txt:1: expected a time in seconds at the start of the line, got '1s'"},
      {"# header\n1.0 tap 120", "taps.txt:2: expected 'tap X Y', got 'tap 120'"},
      {"1.0 tap 1 2 3", "taps.txt:1: expected 'tap X Y', got 'tap 1 2 3'"},
      {"1.0 down 1 2", "taps.txt:1: expected 'down ID X Y', got 'down 1 2'"},
      {"1.0 cancel", "taps.txt:1: expected 'cancel ID', got 'cancel'"},
      {"1.0 tap abc 2", "taps.txt:1: X must be a number of pixels, got 'abc'"},
      {"1.0 tap 1 nan", "taps.txt:1: Y must be a number of pixels, got 'nan'"},
      {"1.0 down one 1 2", "taps.txt:1: ID must be a whole number from 0 to 99, got 'one'"},
      {"1.0 down 1.5 1 2", "taps.txt:1: ID must be a whole number from 0 to 99, got '1.5'"},
      {"1.0 down 100 1 2", "taps.txt:1: ID must be a whole number from 0 to 99, got '100'"},
      {"-0.5 tap 1 2", "taps.txt:1: the time must not be negative, got -0.5"},
      {"2 tap 1 2\n1.5 tap 1 2", "taps.txt:2: time 1.5 is earlier than 2 on line 1; times must not decrease"},
      {"1 move 3 1 2", "taps.txt:1: 'move' of finger 3, which is not down"},
      {"1 down 3 1 2\n2 up 3 1 2\n3 up 3 1 2", "taps.txt:3: 'up' of finger 3, which is not down"},
      {"1 cancel 2", "taps.txt:1: 'cancel' of finger 2, which is not down"},
      {"1 down 1 0 0\n2 move 1 5 5\n3 down 1 0 0", "taps.txt:3: finger 1 is already down (since line 1)"},
      {"1 tap 0 0\n2 tap 0 0 0000000000000000000000000000000000000000000000000000",
       "taps.txt:2: expected 'tap X Y', got 'tap 0 0 00000000000000000000000000000000...'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ScriptInput::Parse(c.text, "taps.txt");
      // Reached when Parse accepts the text. It records a failure without leaving the loop, so the
      // remaining cases still run, and the trace above shows which text it was.
      ADD_FAILURE() << "no error";
    } catch (const ScriptInputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// With no text to count lines in, a step's place in the chain serves as its line number and
// 'script' as the file name: a faulty second call gives 'script:2'. Values passed as numbers are
// shown bare (got -1), whereas words read from text are quoted (got '100').
TEST(ScriptInputTest, ScriptsBuiltInCodeAreCheckedTheSameWay) {
  struct Case {
    const char* name;
    std::function<void(ScriptInput&)> build;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"second down", [](ScriptInput& s) { s.Down(1, 1, 0, 0).Down(2, 1, 0, 0); },
       "script:2: finger 1 is already down (since line 1)"},
      {"time goes back", [](ScriptInput& s) { s.Tap(1, 0, 0).Tap(0.5, 0, 0); },
       "script:2: time 0.5 is earlier than 1 on line 1; times must not decrease"},
      {"finger out of range", [](ScriptInput& s) { s.Down(1, -1, 0, 0); },
       "script:1: ID must be a whole number from 0 to 99, got -1"},
      {"up of a finger not down", [](ScriptInput& s) { s.Up(1, 2, 0, 0); },
       "script:1: 'up' of finger 2, which is not down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new script: steps kept from an earlier one would shift the numbers in the
    // messages and could leave fingers down.
    ScriptInput script;
    try {
      c.build(script);
      ADD_FAILURE() << "no error";
    } catch (const ScriptInputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ScriptInputTest, LoadsAFileAndNamesItInErrors) {
  testing_support::TempDir dir;
  const std::string good = dir.File("taps.txt");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it. A named stream would still be open at that point and might hold the
  // text in its buffer.
  std::ofstream(good) << "0.1 tap 5 6\n0.2 down 2 7 8\n";
  const ScriptInput script = ScriptInput::Load(good);
  EXPECT_EQ(script.Name(), good);
  EXPECT_EQ(script.Steps().size(), 2u);

  const std::string bad = dir.File("bad.txt");
  std::ofstream(bad) << "0.1 tap 5 6\n0.2 up 2 7 8\n";
  try {
    ScriptInput::Load(bad);
    ADD_FAILURE() << "no error";
  } catch (const ScriptInputError& e) {
    EXPECT_EQ(std::string(e.what()), bad + ":2: 'up' of finger 2, which is not down");
  }

  // This path is never written to, so opening fails and the message has no line number.
  const std::string missing = dir.File("missing.txt");
  try {
    ScriptInput::Load(missing);
    ADD_FAILURE() << "no error";
  } catch (const ScriptInputError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open the input script");
  }

  // A folder, a binary file and stray bytes in a word: one clear line, no raw bytes echoed.
  const std::string binary = dir.File("shot.png");
  // The length of 16 is needed because the data holds zero bytes; without it the string would end
  // at the first of them, after 8 bytes. Binary mode keeps the line-break bytes as they are.
  std::ofstream(binary, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const std::string stray = dir.File("stray.txt");
  std::ofstream(stray, std::ios::binary) << "0.1 t\x1b[2Jap 5 6\n";
  // The folder and the binary file are refused as a whole, so their messages carry no line number.
  // The stray byte leaves a readable line with an unknown verb, and the message spells that byte
  // out as the four characters \x1B.
  const std::pair<std::string, std::string> cases[] = {
      {dir.Path().string(), dir.Path().string() + ": is a folder, not an input script"},
      {binary, binary + ": is not a text file (an input script holds lines of text)"},
      {stray, stray +
                  ":1: expected 'tap X Y', 'down ID X Y', 'move ID X Y', 'up ID X Y', 'cancel ID', 'key NAME', "
                  "'wheel NOTCHES', 'keydown NAME', 'keyup NAME', 'point X Y', 'press BUTTON X Y', 'release BUTTON X "
                  "Y', 'screen W H' or 'frame SECONDS', got 't\\x1B[2Jap'"},
  };
  for (const auto& [path, message] : cases) {
    try {
      ScriptInput::Load(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const ScriptInputError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
