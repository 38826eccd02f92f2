#pragma once
// Turns its object by `angle` degrees about `axis` (in the object's own coordinates) every frame. The step is
// per frame, so the speed follows the frame rate. A zero or not finite axis or angle turns nothing.
//
//   {"type": "OrvContinuousRotater", "angle": 5, "axis": [0, 0, 1]}

#include "engine/core/component.h"
#include "engine/math/math.h"

class OrvContinuousRotater : public engine::Component {
 public:
  float Angle() const { return angle; }
  void SetAngle(float value) { angle = value; }
  engine::Vec3 Axis() const { return axis; }
  void SetAxis(engine::Vec3 value) { axis = value; }

  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("angle", &OrvContinuousRotater::angle).Field("axis", &OrvContinuousRotater::axis);
  }

 protected:
  float angle = 5.0f;
  engine::Vec3 axis{0.0f, 0.0f, 1.0f};
};
