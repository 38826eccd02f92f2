#pragma once
// Records what an input system takes in, from every source (the window, a script, the bot,
// code), as an input script (engine/input/script_input.h) that plays the same events in the
// same frames:
//
//   InputRecorder recorder(Input::Of(app), "session.txt", {"seed 7"});  // throws when it cannot write
//   ... run frames ...
//   // later: input.AddSource(std::make_unique<ScriptInput>(ScriptInput::Load("session.txt")));
//
// With the same seed, assets and frame times (a headless run's are fixed), the played script
// gives the same touches, pointer, keys, wheel and screen size in every frame, so the run
// repeats exactly. Each line carries the game time of the frame its event came in, written as
// short as it can be while it still lands in that frame on playback (ScriptInput::IsDue).
//
// - Fingers: each (source, finger key) pair is named by a script finger number (0-99), the
//   lowest free one; a number is used again only once everything of its last finger has been
//   taken in (the input system may hold edges back a frame or more), so the one-edge rule and
//   the finger ids come out the same on playback. More than 100 fingers in use at once cannot
//   be named: the extra ones are left out, with a warning in the log.
// - A frame's moves of one finger (or of the pointer) in a row are written as the last one:
//   the input system would take them in as one.
// - `screen W H` is written in the first frame and whenever the screen size changes.
// - `frame SECONDS` is written at the start of the first frame and whenever a frame is longer
//   or shorter than the one before (a window's frames last as long as the machine took), so a
//   headless run that plays the recording runs the same frames (see ScriptInput::FrameLength).
// - Each frame's lines are flushed at once, so a run that crashes keeps its input up to then.
//   A write that fails is logged once as an error.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class InputRecorderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputRecorder {
 public:
  // Records into the file at `path` (made or emptied now); throws InputRecorderError, naming
  // the file and why, when it cannot be written. `header` lines are written first, as comments.
  InputRecorder(Input& input, const std::string& path, const std::vector<std::string>& header = {});
  // Records into `out`, which must outlive the recorder.
  InputRecorder(Input& input, std::ostream& out, const std::vector<std::string>& header = {});
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Script lines written so far (comments not counted).
  size_t Lines() const { return lines_; }

  // The shortest text for `time` that a script applies in the frame at `now` and not in the
  // frame before, at `previous` (the exact value when no shorter text does).
  static std::string TimeText(double time, double now, double previous);

 private:
  struct Finger {
    int name = 0;
    bool down = false;
    int64_t busyUntil = 0;  // the last frame in which the input system may still take in one of its events
  };
  using FingerKey = std::pair<uint64_t, int>;

  void Start(const std::vector<std::string>& header);
  void OnFrame(const std::vector<Input::SourcedEvent>& events);
  // The script's number for a source's finger, or -1 when all are in use.
  int NameOf(const FingerKey& key, int64_t frame);
  std::string Line(const InputEvent& e, const FingerKey& key, int64_t frame);
  void Write(const std::string& text);

  Input& input_;
  std::unique_ptr<std::ofstream> file_;
  std::ostream* out_;
  std::string path_;
  std::map<FingerKey, Finger> fingers_;
  int screenW_ = 0, screenH_ = 0;
  double lastTime_ = 0.0;          // game time of the frame before this one (the start of this one)
  double timeBefore_ = -1e300;     // ... and of the one before that
  double lastFrameLength_ = -1.0;  // as last written
  size_t lines_ = 0;
  bool failed_ = false;
  bool warnedFull_ = false;
};

}  // namespace engine
