#pragma once
// Turns its object by pointer drags (the mouse, or the first touch): dragging right yaws right, dragging up
// pitches up, each by pixels x sensitivity x frame time degrees, kept within [minX, maxX] for the pitch and
// [minY, maxY] for the yaw (degrees, lower limits at or below 0, upper limits at or above 0, all within
// (-180, 180]). Roll is always put back to 0. With every limit at 0 the object cannot be turned.
//
//   {"type": "OhcClampedObjectRotationWithTouchAndMouse", "minX": -20, "maxX": 30, "minY": -70, "maxY": 70}
//
// The turn of a frame starts from the object's angles as signed angles and is clamped without wrapping, so
// a long frame or a fast drag stops at the limit it heads for and never comes round to the opposite one.

#include "engine/core/component.h"
#include "engine/math/math.h"

class OhcClampedObjectRotationWithTouchAndMouse : public engine::Component {
 public:
  void Update() override;

  // `angle` taken by whole turns into [-180, 180] (so 330 stands for -30), clamped into [from, to] and given
  // back in [0, 360): ClampAngle(-30, -20, 40) is 340, ClampAngle(50, -20, 40) is 40, ClampAngle(10, -20, 40)
  // is 10.
  static float ClampAngle(float angle, float from, float to);

  template <class B>
  static void Reflect(B& t) {
    t.Field("sensitivityX", &OhcClampedObjectRotationWithTouchAndMouse::sensitivityX)
        .Field("sensitivityY", &OhcClampedObjectRotationWithTouchAndMouse::sensitivityY)
        .Field("minX", &OhcClampedObjectRotationWithTouchAndMouse::minX)
        .Field("maxX", &OhcClampedObjectRotationWithTouchAndMouse::maxX)
        .Field("minY", &OhcClampedObjectRotationWithTouchAndMouse::minY)
        .Field("maxY", &OhcClampedObjectRotationWithTouchAndMouse::maxY);
  }

  float sensitivityX = 5.0f;
  float sensitivityY = 5.0f;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;

 protected:
  engine::Vec3 delta{0.0f};
  engine::Vec3 lastPos{0.0f};
};
