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
//
// Times are seconds of game time (Time::time), in order; positions are pixels from the
// bottom-left of the screen. A line is applied in the first frame whose game time has reached
// its time, in file order. Fingers are named in the script by numbers from 0 to 99; each tap
// gets a name of its own, from 100 up, so taps never clash with each other or with named
// fingers. These are the script's names, not the touches' finger ids: the input system gives
// the ids (the first finger down while none is held is 0), so a script's finger 0 and the
// mouse held at the same time are two touches.
//
// A bad line throws ScriptInputError "FILE:LINE: what is wrong" while the script is read.
// The same timeline can be built in code:
//
//   input.AddSource(std::make_unique<ScriptInput>(ScriptInput().Tap(1.5, 120, 300).Down(2.0, 1, 100, 200)));

#include <map>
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
  enum class Verb { Tap, Down, Move, Up, Cancel, Key, Wheel };
  struct Step {
    double time = 0.0;  // seconds of game time
    Verb verb = Verb::Tap;
    int fingerId = 0;                        // the script's name for it; a tap's is given when the step is added
    Vec2 position{0.0f};                     // Wheel: y is the notches
    int line = 0;                            // the line in the file, or the step's number in a script built in code
    engine::Key key = engine::Key::Unknown;  // Key
  };

  static constexpr int kMaxFingerId = 99;
  static constexpr int kFirstTapFingerId = 100;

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
  ScriptInput& Wheel(double time, float notches);

  const std::string& Name() const { return name_; }
  const std::vector<Step>& Steps() const { return steps_; }
  size_t AppliedSteps() const { return next_; }
  bool Finished() const { return next_ == steps_.size(); }
  double EndTime() const { return steps_.empty() ? 0.0 : steps_.back().time; }

  void Poll(Input& input) override;

 private:
  void Add(Step step);
  [[noreturn]] void Fail(int line, const std::string& what) const;
  void ParseLine(std::string_view text, int line);

  std::string name_;
  std::vector<Step> steps_;
  std::map<int, int> down_;  // finger -> line of its down, while the script is built
  int nextTapId_ = kFirstTapFingerId;
  size_t next_ = 0;
};

}  // namespace engine
