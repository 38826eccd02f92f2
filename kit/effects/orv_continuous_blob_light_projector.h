#pragma once
// Spins its object about its own forward direction at Speed degrees per second of game time (a blob light's
// projector turning its shadow disc, say).
//
//   {"type": "OrvContinuousBlobLightProjector", "speed": 10}

#include "engine/core/component.h"

class OrvContinuousBlobLightProjector : public engine::Component {
 public:
  virtual float Speed() const { return speed; }
  virtual void SetSpeed(float value) { speed = value; }

  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("speed", &OrvContinuousBlobLightProjector::speed);
  }

 protected:
  float speed = 10.0f;
};
