#pragma once
// On a flipper (or one of its children): while active, pushes every ball it touches away
// from the contact point, on contact and on every physics step of the contact.

#include "engine/core/component.h"

class PinballImpact : public engine::Component {
 public:
  float impulseSpeedAddition = 10.0f;
  bool isActive = false;

  bool IsActive = false;

  void Awake() override { IsActive = isActive; }
  void OnCollisionEnter(const engine::Collision& collision) override { Push(collision); }
  void OnCollisionStay(const engine::Collision& collision) override { Push(collision); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("impulseSpeedAddition", &PinballImpact::impulseSpeedAddition).Field("isActive", &PinballImpact::isActive);
  }

 private:
  void Push(const engine::Collision& collision);
};
