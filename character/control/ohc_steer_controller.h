#pragma once
// Moves any object from two axis values, by its steer mode, whenever its user calls Steer(h, v) (the kit
// never does):
//   AllDirections  looks along the world direction (h, 0, v) (when rotatable) and moves that way at
//                  currentSpeed per unit of axis;
//   Horizontal     turns about the object's up axis by rotateSpeed * h degrees per second (when rotatable,
//                  else strafes sideways by h) and runs forward at currentSpeed; a horizontal drag of the
//                  first touch replaces h while the finger moves;
//   Vertical       nothing.
// Distances and angles are per second of frame time.
//
//   {"type": "OhcSteerController", "steerMode": "Horizontal", "currentSpeed": 6, "rotateSpeed": 90}

#include "character/control/ohc_steer_mode.h"
#include "engine/core/component.h"

class OhcSteerController : public engine::Component {
 public:
  // How strongly a touch's movement steers in Horizontal mode.
  static constexpr float kTouchSteeringSpeed = 3.0f;

  virtual bool IsRotatable() const { return isRotatable; }
  virtual void SetIsRotatable(bool value) { isRotatable = value; }
  virtual float CurrentSpeed() const { return currentSpeed; }
  virtual void SetCurrentSpeed(float value) { currentSpeed = value; }
  virtual float RotateSpeed() const { return rotateSpeed; }
  virtual void SetRotateSpeed(float value) { rotateSpeed = value; }
  virtual OhcSteerMode SteerMode() const { return steerMode; }
  virtual void SetSteerMode(OhcSteerMode value) { steerMode = value; }

  virtual void Steer(float horizontalAxisValue, float verticalAxisValue);
  virtual void OnSteerAllDirections(float horizontalAxisValue, float verticalAxisValue);
  virtual void OnSteerHorizontal(float horizontalAxisValue);

  template <class B>
  static void Reflect(B& t) {
    t.Field("steerMode", &OhcSteerController::steerMode)
        .Field("currentSpeed", &OhcSteerController::currentSpeed)
        .Field("isRotatable", &OhcSteerController::isRotatable)
        .Field("rotateSpeed", &OhcSteerController::rotateSpeed);
  }

 protected:
  OhcSteerMode steerMode = OhcSteerMode::AllDirections;
  float currentSpeed = 0.0f;
  bool isRotatable = true;
  float rotateSpeed = 0.0f;
};
