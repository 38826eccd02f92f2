#pragma once
// An on-screen joystick: a round pad (the object's RectTransform) with a thumb (`handle`, a child
// RectTransform centred in the pad). The first touch that begins on the pad takes it: the thumb follows that
// finger, kept within `handleRange` reference pixels of the pad's centre, and the two axes read the thumb's
// offset as fractions of the range, each in [-1, 1]. An offset shorter than `deadZone` (a fraction of the
// range) reads 0 on both axes. Releasing the finger (or disabling the joystick) puts the thumb back and the
// axes to 0.
//
// The touch belongs to the joystick alone: it clicks no button and swipes no carousel, also not one under
// or around the pad. A second finger on a held pad moves nothing.
//
//   {"type": "Joystick", "handle": {"ref": "thumb"}, "handleRange": 90, "deadZone": 0.1}
//
//   float h = joystick.Horizontal(), v = joystick.Vertical();

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class RectTransform;

class Joystick : public Component {
 public:
  // The thumb; when unset, a child named "Handle" with a RectTransform, if there is one.
  Ref<RectTransform> handle;
  // Reference pixels the thumb may move from the centre; 0 or less: half the pad's smaller side.
  float handleRange = 0.0f;
  // Fraction of the range around the centre that reads as no input (0 to 1).
  float deadZone = 0.1f;

  // The axes in [-1, 1]: right and up are positive. 0 while no finger holds the pad.
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vec2 Direction() const { return input_; }
  // Whether a finger holds the pad, and which one (-1 when none).
  bool IsHeld() const { return finger_ >= 0; }
  int FingerId() const { return finger_; }
  // The range in reference pixels that the axes are measured against.
  float Range() const;

  // Called by the UI system for the touches the pad owns (screen pixels). Press takes the pad when no finger
  // holds it and reports whether it did; Drag and Release act only for the holding finger.
  bool Press(int fingerId, Vec2 screenPoint);
  void Drag(int fingerId, Vec2 screenPoint);
  void Release(int fingerId);

  void Awake() override;
  void OnDisable() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone);
  }

 private:
  RectTransform* Handle();
  void SetInput(Vec2 offsetInRanges);

  Vec2 input_{0.0f};
  int finger_ = -1;
};

}  // namespace engine
