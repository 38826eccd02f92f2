#pragma once
// Small motion pieces: a spin about the object's own Y axis, a spin about the world Y axis,
// and a hold on the rotation the object started with.

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/math/math.h"

namespace engine {
class Rigidbody;
}

// Turns its object about its own local Y axis at rotationSpeed degrees per second, starting
// from the rotation it was placed with.
class ConstantRotationAroundY : public engine::Component {
 public:
  float rotationSpeed = 720.0f;

  void Awake() override;
  void Update() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("rotationSpeed", &ConstantRotationAroundY::rotationSpeed);
  }

 private:
  engine::Quat initialLocalRotation = engine::kIdentityRotation;
  engine::Vec3 localEuler{0.0f};
};

// Every physics step stops the object's rigid body turning and puts back the world rotation it
// started with, or with workInLocal its local rotation (so it still turns with its parent).
class KeepInitialOrientation : public engine::Component {
 public:
  bool workInLocal = false;

  void Awake() override;
  void FixedUpdate() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("workInLocal", &KeepInitialOrientation::workInLocal);
  }

 private:
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Quat initialLocalRotation = engine::kIdentityRotation;
  engine::Quat initialGlobalRotation = engine::kIdentityRotation;
};

// Turns its object about the world Y axis at 100 degrees per second.
class Rotate : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Vec3 angle{0.0f};
};
