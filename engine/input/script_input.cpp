/*
 * Turns a timeline, read from text or built by chained calls, into a list of steps in time order,
 * and plays it into the input system as game time reaches each step. Load hands its text to Parse,
 * which gives ParseLine one line at a time; parsed lines and builder calls alike end in Add, which
 * checks a step against the ones before it and appends it. Two cursors then walk the finished list
 * separately: FrameLength for the loop that runs the frames, Poll for the events. Both only move
 * forward and stop at the first step that is not due, so they depend on the time order Add
 * enforces. A step that fails a check throws, so Parse never returns part of a script.
 */
#include "engine/input/script_input.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Shown when a line has no verb or an unknown one. Nothing ties this list to the branches of
// ParseLine, so a new verb has to be added in both places.
constexpr std::string_view kForms =
    "'tap X Y', 'down ID X Y', 'move ID X Y', 'up ID X Y', 'cancel ID', 'key NAME', 'wheel NOTCHES', "
    "'keydown NAME', 'keyup NAME', 'point X Y', 'press BUTTON X Y', 'release BUTTON X Y', 'screen W H' or "
    "'frame SECONDS'";

// A word from the file, quoted for a message (long words cut short).
// A word of the script as an error shows it: cut short, and bytes that are no printable ASCII
// written as \xNN, so that a broken file never sends raw bytes to the terminal.
std::string Quote(std::string_view word) {
  // The cut counts bytes of the input, before escaping, so 40 unprintable bytes still come out as
  // 160 characters.
  constexpr size_t kMax = 40;
  const bool cut = word.size() > kMax;
  if (cut) word = word.substr(0, kMax);
  std::string out = "'";
  for (const char ch : word) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and give a
    // bad index into kHex. As unsigned it splits into 12 and 3 and is written \xC3.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7f) {
      out += ch;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out + (cut ? "...'" : "'");
}

// Streams a number for error messages in the default format, so 1.5 stays "1.5" where
// std::to_string would give "1.500000". Only six significant digits are kept, so two close times
// can look the same in a message.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Splits at whitespace by skipping a run of it, then taking the run of other characters; empty
// words are never returned. A carriage return counts as whitespace, so lines ending in \r\n parse
// like the others. The words are views into `text` and last only as long as it does.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Succeeds only when the whole word is a finite number: "1.5s" stops before the end and is
// refused, and the isfinite test is needed because from_chars accepts "inf" and "nan". It ignores
// the locale, so the decimal sign is a point on every machine. `out` may have been changed even
// when the result is false.
bool ParseDouble(std::string_view word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The word must be used up to its end, so "1.5" is refused instead of being read as 1. A value too
// large for an int fails through `ec`.
bool ParseInt(std::string_view word, int& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The word for a verb as scripts write it, used by Add in messages. There is no default case,
// which lets a compiler warn when a new verb is left out; the "?" is only reached by a value
// outside the enum.
std::string_view VerbName(ScriptInput::Verb verb) {
  switch (verb) {
    case ScriptInput::Verb::Tap:
      return "tap";
    case ScriptInput::Verb::Down:
      return "down";
    case ScriptInput::Verb::Move:
      return "move";
    case ScriptInput::Verb::Up:
      return "up";
    case ScriptInput::Verb::Cancel:
      return "cancel";
    case ScriptInput::Verb::Key:
      return "key";
    case ScriptInput::Verb::Wheel:
      return "wheel";
    case ScriptInput::Verb::KeyDown:
      return "keydown";
    case ScriptInput::Verb::KeyUp:
      return "keyup";
    case ScriptInput::Verb::Point:
      return "point";
    case ScriptInput::Verb::Press:
      return "press";
    case ScriptInput::Verb::Release:
      return "release";
    case ScriptInput::Verb::Screen:
      return "screen";
    case ScriptInput::Verb::Frame:
      return "frame";
  }
  return "?";
}

std::string FingerIdRule() { return "a whole number from 0 to " + std::to_string(ScriptInput::kMaxFingerId); }

}  // namespace

ScriptInput::ScriptInput(std::string name) : name_(std::move(name)) {}

// Never returns, and callers lean on that: ParseLine, for example, reads the optional key right
// after a failed lookup would have ended here.
void ScriptInput::Fail(int line, const std::string& what) const {
  throw ScriptInputError(name_ + ":" + std::to_string(line) + ": " + what);
}

// Cuts the text at newlines and counts lines from 1, blank and comment lines included, so that
// errors name the line an editor shows.
ScriptInput ScriptInput::Parse(std::string_view text, std::string name) {
  ScriptInput script(std::move(name));
  int line = 0;
  size_t start = 0;
  // The test is <= so that a last line without a newline is handled by the same path. For "a\nb"
  // (size 3) start goes 0, 2, 4 and the loop ends; text ending in a newline yields one more empty
  // line, which ParseLine ignores.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    script.ParseLine(text.substr(start, end - start), line);
    start = end + 1;
  }
  return script;
}

