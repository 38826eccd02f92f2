/*
 * Runs a swing as a small state machine in which targetRotation holds the state. Flip aims it at
 * flipRotation, and FixedUpdate drives the body there by angular velocity, then aims it at
 * idleRotation and steps the body back. The two signals and the PinballImpact switch mark the ends
 * of the forward part, so the return neither pushes nor counts as a swing.
 */
#include "gameplay/flippers/flipper.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/flippers/pinball_impact.h"

using engine::Quat;
using engine::Vec3;

namespace {
// 0 when the rotations count as equal, else the angle between them in degrees.
float AngleFromRest(const Quat& idle, const Quat& now) {
  if (engine::ApproximatelyEqual(idle, now)) return 0.0f;
  return engine::AngleBetween(idle, now);
}
}  // namespace

void Flipper::Awake() {
  flipperRigidbody = Owner().GetComponent<engine::Rigidbody>();
  auto* body = flipperRigidbody.Get();
  if (!body) {
    App().GetLog().Error("A flipper needs a Rigidbody on its object", this);
    return;
  }
  body->SetCenterOfMass(Vec3(0.0f));  // turns about its pivot
  idleRotation = body->Rotation();
  pinballImpact = Owner().GetComponentInChildren<PinballImpact>(true);
  targetRotation = idleRotation;
  // Multiplying on the right turns about the flipper's own up axis, whatever its placed rotation.
  flipRotation = idleRotation * engine::AngleAxis(flipAngleAroundY, Vec3(0, 1, 0));
}

void Flipper::Start() {
  // Overrides the IsActive that PinballImpact takes from its isActive field, so a resting flipper
  // does not push.
  if (auto* impact = pinballImpact.Get()) impact->IsActive = false;
}

bool Flipper::IsAtRest() const {
  auto* body = flipperRigidbody.Get();
  return body && engine::ApproximatelyEqual(body->Rotation(), idleRotation);
}

void Flipper::Flip() {
  if (!IsAtRest()) return;
  targetRotation = flipRotation;
  if (auto* impact = pinballImpact.Get()) impact->IsActive = true;
  OnStartedFlipping.Raise();
}

void Flipper::FixedUpdate() {
  auto* body = flipperRigidbody.Get();
  if (!body) return;
  const float angle = AngleFromRest(idleRotation, body->Rotation());
  // The angle is unsigned, hence fabs for flippers that swing the negative way. The swing can pass
  // its target: at 720 degrees per second and 0.02 s steps it moves 14.4 a step, so 45 is first
  // reached at about 57.6.
  if (angle >= std::fabs(flipAngleAroundY)) {
    targetRotation = idleRotation;
    // Clears the swing's spin before the branch below starts the return in this same step.
    body->SetAngularVelocity(Vec3(0.0f));
    if (auto* impact = pinballImpact.Get()) impact->IsActive = false;
    OnEndedFlipping.Raise();
  }
  if (engine::ApproximatelyEqual(targetRotation, flipRotation)) {
    const Vec3 up = GetTransform().Up();
    body->SetAngularVelocity(up * (engine::Sign(flipAngleAroundY) * rotationSpeed * engine::kDegToRad));
  } else {
    const float step = rotationSpeed * static_cast<float>(App().GetTime().fixedDeltaTime);
    body->MoveRotation(engine::RotateTowards(body->Rotation(), targetRotation, step));
  }
}
