/*
 * Turns physics callbacks into ball reports. Each sensor looks for a Pinball on the object that
 * touched it and ignores objects without one, and a DestructionArea listens to the catcher on its
 * own object to destroy what is caught.
 */
#include "gameplay/outcome/ball_sensors.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "gameplay/ball/pinball.h"
#include "level/events/ohc_level_events.h"

void PinballCatcher::Catch(engine::Collider& other) {
  // A ball already on its way out (destroyed at the end of this frame) is not caught again on
  // the frame's later physics steps.
  if (other.Owner().IsDestroyRequested()) return;
  auto* ball = other.Owner().GetComponent<Pinball>();
  if (ball && !ball->IsCarried) OnPinballCaught.Raise(ball);
}

void PinballCollider::OnCollisionEnter(const engine::Collision& collision) { Report(collision.OtherObject()); }
void PinballCollider::OnTriggerEnter(engine::Collider& other) { Report(other.Owner()); }

// Solid contacts and triggers both end here, so listeners get the same report whichever kind of
// collider the object has.
void PinballCollider::Report(engine::SceneObject& other) {
  auto* ball = other.GetComponent<Pinball>();
  if (ball && ball->CanCollide()) OnPinballCollided.Raise(ball);
}

// Unlike the catcher, this also accepts carried balls and balls already marked for destruction.
void PinballDetector::Detect(engine::Collider& other) {
  if (other.Owner().GetComponent<Pinball>()) OnDetectedPinball.Invoke();
}

void DestructionArea::Awake() {
  pinballCatcher = Owner().GetComponent<PinballCatcher>();
  if (PinballCatcher* catcher = pinballCatcher.Get()) {
    listener = catcher->OnPinballCaught.Add([this](Pinball* ball) { DestroyPinball(ball); });
  } else {
    App().GetLog().Error("A destruction area needs a PinballCatcher on its object", this);
  }
}

// The ball is told to go before the failure is published, so OnFail handlers run after that
// request.
void DestructionArea::DestroyPinball(Pinball* pinball) {
  if (!pinball) return;
  pinball->DestroyBall();
  if (loseOnDestruction) OrvMessageBus::Publish(OhcLevelEvents::OnFail());
}