ScriptInput ScriptInput::Load(const std::string& path) {
  std::error_code ec;
  // Checked first because some platforms let a folder be opened like a file. With `ec` the call
  // does not throw; a path that does not exist gives false here and fails at the open below.
  if (std::filesystem::is_directory(path, ec)) throw ScriptInputError(path + ": is a folder, not an input script");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ScriptInputError(path + ": cannot open the input script");
  std::ostringstream text;
  // An empty file leaves `text` empty, and Parse then returns a script without steps.
  text << file.rdbuf();
  if (file.bad()) throw ScriptInputError(path + ": cannot read the input script");
  if (text.str().find('\0') != std::string::npos)
    throw ScriptInputError(path + ": is not a text file (an input script holds lines of text)");
  return Parse(text.str(), path);
}

// Throws unless the line has exactly `count` words, with the time and the verb counted in. The
// message leaves the time out, so "2.0 down 1" reports got 'down 1'.
void ScriptInput::ExpectWords(const std::vector<std::string_view>& words, size_t count, std::string_view form,
                              int line) const {
  if (words.size() == count) return;
  std::string got;
  for (size_t i = 1; i < words.size(); ++i) got += (i > 1 ? " " : "") + std::string(words[i]);
  Fail(line, "expected '" + std::string(form) + "', got " + Quote(got));
}

