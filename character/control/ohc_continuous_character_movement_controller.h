#pragma once
// A movement controller that moves its character every frame from its input controller (Move()).
//
//   {"type": "OhcContinuousCharacterMovementController",
//    "settings": {"asset": "resources/Character/MovementSettings.json"}}

#include "character/control/ohc_character_movement_controller.h"

class OhcContinuousCharacterMovementController : public OhcCharacterMovementController {
 public:
  void Update() override { Move(); }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OhcCharacterMovementController>();
  }
};
