#pragma once
// An input source that plays a timeline of touches, for tests, demos and headless runs:
//
//   # comments start with '#'; blank lines are fine
//   1.50 tap 120 300          # a touch that begins at 1.5 s and ends one frame later
//   2.0  down 1 100 200       # finger 1 touches down
//   2.1  move 1 110 260
//   2.3  up   1 110 260
//   2.5  cancel 2             # the system stops tracking finger 2
//   3.0  key Backquote        # a key pressed now and released one frame later (names: engine/input/key.h)
//   3.2  wheel -2             # the mouse wheel turned 2 notches toward the player (scroll down)
//   3.3  wheel 0 1            # ... and 1 notch to the right (the second number turns it sideways)
//   3.4  keydown Space        # a key pressed (and held) ...
//   3.9  keyup Space          # ... and released
//   4.0  point 200 300        # the pointer (mouse) moves there without touching
//   4.1  press 1 200 300      # pointer button 1 (0 primary, 1 secondary, 2 middle) pressed there ...
//   4.2  release 1 200 300    # ... and released
//   4.5  screen 720 1280      # the screen is now 720 x 1280 pixels (a window resized)
//   5.0  frame 0.0125         # from the frame after this time on, a headless run's frames last 0.0125 s
//
// Times are seconds of game time (Time::time), in order; positions are pixels from the
// bottom-left of the screen. A line is applied in the first frame whose game time has reached
// its time, in file order. Fingers are named in the script by numbers from 0 to 99; each tap
// gets a name of its own, from 100 up, so taps never clash with each other or with named
// fingers. These are the script's names, not the touches' finger ids: the input system gives
// the ids (the first finger down while none is held is 0), so a script's finger 0 and the
// mouse held at the same time are two touches.
//
// Recordings (--record, engine/input/input_recorder.h) are scripts of these lines; their times
// land in the frame they were recorded in (see IsDue). `frame` lines give the lengths of the
// recorded frames (a window's vary): the player of a script asks FrameLength before each frame;
// Poll passes over them.
//
// A bad line throws ScriptInputError "FILE:LINE: what is wrong" while the script is read.
// The same timeline can be built in code:
//
//   input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Tap(1.5, 120, 300).Down(2.0, 1, 100, 200)));

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class ScriptInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptInput final : public InputSource {
 public:
  enum class Verb { Tap, Down, Move, Up, Cancel, Key, Wheel, KeyDown, KeyUp, Point, Press, Release, Screen, Frame };
  struct Step {
    double time = 0.0;  // seconds of game time
    Verb verb = Verb::Tap;
    int fingerId = 0;  // the script's name for it (a tap's is given when the step is added); Press/Release: the button
    Vec2 position{0.0f};  // Wheel: the notches (x sideways, y away from the player); Screen: width and height
    int line = 0;         // the line in the file, or the step's number in a script built in code
    engine::Key key = engine::Key::Unknown;  // Key
    double seconds = 0.0;                    // Frame: the length of the frames from then on
  };

  static constexpr int kMaxFingerId = 99;
  static constexpr int kFirstTapFingerId = 100;
  static constexpr int kPointerButtons = 3;  // press / release BUTTON: 0 primary, 1 secondary, 2 middle
  // A step is applied in the first frame whose game time `now` makes this true.
  static bool IsDue(double stepTime, double now) { return stepTime <= now + kDueSlack; }

  // An empty script; `name` stands for the file in error messages.
  explicit ScriptInput(std::string name = "script");

  // Reads a script from text; `name` is the file name shown in errors.
  static ScriptInput Parse(std::string_view text, std::string name);
  // Reads a script file (errors name it by `path` as given).
  static ScriptInput Load(const std::string& path);

  // Appends a step; the same checks as for a file (times in order, fingers down before they
  // move) with the step's number in place of the line.
  ScriptInput& Tap(double time, float x, float y);
  ScriptInput& Down(double time, int fingerId, float x, float y);
  ScriptInput& Move(double time, int fingerId, float x, float y);
  ScriptInput& Up(double time, int fingerId, float x, float y);
  ScriptInput& Cancel(double time, int fingerId);
  ScriptInput& PressKey(double time, engine::Key key);
  ScriptInput& Wheel(double time, float notches, float sideways = 0.0f);
  ScriptInput& HoldKey(double time, engine::Key key);     // keydown
  ScriptInput& ReleaseKey(double time, engine::Key key);  // keyup
  ScriptInput& Point(double time, float x, float y);
  ScriptInput& Press(double time, int button, float x, float y);
  ScriptInput& Release(double time, int button, float x, float y);
  ScriptInput& Screen(double time, int width, int height);
  ScriptInput& Frame(double time, double seconds);

  // The length the frame that follows game time `now` should have: that of the last `frame`
  // line due at `now` (IsDue), or none when no such line came yet. Ask before every frame.
  std::optional<double> FrameLength(double now);

  const std::string& Name() const { return name_; }
  const std::vector<Step>& Steps() const { return steps_; }
  size_t AppliedSteps() const { return next_; }
  bool Finished() const { return next_ == steps_.size(); }
  double EndTime() const { return steps_.empty() ? 0.0 : steps_.back().time; }

  void Poll(Input& input) override;

 private:
  // Frame times add up inexactly: a step is due once the game time is within this of its time.
  static constexpr double kDueSlack = 1e-6;

  void Add(Step step);
  [[noreturn]] void Fail(int line, const std::string& what) const;
  void ParseLine(std::string_view text, int line);
  void ExpectWords(const std::vector<std::string_view>& words, size_t count, std::string_view form, int line) const;
  ScriptInput& AddKey(double time, Verb verb, engine::Key key);

  std::string name_;
  std::vector<Step> steps_;
  std::map<int, int> down_;  // finger -> line of its down, while the script is built
  int nextTapId_ = kFirstTapFingerId;
  size_t next_ = 0;
  size_t nextFrameStep_ = 0;
  std::optional<double> frameLength_;
};

}  // namespace engine
