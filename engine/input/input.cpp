/*
 * Turns raw events, pushed by sources or directly, into one frame's touches, pointer buttons, keys
 * and scroll. BeginFrame fixes the order: drop ended touches and last frame's edges, poll the
 * sources, tell the observer, apply held-back events and then new ones, publish. An event whose
 * finger, pointer or key already had an edge this frame goes back to waiting_. The touch, button
 * and key getters read that result, so their answers hold until the next BeginFrame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/core/camera.h"

namespace engine {

std::string_view ToString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

Input::Input(Application& app) : app_(&app) { app.AddSystem(*this, SystemOrder::Input); }

Input::~Input() { app_->RemoveSystem(*this); }

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount())
    throw std::out_of_range("GetTouch(" + std::to_string(index) + "): there are " + std::to_string(TouchCount()) +
                            " touches");
  return touches_[static_cast<size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Input::GetMouseButton(int button) const { return button >= 0 && button < kButtons && buttons_[button].held; }
bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < kButtons && buttons_[button].down; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < kButtons && buttons_[button].up; }

namespace {
// Refuses 0 as well as values past the end, so keys_ is only indexed from 1 to kKeyCount - 1.
bool KnownKey(Key key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCount; }
}  // namespace

bool Input::GetKey(Key key) const { return KnownKey(key) && keys_[static_cast<int>(key)].held; }
bool Input::GetKeyDown(Key key) const { return KnownKey(key) && keys_[static_cast<int>(key)].down; }
bool Input::GetKeyUp(Key key) const { return KnownKey(key) && keys_[static_cast<int>(key)].up; }

int Input::ScreenWidth() const { return app_->State<Screen>().width; }
int Input::ScreenHeight() const { return app_->State<Screen>().height; }

void Input::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("screen size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  Screen& screen = app_->State<Screen>();
  screen.width = width;
  screen.height = height;
}

void Input::RemoveSource(const InputSource& source) {
  for (Slot& s : sources_)
    if (s.source.get() == &source) {
      const Origin origin = s.origin;
      if (origin == pushing_) pushing_ = kGone;  // a source that lets itself go pushes nothing more
      // Erasing during the poll would shift the later slots and make the loop in PollSources skip
      // one.
      if (polling_)
        s.source.reset();  // compacted once the poll is over
      else
        std::erase_if(sources_, [&](const Slot& slot) { return slot.origin == origin; });
      // Its touches end with it: nothing it pushed is applied any more, and what it holds is cancelled.
      auto from = [&](const Queued& q) { return q.origin == origin; };
      // The queues are purged before the cancels are added, or those would be erased too. After a
      // removal inside a poll, the cancels are applied in the same BeginFrame.
      std::erase_if(incoming_, from);
      std::erase_if(waiting_, from);
      for (const Finger& f : fingers_)
        if (f.origin == origin && !f.touch.HasEnded()) incoming_.push_back({InputEvent::Cancel(f.key), origin});
      // The erase above can invalidate the range loop, so the search has to stop here.
      return;
    }
}

size_t Input::SourceCount() const {
  return static_cast<size_t>(
      std::count_if(sources_.begin(), sources_.end(), [](const Slot& s) { return s.source != nullptr; }));
}

void Input::Push(const InputEvent& event) {
  // Events a source pushes after removing itself in its own Poll carry kGone and are dropped.
  const Origin origin = polling_ ? pushing_ : kDirect;
  if (origin != kGone) incoming_.push_back({event, origin});
}

Input::Finger* Input::Find(Origin origin, int key) {
  for (Finger& f : fingers_)
    if (f.origin == origin && f.key == key && !f.touch.HasEnded()) return &f;
  return nullptr;
}

int Input::FreeFingerId() const {
  // Ended touches still listed keep their ids for this frame. With 0 and 2 taken, the result is 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == id; })) ++id;
  return id;
}

void Input::PollSources() {
  polling_ = true;
  // A source may add another source while polling: go by index.
  for (size_t i = 0; i < sources_.size(); ++i) {
    // Empty when a Poll in this pass removed it. A source added during the pass is polled in it
    // too, because the size is read again each time.
    if (!sources_[i].source) continue;
    pushing_ = sources_[i].origin;
    sources_[i].source->Poll(*this);
  }
  polling_ = false;
  pushing_ = kDirect;
  std::erase_if(sources_, [](const Slot& s) { return s.source == nullptr; });
}

void Input::BeginFrame() {
  const double now = app_->GetTime().unscaledTime;

  // Touches that ended last frame are gone; the others start the frame unchanged.
  std::erase_if(fingers_, [](const Finger& f) { return f.touch.HasEnded(); });
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.frameStart = f.touch.position;
    f.changed = false;
  }
  for (Button& b : mouse_) b.down = b.up = false;
  for (Button& b : keys_) b.down = b.up = false;
  scrollDelta_ = Vec2(0.0f);

  PollSources();
  if (observer_) {
    std::vector<SourcedEvent> seen;
    seen.reserve(incoming_.size());
    for (const Queued& q : incoming_) seen.push_back({q.event, q.origin});
    observer_(seen);
  }

  // Held-back events are older than the incoming ones, so they go first and the events of one
  // finger or key keep the order they were pushed in.
  std::vector<Queued> events = std::move(waiting_);
  waiting_.clear();
  events.insert(events.end(), incoming_.begin(), incoming_.end());
  incoming_.clear();

  // What had an edge this frame: a source's finger, the pointer, or a key.
  enum class Channel { Finger, Pointer, Key };
  using Edged = std::tuple<Channel, Origin, int>;
  std::vector<Edged> edged;
  for (const Queued& q : events) {
    const InputEvent& e = q.event;
    if (e.kind == InputEvent::Kind::Scroll) {
      scrollDelta_ += e.position;
      continue;
    }
    const bool pointer = e.kind == InputEvent::Kind::PointerMove || e.kind == InputEvent::Kind::PointerDown ||
                         e.kind == InputEvent::Kind::PointerUp;
    const bool keyboard = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
    // All pointer events share one channel: after a press on button 0, moves and other buttons
    // wait as well, which keeps the press position for the frame. Pointer and keys ignore the
    // source, while fingers with equal ids from two sources stay apart.
    const Edged key = pointer    ? Edged{Channel::Pointer, kDirect, 0}
                      : keyboard ? Edged{Channel::Key, kDirect, e.id}
                                 : Edged{Channel::Finger, q.origin, e.id};
    // Once one event waits, the later ones with the same key wait behind it. Down, move and up
    // pushed in one frame apply as down now, then move and up together in the next frame.
    if (std::find(edged.begin(), edged.end(), key) != edged.end()) {
      waiting_.push_back(q);
      continue;
    }
    const bool edge = pointer ? ApplyPointer(e) : keyboard ? ApplyKey(e) : Apply(e, q.origin, now);
    if (edge) edged.push_back(key);
  }
  if (waiting_.size() > kMaxWaitingEvents) {
    const size_t drop = waiting_.size() - kMaxWaitingEvents;
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(drop));
    app_->GetLog().Warning("Input: " + std::to_string(drop) + " events dropped; a source pushes more than one press " +
                           "or release per finger and frame");
  }

  Publish(now);
}

bool Input::Apply(const InputEvent& e, Origin origin, double now) {
  Finger* f = Find(origin, e.id);
  switch (e.kind) {
    case InputEvent::Kind::FingerDown: {
      if (f) {  // already down: a move there
        f->touch.position = e.position;
        return false;
      }
      // The last tap is shared by all fingers and sources. If it ended at 1.0 s at (100, 100), a
      // down at 1.2 s at (130, 140) is 0.2 s and 50 pixels away and still counts as quick.
      const bool quick =
          now - lastTapEnd_ <= kMultiTapSeconds && glm::distance(e.position, lastTapPosition_) <= kMultiTapPixels;
      Finger made;
      made.origin = origin;
      made.key = e.id;
      made.touch.fingerId = FreeFingerId();
      made.touch.position = e.position;
      made.touch.tapCount = quick ? lastTapCount_ + 1 : 1;
      made.touch.phase = TouchPhase::Began;
      made.frameStart = e.position;
      made.lastChange = now;
      made.changed = true;
      fingers_.push_back(made);
      return true;
    }
    case InputEvent::Kind::FingerMove:
      if (f) f->touch.position = e.position;
      return false;
    case InputEvent::Kind::FingerUp:
      if (!f) return false;
      f->touch.position = e.position;
      // The finger stays in fingers_ so that Publish can list it as ended; the next BeginFrame
      // removes it.
      f->touch.phase = TouchPhase::Ended;
      f->changed = true;
      lastTapEnd_ = now;
      lastTapPosition_ = e.position;
      lastTapCount_ = f->touch.tapCount;
      return true;
    case InputEvent::Kind::FingerCancel:
      if (!f) return false;
      // The last-tap fields stay as they were, so a cancelled touch does not count towards a run
      // of taps.
      f->touch.phase = TouchPhase::Canceled;
      f->changed = true;
      return true;
    default:
      return false;
  }
}

bool Input::ApplyPointer(const InputEvent& e) {
  // Set before the button check, so a press of an unknown button still moves the pointer.
  mousePosition_ = e.position;
  if (e.kind == InputEvent::Kind::PointerMove || e.id < 0 || e.id >= kButtons) return false;
  Button& b = mouse_[e.id];
  const bool press = e.kind == InputEvent::Kind::PointerDown;
  if (b.held == press) return false;  // already pressed (or released): nothing changes
  b.held = press;
  (press ? b.down : b.up) = true;
  return true;
}

bool Input::ApplyKey(const InputEvent& e) {
  if (!KnownKey(static_cast<Key>(e.id))) return false;
  Button& b = keys_[e.id];
  const bool press = e.kind == InputEvent::Kind::KeyDown;
  if (b.held == press) return false;  // a held key's repeats change nothing
  b.held = press;
  (press ? b.down : b.up) = true;
  return true;
}

void Input::Publish(double now) {
  touches_.clear();
  for (Finger& f : fingers_) {
    Touch& t = f.touch;
    if (t.phase == TouchPhase::Began) {
      t.deltaPosition = Vec2(0.0f);
      t.deltaTime = 0.0f;
    } else {
      t.deltaPosition = t.position - f.frameStart;
      // Compares only the frame's start and end: a finger that moved and came back stays
      // Stationary. Ended and Canceled are kept even when the position changed.
      if (t.phase == TouchPhase::Stationary && t.position != f.frameStart) {
        t.phase = TouchPhase::Moved;
        f.changed = true;
      }
      // Read before lastChange is updated, so it spans the time since the previous change. A
      // finger that goes down at 2.0 s, rests, and moves at 2.5 s reads 0.25 at 2.25 s and 0.5 at
      // 2.5 s.
      t.deltaTime = static_cast<float>(now - f.lastChange);
      if (f.changed) f.lastChange = now;
    }
    touches_.push_back(t);
  }

  // The simulation below writes only to buttons_, so the real button state in mouse_ shows again
  // once no touch is listed.
  std::copy(std::begin(mouse_), std::end(mouse_), std::begin(buttons_));
  if (simulateMouse_ && !touches_.empty()) {
    const Touch& first = touches_.front();
    mousePosition_ = first.position;
    buttons_[0].held = !first.HasEnded();
    buttons_[0].down = first.phase == TouchPhase::Began;
    buttons_[0].up = first.HasEnded();
  }
}

}  // namespace engine