// Reads one line into a Step and hands it to Add. Verbs with a form of their own (keys, wheel,
// screen, frame) are finished inside their branch; the rest only set `verb` and `form` there and
// share the reading of ID or BUTTON and X Y at the end.
void ScriptInput::ParseLine(std::string_view text, int line) {
  // The comment is cut off before the split, so a '#' ends the line wherever it stands, even
  // inside a word.
  if (const size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
  const std::vector<std::string_view> words = Words(text);
  if (words.empty()) return;

  Step step;
  step.line = line;
  if (!ParseDouble(words[0], step.time))
    Fail(line, "expected a time in seconds at the start of the line, got " + Quote(words[0]));
  if (words.size() < 2) Fail(line, std::string("expected ") + std::string(kForms) + " after the time");

  const std::string_view verb = words[1];
  std::string_view form;
  if (verb == "tap") {
    step.verb = Verb::Tap, form = "tap X Y";
  } else if (verb == "down") {
    step.verb = Verb::Down, form = "down ID X Y";
  } else if (verb == "move") {
    step.verb = Verb::Move, form = "move ID X Y";
  } else if (verb == "up") {
    step.verb = Verb::Up, form = "up ID X Y";
  } else if (verb == "cancel") {
    step.verb = Verb::Cancel, form = "cancel ID";
  } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
    step.verb = verb == "key" ? Verb::Key : verb == "keydown" ? Verb::KeyDown : Verb::KeyUp;
    ExpectWords(words, 3, std::string(verb) + " NAME", line);
    const std::optional<Key> key = EnumFromString<Key>(words[2]);
    // By name only: a number is no key name.
    if (!key || !std::isalpha(static_cast<unsigned char>(words[2][0])) || *key == Key::Unknown)
      Fail(line, "unknown key " + Quote(words[2]) + "; keys are named like Backquote, Escape, Space, A, Digit1");
    step.key = *key;
    Add(step);
    return;
  } else if (verb == "wheel") {
    step.verb = Verb::Wheel;
    // Reached with neither 3 nor 4 words, so this call always throws; the 3 only picks the check
    // that fails.
    if (words.size() != 3 && words.size() != 4) ExpectWords(words, 3, "wheel NOTCHES [SIDEWAYS]", line);
    double notches = 0.0, sideways = 0.0;
    if (!ParseDouble(words[2], notches)) Fail(line, "NOTCHES must be a number, got " + Quote(words[2]));
    if (words.size() == 4 && !ParseDouble(words[3], sideways))
      Fail(line, "SIDEWAYS must be a number of notches, got " + Quote(words[3]));
    // The file gives the up and down notches first, but they belong in y: "wheel 0 1" becomes x =
    // 1, y = 0.
    step.position = Vec2(static_cast<float>(sideways), static_cast<float>(notches));
    Add(step);
    return;
  } else if (verb == "screen") {
    step.verb = Verb::Screen;
    ExpectWords(words, 4, "screen W H", line);
    int w = 0, h = 0;
    if (!ParseInt(words[2], w) || w <= 0)
      Fail(line, "W must be a positive whole number of pixels, got " + Quote(words[2]));
    if (!ParseInt(words[3], h) || h <= 0)
      Fail(line, "H must be a positive whole number of pixels, got " + Quote(words[3]));
    step.position = Vec2(static_cast<float>(w), static_cast<float>(h));
    Add(step);
    return;
  } else if (verb == "frame") {
    step.verb = Verb::Frame;
    ExpectWords(words, 3, "frame SECONDS", line);
    if (!ParseDouble(words[2], step.seconds) || step.seconds < 0.0)
      Fail(line, "SECONDS must be a number of seconds from 0 up, got " + Quote(words[2]));
    Add(step);
    return;
  } else if (verb == "point") {
    step.verb = Verb::Point, form = "point X Y";
  } else if (verb == "press" || verb == "release") {
    step.verb = verb == "press" ? Verb::Press : Verb::Release;
    form = verb == "press" ? "press BUTTON X Y" : "release BUTTON X Y";
  } else {
    Fail(line, "expected " + std::string(kForms) + ", got " + Quote(verb));
  }

  // Only the finger verbs, point, press and release get this far. The flags give the word count:
  // tap and point 2 + 2 = 4, cancel 2 + 1 = 3, and down, move, up, press and release 2 + 1 + 2 =
  // 5. A new verb that falls through to here must fit them.
  const bool button = step.verb == Verb::Press || step.verb == Verb::Release;
  const bool hasId = step.verb != Verb::Tap && step.verb != Verb::Point;
  const bool hasPosition = step.verb != Verb::Cancel;
  ExpectWords(words, 2 + (hasId ? 1 : 0) + (hasPosition ? 2 : 0), form, line);
  size_t at = 2;
  if (button) {
    if (!ParseInt(words[at], step.fingerId) || step.fingerId < 0 || step.fingerId >= kPointerButtons)
      Fail(line, "BUTTON must be 0 (primary), 1 (secondary) or 2 (middle), got " + Quote(words[at]));
    ++at;
  } else if (hasId) {
    if (!ParseInt(words[at], step.fingerId) || step.fingerId < 0 || step.fingerId > kMaxFingerId)
      Fail(line, "ID must be " + FingerIdRule() + ", got " + Quote(words[at]));
    ++at;
  }
  if (hasPosition) {
    double x = 0.0, y = 0.0;
    if (!ParseDouble(words[at], x)) Fail(line, "X must be a number of pixels, got " + Quote(words[at]));
    if (!ParseDouble(words[at + 1], y)) Fail(line, "Y must be a number of pixels, got " + Quote(words[at + 1]));
    step.position = Vec2(static_cast<float>(x), static_cast<float>(y));
  }
  Add(step);
}

