#pragma once
// Where touches come from: the window, a script, a bot. A source pushes raw events into the
// input system, which turns them into the touches of the next frame. A source names its
// fingers by keys of its own (any int, unique among its fingers that are down); the input
// system gives each touch its finger id, so the fingers of two sources never clash.

#include "engine/input/key.h"
#include "engine/math/math.h"

namespace engine {

class Input;

struct InputEvent {
  enum class Kind {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    PointerMove,
    PointerDown,
    PointerUp,
    KeyDown,  // id: the Key
    KeyUp,
    Scroll,  // position: the wheel's movement (x right, y away from the player), in notches
  };
  Kind kind = Kind::FingerDown;
  int id = 0;  // the source's key for the finger, the pointer button (0 primary, 1 secondary, 2 middle) or the Key
  Vec2 position{0.0f};  // pixels from the bottom-left of the screen (unused by FingerCancel and keys)

  static InputEvent Down(int finger, Vec2 p) { return {Kind::FingerDown, finger, p}; }
  static InputEvent Move(int finger, Vec2 p) { return {Kind::FingerMove, finger, p}; }
  static InputEvent Up(int finger, Vec2 p) { return {Kind::FingerUp, finger, p}; }
  static InputEvent Cancel(int finger) { return {Kind::FingerCancel, finger, Vec2(0.0f)}; }
  static InputEvent PointerMoveTo(Vec2 p) { return {Kind::PointerMove, 0, p}; }
  static InputEvent PointerPress(int button, Vec2 p) { return {Kind::PointerDown, button, p}; }
  static InputEvent PointerRelease(int button, Vec2 p) { return {Kind::PointerUp, button, p}; }
  static InputEvent KeyPress(Key key) { return {Kind::KeyDown, static_cast<int>(key), Vec2(0.0f)}; }
  static InputEvent KeyRelease(Key key) { return {Kind::KeyUp, static_cast<int>(key), Vec2(0.0f)}; }
  static InputEvent Wheel(Vec2 notches) { return {Kind::Scroll, 0, notches}; }
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called once at the start of every frame, before that frame's touches are made: push
  // (Input::Push) what happened since the last call. The frame's game time is already set.
  virtual void Poll(Input& input) = 0;
};

}  // namespace engine
