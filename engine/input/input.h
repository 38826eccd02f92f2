#pragma once
// The input system of one application: this frame's touches, the pointer and the screen size.
//
//   Input& input = app.State<Input>();    // or Input::Of(app); made and added to the frame on first use
//   for (const Touch& t : input.Touches())
//     if (t.phase == TouchPhase::Began) Flip(t.position);
//
// Sources (the window, a script, a bot) push raw events; at the start of every frame the
// system turns the events pushed since the last frame into the frame's touches:
// - finger ids are the input system's: a source names its fingers by keys of its own (the
//   window's mouse, a script's "finger 1"), and each (source, key) that goes down gets the
//   lowest id no listed touch holds. The first finger down while none is held is therefore 0,
//   "the pointer with id 0", for as long as it stays down; an id is free again once its touch
//   is gone (the frame after its Ended or Canceled frame). Events pushed from outside any
//   source's Poll (code, tests) count as one source of their own;
// - touches are listed in the order their fingers went down;
// - a touch reads Began in exactly the frame it begins and Ended (or Canceled) in exactly one
//   frame, after which it is gone;
// - each finger shows at most one such edge per frame: the events that follow a finger's down,
//   up or cancel within the same frame wait for the next frame, in order. A down and an up in
//   one frame therefore read Began (at the down position) in this frame and Ended (at the up
//   position) in the next; several moves in one frame collapse into one Moved touch at the last
//   position, whose deltaPosition is the whole movement of the frame;
// - a move, up or cancel for a finger that is not down is ignored; a second down for a finger
//   that is down counts as a move there.
// The pointer buttons follow the same rule (one press or release edge per frame and button).
// Keys follow it too (one press or release edge per frame and key); the wheel's movement adds
// up over the frame.
// While simulateMouseWithTouches is on (the default), the first touch also drives the pointer:
// its position is the pointer position and button 0 is held, pressed and released with it.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/input/input_source.h"
#include "engine/input/touch.h"

namespace engine {

class Input final : public EngineSystem {
 public:
  explicit Input(Application& app);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input& Of(Application& app) { return app.State<Input>(); }
  static Input& Current() { return Of(Application::Current()); }
  Application& App() const { return *app_; }

  // ---- touches of this frame
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;  // throws std::out_of_range
  const std::vector<Touch>& Touches() const { return touches_; }
  const Touch* FindTouch(int fingerId) const;

  // ---- the pointer (mouse); buttons 0 (primary), 1 (secondary), 2 (middle)
  static constexpr int kButtons = 3;
  Vec2 MousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const;      // held this frame
  bool GetMouseButtonDown(int button) const;  // pressed in this frame
  bool GetMouseButtonUp(int button) const;    // released in this frame
  // The wheel's movement in this frame, in notches: y > 0 turned away from the player (scroll up).
  Vec2 MouseScrollDelta() const { return scrollDelta_; }
  bool SimulateMouseWithTouches() const { return simulateMouse_; }
  void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

  // ---- the keyboard
  bool GetKey(Key key) const;      // held this frame
  bool GetKeyDown(Key key) const;  // pressed in this frame
  bool GetKeyUp(Key key) const;    // released in this frame

  // ---- the screen in pixels (shared with the cameras); 540 x 960 until set
  int ScreenWidth() const;
  int ScreenHeight() const;
  void SetScreenSize(int width, int height);  // throws std::invalid_argument unless both are positive

  // ---- sources; owned by the input system, polled in the order they were added
  template <std::derived_from<InputSource> S>
  S& AddSource(std::unique_ptr<S> source) {
    S& ref = *source;
    sources_.push_back({std::move(source), nextOrigin_++});
    return ref;
  }
  // Lets the source go; the touches it holds read Canceled in the next frame and its events
  // not yet applied are dropped.
  void RemoveSource(const InputSource& source);
  size_t SourceCount() const;

  // A raw event, applied at the start of the next frame (or this one, from a source's Poll).
  // Its finger id is the pushing source's own key for the finger (see above).
  void Push(const InputEvent& event);

  // What came in during one frame: each raw event once, in the frame that takes it in (before
  // the one-edge rule holds any back), in the order they are applied, with the serial number of
  // the source that pushed it (0 for events pushed from outside any source's Poll). Replaying
  // the same events in the same frames, in that order, gives the same touches, pointer and keys
  // (InputRecorder does that). The observer is called at the start of every frame, after the
  // sources were polled, also when nothing came in.
  struct SourcedEvent {
    InputEvent event;
    uint64_t source = 0;
  };
  using FrameObserver = std::function<void(const std::vector<SourcedEvent>& events)>;
  void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

  // Quick taps: a touch that begins within this time (real seconds) after the previous touch
  // ended, and within this distance (pixels) of where it ended, counts one more tap.
  static constexpr double kMultiTapSeconds = 0.3;
  static constexpr float kMultiTapPixels = 50.0f;
  // A source that keeps pushing edges faster than one per frame cannot grow the backlog
  // beyond this; the oldest waiting events are dropped.
  static constexpr size_t kMaxWaitingEvents = 4096;

  void BeginFrame() override;

 private:
  // Who pushed an event: a source's serial number, or kDirect for code outside any Poll.
  using Origin = uint64_t;
  static constexpr Origin kDirect = 0;
  static constexpr Origin kGone = UINT64_MAX;  // a source removed during its own Poll
  struct Slot {
    std::unique_ptr<InputSource> source;
    Origin origin = kDirect;
  };
  struct Queued {
    InputEvent event;
    Origin origin = kDirect;
  };
  struct Finger {
    Touch touch;
    Origin origin = kDirect;  // the source that holds it
    int key = 0;              // that source's own key for it
    Vec2 frameStart{0.0f};    // position at the start of this frame
    double lastChange = 0.0;  // real time of the last change before this frame
    bool changed = false;     // changed in this frame
  };
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
  };

  // The touch of a source's finger key that is still down, or null.
  Finger* Find(Origin origin, int key);
  // The lowest finger id no listed touch holds.
  int FreeFingerId() const;
  // Applies one event; true when it made an edge (the key then waits until the next frame).
  bool Apply(const InputEvent& e, Origin origin, double now);
  bool ApplyPointer(const InputEvent& e);
  bool ApplyKey(const InputEvent& e);
  void PollSources();
  void Publish(double now);

  Application* app_;
  std::vector<Slot> sources_;
  Origin nextOrigin_ = kDirect + 1;
  bool polling_ = false;
  Origin pushing_ = kDirect;  // the source being polled
  std::vector<Queued> incoming_;
  std::vector<Queued> waiting_;  // held back from an earlier frame by the one-edge rule
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  double lastTapEnd_ = -1e300;
  Vec2 lastTapPosition_{0.0f};
  int lastTapCount_ = 0;
  Button mouse_[kButtons];    // from pointer events
  Button buttons_[kButtons];  // what this frame reports (with the simulated button 0)
  Vec2 mousePosition_{0.0f};
  Vec2 scrollDelta_{0.0f};
  Button keys_[kKeyCount];
  bool simulateMouse_ = true;
  FrameObserver observer_;
};

}  // namespace engine
