#include "engine/input/input_recorder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/application.h"
#include "engine/data/enum.h"
#include "engine/input/script_input.h"

namespace engine {

namespace {

double Parse(const std::string& text) {
  double v = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// A pixel or notch value as short as it reads back (as a script reads it: a double made a float).
std::string FloatText(float f) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  std::string text(buffer, end);
  if (static_cast<float>(Parse(text)) == f) return text;
  auto [end2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(f));
  return std::string(buffer, end2);
}

std::string Position(Vec2 p) { return FloatText(p.x) + " " + FloatText(p.y); }

bool IsEdgeKind(InputEvent::Kind kind) {
  return kind == InputEvent::Kind::FingerDown || kind == InputEvent::Kind::FingerUp ||
         kind == InputEvent::Kind::FingerCancel;
}

bool IsFinger(InputEvent::Kind kind) { return IsEdgeKind(kind) || kind == InputEvent::Kind::FingerMove; }

}  // namespace

InputRecorder::InputRecorder(Input& input, const std::string& path, const std::vector<std::string>& header)
    : input_(input), file_(std::make_unique<std::ofstream>()), out_(file_.get()), path_(path) {
  file_->open(path, std::ios::binary | std::ios::trunc);
  if (!*file_) {
    const int err = errno;
    throw InputRecorderError("cannot write the input recording '" + path + "'" +
                             (err ? std::string(": ") + std::strerror(err) : std::string()));
  }
  Start(header);
  if (!*out_) throw InputRecorderError("cannot write the input recording '" + path + "'");
}

InputRecorder::InputRecorder(Input& input, std::ostream& out, const std::vector<std::string>& header)
    : input_(input), out_(&out), path_("the input recording") {
  Start(header);
}

InputRecorder::~InputRecorder() {
  input_.SetFrameObserver(nullptr);
  out_->flush();
}

void InputRecorder::Start(const std::vector<std::string>& header) {
  for (const std::string& line : header) *out_ << "# " << line << '\n';
  out_->flush();
  input_.SetFrameObserver([this](const std::vector<Input::SourcedEvent>& events) { OnFrame(events); });
}

std::string InputRecorder::TimeText(double time, double now, double previous) {
  auto lands = [&](double v) { return ScriptInput::IsDue(v, now) && !ScriptInput::IsDue(v, previous); };
  for (int decimals : {3, 4, 6, 9}) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, time);
    if (lands(Parse(buffer))) return buffer;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, time);
  return std::string(buffer, end);
}

int InputRecorder::NameOf(const FingerKey& key, int64_t frame) {
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second.name;
  for (int name = 0; name <= ScriptInput::kMaxFingerId; ++name) {
    const bool taken =
        std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.name == name; });
    if (taken) continue;
    fingers_[key] = Finger{name, false, frame};
    return name;
  }
  return -1;
}

