#include "engine/input/input_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/script_input.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"

using namespace engine;
using testing_support::kFrame;

namespace {

// Pushes the raw events given for each frame, as a window or a bot would.
class BurstSource final : public InputSource {
 public:
  explicit BurstSource(std::map<int64_t, std::vector<InputEvent>> frames) : frames_(std::move(frames)) {}
  void Poll(Input& input) override {
    auto it = frames_.find(input.App().GetTime().frameCount);
    if (it == frames_.end()) return;
    for (const InputEvent& e : it->second) input.Push(e);
  }

 private:
  std::map<int64_t, std::vector<InputEvent>> frames_;
};

std::string Text(Vec2 p) {
  std::ostringstream s;
  s.precision(9);
  s << p.x << "," << p.y;
  return s.str();
}

// What the input system reports in the current frame, as one line.
std::string Seen(const Application& app, const Input& input) {
  std::ostringstream s;
  s.precision(17);
  s << app.GetTime().frameCount << " at " << app.GetTime().time << ": screen " << input.ScreenWidth() << "x"
    << input.ScreenHeight();
  for (const Touch& t : input.Touches())
    s << " | " << t.fingerId << " " << ToString(t.phase) << " " << Text(t.position) << " d" << Text(t.deltaPosition)
      << " taps" << t.tapCount;
  s << " | mouse " << Text(input.MousePosition());
  for (int b = 0; b < Input::kButtons; ++b)
    s << " b" << b << (input.GetMouseButton(b) ? "H" : "-") << (input.GetMouseButtonDown(b) ? "D" : "-")
      << (input.GetMouseButtonUp(b) ? "U" : "-");
  for (Key k : {Key::Space, Key::A, Key::Backquote})
    s << " k" << static_cast<int>(k) << (input.GetKey(k) ? "H" : "-") << (input.GetKeyDown(k) ? "D" : "-")
      << (input.GetKeyUp(k) ? "U" : "-");
  s << " wheel " << Text(input.MouseScrollDelta());
  return s.str();
}

struct Session {
  std::vector<std::string> seen;
  std::string recording;
  int warnings = 0;
};

// Runs `frames` frames with the sources `setup` adds, recording the input; `between` runs
// before each frame (direct pushes, screen changes).
Session Record(int frames, const std::function<void(Input&)>& setup,
               const std::function<void(Application&, Input&)>& between = {},
               const std::function<double(int)>& frameLength = {}) {
  Application app(testing_support::QuietOptions());
  Input& input = Input::Of(app);
  setup(input);
  std::ostringstream out;
  Session s;
  {
    InputRecorder recorder(input, out, {"a test"});
    for (int i = 0; i < frames; ++i) {
      if (between) between(app, input);
      app.Frame(frameLength ? frameLength(i) : kFrame);
      s.seen.push_back(Seen(app, input));
    }
  }
  s.recording = out.str();
  s.warnings = app.GetLog().Count(LogLevel::Warning);
  return s;
}

std::vector<std::string> Replay(const std::string& recording, int frames) {
  Application app(testing_support::QuietOptions());
  Input& input = Input::Of(app);
  ScriptInput& script = input.AddSource(std::make_unique<ScriptInput>(ScriptInput::Parse(recording, "recording")));
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    app.Frame(script.FrameLength(app.GetTime().time).value_or(kFrame));
    seen.push_back(Seen(app, input));
  }
  return seen;
}

void ExpectSameFrames(const Session& recorded, const std::vector<std::string>& replayed) {
  ASSERT_EQ(recorded.seen.size(), replayed.size());
  for (size_t i = 0; i < replayed.size(); ++i) ASSERT_EQ(recorded.seen[i], replayed[i]) << recorded.recording;
}

using E = InputEvent;

