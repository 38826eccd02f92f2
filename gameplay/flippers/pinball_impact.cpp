/*
 * Adds a fixed speed to a touched ball, directed from the first contact point to the ball's
 * position. Flipper switches IsActive for the swing, and carried balls are left alone.
 */
#include "gameplay/flippers/pinball_impact.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "gameplay/ball/pinball.h"

void PinballImpact::Push(const engine::Collision& collision) {
  if (!IsActive) return;
  auto* ball = collision.OtherObject().GetComponent<Pinball>();
  if (!ball || ball->IsCarried) return;
  if (collision.ContactCount() == 0) return;  // an ended contact has no point to push from
  const engine::Vec3 away = ball->Position() - collision.GetContact(0).point;
  const float length = glm::length(away);
  // Dividing by a zero length would give the ball an invalid velocity.
  if (length <= 0.0f) return;
  ball->AddVelocity(away / length * impulseSpeedAddition);
}
