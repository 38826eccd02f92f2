/*
 * Turns a ball's hit on the character into a lost level, in two steps. The killer's collision
 * listener plays an effect and triggers the death animation; the fail event goes out separately,
 * when OnDied is called.
 */
#include "gameplay/obstacles/chibi.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "gameplay/events/level_decided.h"
#include "gameplay/outcome/ball_sensors.h"
#include "level/events/ohc_level_events.h"

void Chibi::Awake() {
  chibiAnimator = Owner().GetComponent<engine::Animator>();
  if (!chibiAnimator) App().GetLog().Error("A Chibi needs an Animator on its object", this);
  // Remembered so that a death finishing after the outcome can't publish a fail for a level
  // already decided.
  OnLevelDecided(disposables, [this] { levelEnded = true; });
}

void Chibi::Die() {
  if (engine::Animator* animator = chibiAnimator.Get()) animator->SetTrigger(dieHash);
}

void Chibi::OnDied() {
  if (!levelEnded) OrvMessageBus::Publish(OhcLevelEvents::OnFail());
}

void ChibiKiller::Awake() {
  if (engine::SceneObject* character = App().FindWithTag(Chibi::kTag)) bill = character->GetComponent<Chibi>();
  if (!bill) App().GetLog().Error("A ChibiKiller needs a Chibi on an object tagged \"Chibi\"", this);
  pinballCollider = Owner().GetComponent<PinballCollider>();
  if (PinballCollider* collider = pinballCollider.Get()) {
    listener = collider->OnPinballCollided.Add([this](Pinball* ball) { KillBill(ball); });
  } else {
    App().GetLog().Error("A ChibiKiller needs a PinballCollider on its object", this);
  }
}

void ChibiKiller::KillBill(Pinball*) {
  // Later hits are ignored, so several balls start the effect and the death trigger just once.
  if (killedBill) return;
  if (engine::ParticleSystem* effect = killBillParticleSystem.Get()) {
    effect->Stop();
    effect->Play();
  }
  // Set even when no character was found, so the hit is still recorded.
  killedBill = true;
  if (Chibi* character = bill.Get()) character->Die();
}