// The one way into steps_. It repeats range checks ParseLine has made because builder calls come
// here directly, and it alone checks a step against earlier ones. All checks come before the
// push_back, so a refused step is never appended.
void ScriptInput::Add(Step step) {
  const int line = step.line;
  // Must come before the comparisons below: each of them is false for NaN, which would slip
  // through and break the time order.
  if (!std::isfinite(step.time)) Fail(line, "the time must be a number of seconds");
  if (step.time < 0.0) Fail(line, "the time must not be negative, got " + Number(step.time));
  // Equal times are allowed and keep the order they were added in: after a step at 2.0, another at
  // 2.0 is fine and one at 1.9 throws.
  if (!steps_.empty() && step.time < steps_.back().time)
    Fail(line, "time " + Number(step.time) + " is earlier than " + Number(steps_.back().time) + " on line " +
                   std::to_string(steps_.back().line) + "; times must not decrease");
  if (!std::isfinite(step.position.x) || !std::isfinite(step.position.y))
    Fail(line, "the position must be a number of pixels");

  const std::string what = std::string(VerbName(step.verb));
  const bool finger = step.verb == Verb::Tap || step.verb == Verb::Down || step.verb == Verb::Move ||
                      step.verb == Verb::Up || step.verb == Verb::Cancel;
  if (step.verb == Verb::Press || step.verb == Verb::Release) {
    if (step.fingerId < 0 || step.fingerId >= kPointerButtons)
      Fail(line, "BUTTON must be 0, 1 or 2, got " + std::to_string(step.fingerId));
  } else if (step.verb == Verb::Frame) {
    if (!std::isfinite(step.seconds) || step.seconds < 0.0) Fail(line, "a frame lasts 0 seconds or more");
  } else if (step.verb == Verb::Screen) {
    if (!(step.position.x >= 1.0f && step.position.y >= 1.0f)) Fail(line, "the screen size must be positive");
  } else if (!finger) {
    // no finger
  } else if (step.verb == Verb::Tap) {
    // Replaces whatever number the step came with. Taps count up from 100, above the largest
    // number a script may name, and need no entry in down_ because each begins and ends within its
    // own step.
    step.fingerId = nextTapId_++;
  } else {
    if (step.fingerId < 0 || step.fingerId > kMaxFingerId)
      Fail(line, "ID must be " + FingerIdRule() + ", got " + std::to_string(step.fingerId));
    auto it = down_.find(step.fingerId);
    if (step.verb == Verb::Down) {
      if (it != down_.end())
        Fail(line, "finger " + std::to_string(step.fingerId) + " is already down (since line " +
                       std::to_string(it->second) + ")");
      down_[step.fingerId] = line;
    } else {
      if (it == down_.end())
        Fail(line, "'" + what + "' of finger " + std::to_string(step.fingerId) + ", which is not down");
      if (step.verb != Verb::Move) down_.erase(it);
    }
  }
  steps_.push_back(step);
}

