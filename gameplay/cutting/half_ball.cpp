/*
 * Hands the ball's motion to a half through its Rigidbody, then counts frame time until the half
 * acts once. Awake must have found the body before a velocity is set; without one the call does
 * nothing.
 */
#include "gameplay/cutting/half_ball.h"

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

using engine::Vec3;

void HalfBall::Awake() {
  halfBallRigidbody = Owner().GetComponent<engine::Rigidbody>();
  if (!Body()) App().GetLog().Error("A half ball needs a Rigidbody on its object", this);
}

void HalfBall::SetVelocityFromPinballVelocities(const Vec3& pinballWorldCenterOfMass, const Vec3& pinballVelocity,
                                                const Vec3& pinballAngularVelocity) {
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->SetAngularVelocity(pinballAngularVelocity);
  const Vec3 r = body->WorldCenterOfMass() - pinballWorldCenterOfMass;
  // Spin adds velocity at an offset from the centre: spin (0, 2, 0) with r = (1, 0, 0) adds (0, 0,
  // -2).
  body->SetVelocity(pinballVelocity + glm::cross(pinballAngularVelocity, r));
}

void HalfBall::Update() {
  if (acted) return;
  if (idleTimer < idleDuration) idleTimer += static_cast<float>(App().GetTime().deltaTime);
  if (idleTimer < idleDuration) return;
  // Acts once; an idle time of 0 or less acts in the first frame.
  acted = true;
  if (mode == HalfBallMode::Dead) Owner().Destroy();
}