std::string InputRecorder::Line(const InputEvent& e, const FingerKey& key, int64_t frame) {
  using Kind = InputEvent::Kind;
  if (IsFinger(e.kind)) {
    // What the input system does with an event of a finger depends only on the events of that
    // finger before it: a second down is a move there, and a move, release or cancel of a
    // finger that is not down does nothing (a script does not allow them, so they are left out).
    auto known = fingers_.find(key);
    const bool down = known != fingers_.end() && known->second.down;
    if (e.kind != Kind::FingerDown && !down) return {};
    const int name = NameOf(key, frame);
    if (name < 0) {
      if (!warnedFull_)
        input_.App().GetLog().Warning("InputRecorder: more than " + std::to_string(ScriptInput::kMaxFingerId + 1) +
                                      " fingers at once cannot be recorded; the recording leaves some out and will "
                                      "not play back exactly");
      warnedFull_ = true;
      return {};
    }
    Finger& f = fingers_[key];
    const bool edge = IsEdgeKind(e.kind) && !(e.kind == Kind::FingerDown && down);
    // Conservatively, every press, release and cancel holds the finger's later events back a frame.
    f.busyUntil = edge ? std::max(f.busyUntil, frame - 1) + 1 : std::max(f.busyUntil, frame);
    const std::string id = std::to_string(name);
    switch (e.kind) {
      case Kind::FingerDown:
        f.down = true;
        return (down ? "move " : "down ") + id + " " + Position(e.position);
      case Kind::FingerMove:
        return "move " + id + " " + Position(e.position);
      case Kind::FingerUp:
        f.down = false;
        return "up " + id + " " + Position(e.position);
      default:
        f.down = false;
        return "cancel " + id;
    }
  }
  switch (e.kind) {
    case Kind::PointerMove:
      return "point " + Position(e.position);
    case Kind::PointerDown:
    case Kind::PointerUp:
      // A button the input system does not know only moves the pointer.
      if (e.id < 0 || e.id >= ScriptInput::kPointerButtons) return "point " + Position(e.position);
      return std::string(e.kind == Kind::PointerDown ? "press " : "release ") + std::to_string(e.id) + " " +
             Position(e.position);
    case Kind::KeyDown:
    case Kind::KeyUp: {
      if (e.id <= 0 || e.id >= kKeyCount) return {};  // the input system ignores it too
      return std::string(e.kind == Kind::KeyDown ? "keydown " : "keyup ") +
             std::string(EnumToString(static_cast<Key>(e.id)));
    }
    case Kind::Scroll:
      return "wheel " + FloatText(e.position.y) + (e.position.x != 0.0f ? " " + FloatText(e.position.x) : "");
    default:
      return {};
  }
}

void InputRecorder::OnFrame(const std::vector<Input::SourcedEvent>& events) {
  const Time& t = input_.App().GetTime();
  const int64_t frame = t.frameCount;
  const double previous = lastTime_, beforePrevious = timeBefore_;
  timeBefore_ = lastTime_;
  lastTime_ = t.time;
  // The frame's length goes at its start: a player asks for it before running the frame.
  std::string lengthLine;
  if (t.unscaledDeltaTime != lastFrameLength_) {
    lastFrameLength_ = t.unscaledDeltaTime;
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, t.unscaledDeltaTime);
    lengthLine = TimeText(previous, previous, beforePrevious) + " frame " + std::string(buffer, end) + "\n";
  }
  // Fingers whose last events the input system has surely taken in give their numbers back.
  std::erase_if(fingers_, [&](const auto& f) { return !f.second.down && frame > f.second.busyUntil; });

  std::vector<std::string> lines;
  if (input_.ScreenWidth() != screenW_ || input_.ScreenHeight() != screenH_) {
    screenW_ = input_.ScreenWidth();
    screenH_ = input_.ScreenHeight();
    lines.push_back("screen " + std::to_string(screenW_) + " " + std::to_string(screenH_));
  }
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i].event;
    // A move followed at once by another move of the same finger (or the pointer) is taken in as the later one.
    if (i + 1 < events.size()) {
      const Input::SourcedEvent& next = events[i + 1];
      const bool sameFinger = e.kind == InputEvent::Kind::FingerMove && next.event.kind == e.kind &&
                              next.source == events[i].source && next.event.id == e.id;
      const bool samePointer = e.kind == InputEvent::Kind::PointerMove && next.event.kind == e.kind;
      if (sameFinger || samePointer) continue;
    }
    std::string line = Line(e, {events[i].source, e.id}, frame);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (lines.empty() && lengthLine.empty()) return;
  if (!lengthLine.empty()) Write(lengthLine);
  const std::string time = TimeText(t.time, t.time, previous);
  for (const std::string& line : lines) Write(time + " " + line + "\n");
  out_->flush();
  if (!*out_ && !failed_) {
    failed_ = true;
    input_.App().GetLog().Error("InputRecorder: writing " + path_ + " failed; the recording is cut short here");
  }
}

void InputRecorder::Write(const std::string& text) {
  *out_ << text;
  ++lines_;
}

}  // namespace engine
