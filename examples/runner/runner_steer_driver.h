#pragma once
// Steers the runner demo's car: every frame it calls Steer() on the joystick steer controller of its
// object (the controller itself never steers on its own).
//
//   {"type": "RunnerSteerDriver"}

#include "engine/core/component.h"

class RunnerSteerDriver : public engine::Component {
 public:
  void Update() override;

  template <class B>
  static void Reflect(B&) {}
};