// This and the builder calls below number their step by its place in the script, from 1, where a
// file would give the line. They return the script so that calls can be chained, and throw as a
// bad line does.
ScriptInput& ScriptInput::Tap(double time, float x, float y) {
  Add({time, Verb::Tap, 0, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Down(double time, int fingerId, float x, float y) {
  Add({time, Verb::Down, fingerId, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Move(double time, int fingerId, float x, float y) {
  Add({time, Verb::Move, fingerId, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Up(double time, int fingerId, float x, float y) {
  Add({time, Verb::Up, fingerId, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Cancel(double time, int fingerId) {
  Add({time, Verb::Cancel, fingerId, {0.0f, 0.0f}, static_cast<int>(steps_.size()) + 1});
  return *this;
}

ScriptInput& ScriptInput::AddKey(double time, Verb verb, Key key) {
  Step step{time, verb, 0, {0.0f, 0.0f}, static_cast<int>(steps_.size()) + 1, key};
  // Add does not look at keys, so the range is checked here. Unknown is 0 and kKeyCount is one
  // past the last key, so both ends are refused, as is any other number cast to Key.
  if (static_cast<int>(key) <= 0 || static_cast<int>(key) >= kKeyCount) Fail(step.line, "unknown key");
  Add(step);
  return *this;
}
ScriptInput& ScriptInput::PressKey(double time, Key key) { return AddKey(time, Verb::Key, key); }
ScriptInput& ScriptInput::HoldKey(double time, Key key) { return AddKey(time, Verb::KeyDown, key); }
ScriptInput& ScriptInput::ReleaseKey(double time, Key key) { return AddKey(time, Verb::KeyUp, key); }
ScriptInput& ScriptInput::Point(double time, float x, float y) {
  Add({time, Verb::Point, 0, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Press(double time, int button, float x, float y) {
  Add({time, Verb::Press, button, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Release(double time, int button, float x, float y) {
  Add({time, Verb::Release, button, {x, y}, static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Screen(double time, int width, int height) {
  // The size travels in the float position and Poll turns it back into ints; whole numbers up to
  // 16777216 survive that unchanged.
  Add({time,
       Verb::Screen,
       0,
       {static_cast<float>(width), static_cast<float>(height)},
       static_cast<int>(steps_.size()) + 1});
  return *this;
}
ScriptInput& ScriptInput::Wheel(double time, float notches, float sideways) {
  Add({time, Verb::Wheel, 0, {sideways, notches}, static_cast<int>(steps_.size()) + 1});
  return *this;
}

ScriptInput& ScriptInput::Frame(double time, double seconds) {
  Step step{time, Verb::Frame, 0, {0.0f, 0.0f}, static_cast<int>(steps_.size()) + 1};
  step.seconds = seconds;
  Add(step);
  return *this;
}

// Moves its own cursor over all steps due at `now` and remembers the last frame length met. With
// frame 0.02 at time 0 and frame 0.0125 at time 1, it returns 0.02 until `now` reaches 1 and
// 0.0125 from then on. It cannot share Poll's cursor: whichever ran first would use up steps the
// other still needs. Asking again with the same or an earlier time gives the same answer.
std::optional<double> ScriptInput::FrameLength(double now) {
  for (; nextFrameStep_ < steps_.size() && IsDue(steps_[nextFrameStep_].time, now); ++nextFrameStep_)
    if (steps_[nextFrameStep_].verb == Verb::Frame) frameLength_ = steps_[nextFrameStep_].seconds;
  return frameLength_;
}

void ScriptInput::Poll(Input& input) {
  const double now = input.App().GetTime().time;
  // Applies every step that has come due since the last call, so a long frame takes in several at
  // once, in script order. At 2.05 a step at 2.0 is pushed and one at 2.1 waits; stopping there is
  // right because no later step can have an earlier time.
  for (; next_ < steps_.size() && IsDue(steps_[next_].time, now); ++next_) {
    const Step& s = steps_[next_];
    switch (s.verb) {
      case Verb::Tap:
        // Both at once: the input system shows the touch as begun now and ended next frame.
        input.Push(InputEvent::Down(s.fingerId, s.position));
        input.Push(InputEvent::Up(s.fingerId, s.position));
        break;
      case Verb::Down:
        input.Push(InputEvent::Down(s.fingerId, s.position));
        break;
      case Verb::Move:
        input.Push(InputEvent::Move(s.fingerId, s.position));
        break;
      case Verb::Up:
        input.Push(InputEvent::Up(s.fingerId, s.position));
        break;
      case Verb::Cancel:
        input.Push(InputEvent::Cancel(s.fingerId));
        break;
      case Verb::Key:
        // Like a tap: pressed now, released next frame.
        input.Push(InputEvent::KeyPress(s.key));
        input.Push(InputEvent::KeyRelease(s.key));
        break;
      case Verb::Wheel:
        input.Push(InputEvent::Wheel(s.position));
        break;
      case Verb::KeyDown:
        input.Push(InputEvent::KeyPress(s.key));
        break;
      case Verb::KeyUp:
        input.Push(InputEvent::KeyRelease(s.key));
        break;
      case Verb::Point:
        input.Push(InputEvent::PointerMoveTo(s.position));
        break;
      case Verb::Press:
        input.Push(InputEvent::PointerPress(s.fingerId, s.position));
        break;
      case Verb::Release:
        input.Push(InputEvent::PointerRelease(s.fingerId, s.position));
        break;
      case Verb::Screen:
        // Before the frame's touches are made, so cameras and the UI see the size in this frame.
        input.SetScreenSize(static_cast<int>(s.position.x), static_cast<int>(s.position.y));
        break;
      case Verb::Frame:
        break;  // for the loop that runs the frames (FrameLength)
    }
  }
}

}  // namespace engine