TEST(InputRecorderTest, ReplayingTheRecordingGivesTheSameInputInEveryFrame) {
  // Two sources that name their fingers alike, bursts the one-edge rule holds back for frames,
  // moves that collapse, the pointer, keys, the wheel, direct pushes and a resized screen.
  const int kFrames = 40;
  const Session s = Record(
      kFrames,
      [](Input& input) {
        input.AddSource(std::make_unique<BurstSource>(std::map<int64_t, std::vector<E>>{
            {2, {E::Down(0, {10, 10}), E::Up(0, {11, 10}), E::Down(0, {12, 10}), E::Up(0, {13, 10})}},
            {3, {E::Down(0, {50, 50}), E::Move(0, {51, 52}), E::Move(0, {53.25f, 54.5f})}},
            {4, {E::Move(0, {60, 60}), E::Up(0, {60, 60}), E::Move(0, {61, 61})}},
            {6,
             {E::PointerMoveTo({100.1f, 200.2f}), E::PointerMoveTo({101, 201}), E::PointerPress(1, {101, 201}),
              E::PointerRelease(1, {102, 202}), E::PointerPress(7, {103, 203})}},
            {7, {E::KeyPress(Key::Space), E::KeyRelease(Key::Space), E::KeyPress(Key::Space), E::KeyPress(Key::A)}},
            {9, {E::KeyRelease(Key::A), E::Wheel({0.5f, -2.0f}), E::Wheel({0.0f, 1.0f})}},
            {10, {E::Down(3, {300, 300}), E::Cancel(3), E::Down(4, {310, 310})}},
        }));
        input.AddSource(std::make_unique<BurstSource>(std::map<int64_t, std::vector<E>>{
            {2, {E::Down(0, {20, 20})}},
            {5, {E::Move(0, {21, 21}), E::Up(0, {22, 22}), E::Down(0, {23, 23}), E::Up(0, {23, 23})}},
            {12, {E::Down(1, {1.0f / 3.0f, 2.0f / 3.0f})}},
        }));
      },
      [](Application& app, Input& input) {
        const int64_t next = app.GetTime().frameCount + 1;
        if (next == 8) input.Push(E::Down(0, {400, 400}));  // from code: a source of its own
        if (next == 11) input.Push(E::Up(0, {401, 401}));
        if (next == 15) input.SetScreenSize(720, 1280);
      });
  ExpectSameFrames(s, Replay(s.recording, kFrames));
  EXPECT_EQ(s.warnings, 0);
  // The header is kept, the first line gives the screen, and moves in a row are written once.
  EXPECT_EQ(s.recording.rfind("# a test\n0.000 frame 0.016666666666666666\n0.016667 screen 540 960\n", 0), 0u)
      << s.recording;
  EXPECT_EQ(s.recording.find("51 52"), std::string::npos) << s.recording;
  EXPECT_NE(s.recording.find("screen 720 1280"), std::string::npos) << s.recording;
}

TEST(InputRecorderTest, AWindowsUnevenFramesPlayBackWithTheirLengths) {
  // Frames of 4 to 100 ms, as a busy machine gives them, some of them alike in a row.
  auto length = [](int i) { return 0.004 + static_cast<double>((i / 3) * 7919 % 97) / 1000.0; };
  ScriptInput taps;
  for (int i = 0; i < 10; ++i) taps.Tap(0.05 * i, 10.0f * i, 20.0f);
  taps.Down(0.5, 1, 5, 5).Move(0.51, 1, 6, 6).Move(0.52, 1, 7, 7);
  for (int i = 11; i < 24; ++i) taps.Tap(0.05 * i, 10.0f * i, 20.0f);
  taps.Up(1.2, 1, 8, 8);
  for (int i = 25; i < 40; ++i) taps.Tap(0.05 * i, 10.0f * i, 20.0f);
  const int kFrames = 120;
  const Session s = Record(
      kFrames, [&](Input& input) { input.AddSource(std::make_unique<ScriptInput>(taps)); }, {}, length);
  const std::vector<std::string> replayed = Replay(s.recording, kFrames);
  ExpectSameFrames(s, replayed);
  // One length line per change.
  int changes = 1;
  for (int i = 1; i < kFrames; ++i) changes += length(i) != length(i - 1);
  int lines = 0;
  for (size_t at = s.recording.find(" frame "); at != std::string::npos; at = s.recording.find(" frame ", at + 1))
    ++lines;
  EXPECT_EQ(lines, changes) << s.recording;
}

