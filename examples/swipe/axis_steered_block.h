#pragma once
// Example: moves its object sideways by the kit's horizontal steering axis, the way a character
// steers: each frame x changes by axis x sideSpeed x frame time, kept within [-limit, limit]. With
// axisLabel set, the label shows the axis value ("Axis: +0.42").
//
//   {"type": "AxisSteeredBlock", "steeringSpeedForMobile": 3, "sideSpeed": 20, "limit": 3.6,
//    "axisLabel": {"ref": "axis"}}

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text_label.h"

class AxisSteeredBlock : public engine::Component {
 public:
  void Update() override;

  // The axis value of the last frame.
  float LastAxis() const { return lastAxis_; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("steeringSpeedForMobile", &AxisSteeredBlock::steeringSpeedForMobile)
        .Field("sideSpeed", &AxisSteeredBlock::sideSpeed)
        .Field("limit", &AxisSteeredBlock::limit)
        .Field("axisLabel", &AxisSteeredBlock::axisLabel);
  }

 private:
  float steeringSpeedForMobile = 3.0f;
  float sideSpeed = 20.0f;  // world units per second at axis 1
  float limit = 3.6f;
  engine::Ref<engine::TextLabel> axisLabel;
  float lastAxis_ = 0.0f;
};
