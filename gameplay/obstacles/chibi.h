#pragma once
// The level's character and the target that kills it: a ball hitting the target starts the
// character's die animation, and the end of that animation fails the level.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/reactive/subscription.h"
#include "engine/render/particle_system.h"

class Pinball;
class PinballCollider;

class Chibi : public engine::Component {
 public:
  static constexpr const char* kTag = "Chibi";

  // Sets the animator's "Die" trigger.
  void Die();

  void Awake() override;
  void OnDestroy() override { disposables.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    // Called by an animation event at the end of the die animation.
    t.Operation("OnDied", &Chibi::OnDied);
  }

 private:
  void OnDied();

  engine::Ref<engine::Animator> chibiAnimator;
  // A level won while the character was dying stays won.
  bool levelEnded = false;
  engine::SubscriptionBag disposables;
  int dieHash = engine::Animator::StringToHash("Die");
};

// Fires once per level: the first collidable ball restarts its effect and kills the character
// tagged "Chibi".
class ChibiKiller : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> killBillParticleSystem;  // an effect placed in the scene

  bool KilledBill() const { return killedBill; }

  void Awake() override;
  void OnDestroy() override { listener.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("killBillParticleSystem", &ChibiKiller::killBillParticleSystem);
  }

 private:
  void KillBill(Pinball* pinball);

  bool killedBill = false;
  engine::Ref<Chibi> bill;
  engine::Ref<PinballCollider> pinballCollider;
  engine::Subscription listener;
};
