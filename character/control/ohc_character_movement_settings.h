#pragma once
// How a character moves, as a data asset:
//
//   {"type": "OhcCharacterMovementSettings", "steerMode": "Horizontal", "speed": 7,
//    "animationSpeed": 2.5, "rotationSpeed": 100}
//
// speed in world units per second, rotationSpeed in degrees per second at full axis, animationSpeed the
// value the animator's move-speed parameter gets while moving.

#include "character/control/ohc_steer_mode.h"
#include "engine/data/data_asset.h"

class OhcCharacterMovementSettings : public engine::DataAsset {
 public:
  virtual float AnimationSpeed() const { return animationSpeed; }
  virtual float RotationSpeed() const { return rotationSpeed; }
  virtual float Speed() const { return speed; }
  virtual OhcSteerMode SteerMode() const { return steerMode; }

  template <class B>
  static void Reflect(B& t) {
    t.Field("steerMode", &OhcCharacterMovementSettings::steerMode)
        .Field("speed", &OhcCharacterMovementSettings::speed)
        .Field("animationSpeed", &OhcCharacterMovementSettings::animationSpeed)
        .Field("rotationSpeed", &OhcCharacterMovementSettings::rotationSpeed);
  }

 protected:
  OhcSteerMode steerMode = OhcSteerMode::Horizontal;
  float speed = 7.0f;
  float animationSpeed = 2.5f;
  float rotationSpeed = 100.0f;
};
