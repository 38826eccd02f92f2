/*
 * Three independent components that write a rotation straight to their own transform. The two
 * spinners add to a stored angle each frame and rebuild the rotation from it, while the hold
 * captures its rotations in Awake and writes one back on each physics step.
 */
#include "gameplay/obstacles/rotators.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

void ConstantRotationAroundY::Awake() { initialLocalRotation = GetTransform().LocalRotation(); }

void ConstantRotationAroundY::Update() {
  localEuler.y += rotationSpeed * static_cast<float>(App().GetTime().deltaTime);
  // The spin is the right-hand factor, so a tilted object turns about its own tilted axis.
  GetTransform().SetLocalRotation(initialLocalRotation * engine::Euler(localEuler));
}

void KeepInitialOrientation::Awake() {
  rigidbody = Owner().GetComponent<engine::Rigidbody>();
  initialLocalRotation = GetTransform().LocalRotation();
  initialGlobalRotation = GetTransform().Rotation();
}

void KeepInitialOrientation::FixedUpdate() {
  if (engine::Rigidbody* body = rigidbody.Get()) body->SetAngularVelocity(engine::Vec3(0.0f));
  if (workInLocal) {
    GetTransform().SetLocalRotation(initialLocalRotation);
  } else {
    GetTransform().SetRotation(initialGlobalRotation);
  }
}

void Rotate::Start() { angle = engine::ToEuler(GetTransform().Rotation()); }

void Rotate::Update() {
  // A frame of 0.02 s adds 2 degrees.
  angle.y += static_cast<float>(App().GetTime().deltaTime) * 100.0f;
  GetTransform().SetRotation(engine::Euler(angle));
}
