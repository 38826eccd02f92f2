#pragma once
// Sets the physics gravity of the level. The setting is global: it stays until another
// controller is created.

#include "engine/core/component.h"
#include "engine/math/math.h"

class GravityController : public engine::Component {
 public:
  engine::Vec3 gravity{0.0f, -9.81f, 0.0f};

  void Awake() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("gravity", &GravityController::gravity);
  }
};
