#pragma once
// A flipper: a tap swings it forward by flipAngleAroundY about its own up axis, driven by
// velocity so that it pushes balls with its own motion; then it turns back to rest. A swing
// is accepted only at rest.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reactive/signal.h"

namespace engine {
class Rigidbody;
}
class PinballImpact;

class Flipper : public engine::Component {
 public:
  static constexpr const char* kTag = "Flipper";

  float flipAngleAroundY = 45.0f;  // degrees; the sign gives the direction
  float rotationSpeed = 720.0f;    // degrees per second, both ways

  engine::Signal<> OnStartedFlipping;
  engine::Signal<> OnEndedFlipping;

  void Flip();
  bool IsAtRest() const;
  bool IsSwinging() const { return engine::ApproximatelyEqual(targetRotation, flipRotation); }
  const engine::Quat& IdleRotation() const { return idleRotation; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("flipAngleAroundY", &Flipper::flipAngleAroundY)
        .Field("rotationSpeed", &Flipper::rotationSpeed)
        .Operation("Flip", &Flipper::Flip);
  }

 protected:
  engine::Ref<PinballImpact> pinballImpact;
  engine::Quat idleRotation = engine::kIdentityRotation;
  engine::Quat flipRotation = engine::kIdentityRotation;
  engine::Quat targetRotation = engine::kIdentityRotation;
  engine::Ref<engine::Rigidbody> flipperRigidbody;
};