TEST(InputRecorderTest, FingerNumbersComeBackSoThatEndlessTapsFitTheScript) {
  // A bot taps with a new finger key every frame, two at once now and then: far more fingers
  // than a script can name, but never more than a few at a time.
  std::map<int64_t, std::vector<E>> taps;
  for (int f = 1; f <= 400; ++f) {
    const Vec2 p(static_cast<float>(f % 50) * 10.0f, 100.0f);
    taps[f] = {E::Down(2 * f, p), E::Up(2 * f, p)};
    if (f % 7 == 0) taps[f].insert(taps[f].end(), {E::Down(2 * f + 1, p + Vec2(5, 0)), E::Up(2 * f + 1, p)});
  }
  const Session s = Record(420, [&](Input& input) { input.AddSource(std::make_unique<BurstSource>(std::move(taps))); });
  EXPECT_EQ(s.warnings, 0);
  ExpectSameFrames(s, Replay(s.recording, 420));
}

TEST(InputRecorderTest, MoreFingersAtOnceThanAScriptNamesAreLeftOutWithAWarning) {
  std::vector<E> downs;
  for (int k = 0; k < ScriptInput::kMaxFingerId + 3; ++k) downs.push_back(E::Down(k, {1.0f * k, 1.0f}));
  const Session s = Record(3, [&](Input& input) {
    input.AddSource(std::make_unique<BurstSource>(std::map<int64_t, std::vector<E>>{{1, downs}}));
  });
  EXPECT_EQ(s.warnings, 1);
  // What was written is a sound script: the frame length, the screen and the 100 fingers it could name.
  EXPECT_EQ(ScriptInput::Parse(s.recording, "recording").Steps().size(), ScriptInput::kMaxFingerId + 3u);
}

TEST(InputRecorderTest, TimesAreShortAndLandInTheirFrame) {
  // Frame times of a 60 fps run as the application adds them up, and of a window's uneven frames.
  for (const double dt : {1.0 / 60.0, 1.0 / 144.0, 0.0123456789, 0.1}) {
    double previous = -1e300, now = 0.0;
    for (int frame = 1; frame <= 5000; ++frame) {
      now += dt;
      const std::string text = InputRecorder::TimeText(now, now, previous);
      const double v = std::stod(text);
      ASSERT_TRUE(ScriptInput::IsDue(v, now) && !ScriptInput::IsDue(v, previous))
          << "dt " << dt << " frame " << frame << ": " << text;
      previous = now;
    }
  }
  double t = 0.0;
  for (int i = 0; i < 90; ++i) t += 1.0 / 60.0;
  EXPECT_EQ(InputRecorder::TimeText(t, t, t - 1.0 / 60.0), "1.500");
  // Frames closer than the script's slack cannot be told apart; the exact time is written.
  EXPECT_EQ(InputRecorder::TimeText(2.0000001, 2.0000001, 2.0), "2.0000001");
}

TEST(InputRecorderTest, AFileThatCannotBeWrittenIsAClearError) {
  Application app(testing_support::QuietOptions());
  testing_support::TempDir dir;
  const std::string path = dir.File("no-such-folder/recording.txt");
  try {
    InputRecorder recorder(Input::Of(app), path);
    FAIL() << "no error";
  } catch (const InputRecorderError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write the input recording '" + path + "': No such file or directory");
  }
}

TEST(InputRecorderTest, RecordsIntoItsFileFrameByFrame) {
  Application app(testing_support::QuietOptions());
  testing_support::TempDir dir;
  const std::string path = dir.File("recording.txt");
  Input& input = Input::Of(app);
  input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Tap(0.05, 10, 20)));
  InputRecorder recorder(input, path, {"seed 3"});
  app.RunFrames(4);
  // Still recording: what came in so far is in the file already.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(
      text.str(),
      "# seed 3\n0.000 frame 0.016666666666666666\n0.016667 screen 540 960\n0.050 down 0 10 20\n0.050 up 0 10 20\n");
  EXPECT_EQ(recorder.Lines(), 4u);
}

}  // namespace
