#pragma once
// Trigger and contact pieces that report balls: the catcher and the collider to components
// of their own object, the detector to handlers wired in the scene, and the destruction area
// that destroys what its catcher reports.

#include "engine/core/component.h"
#include "engine/data/event.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription.h"

class Pinball;

// Reports a ball (not carried) on entering its trigger and on every step it stays inside.
class PinballCatcher : public engine::Component {
 public:
  engine::Signal<Pinball*> OnPinballCaught;

  void OnTriggerEnter(engine::Collider& other) override { Catch(other); }
  void OnTriggerStay(engine::Collider& other) override { Catch(other); }

 private:
  void Catch(engine::Collider& other);
};

// Reports a ball that can collide when a contact begins or a ball enters its trigger.
class PinballCollider : public engine::Component {
 public:
  engine::Signal<Pinball*> OnPinballCollided;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Report(engine::SceneObject& other);
};

// Calls the handlers wired in the scene for any ball in its trigger, on entry and every step.
class PinballDetector : public engine::Component {
 public:
  engine::Event<> OnDetectedPinball;

  void OnTriggerEnter(engine::Collider& other) override { Detect(other); }
  void OnTriggerStay(engine::Collider& other) override { Detect(other); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("OnDetectedPinball", &PinballDetector::OnDetectedPinball);
  }

 private:
  void Detect(engine::Collider& other);
};

// Destroys the balls its catcher reports; with loseOnDestruction also fails the level.
class DestructionArea : public engine::Component {
 public:
  bool loseOnDestruction = false;

  void Awake() override;
  void OnDestroy() override { listener.Dispose(); }
  void DestroyPinball(Pinball* pinball);

  template <class B>
  static void Reflect(B& t) {
    t.Field("loseOnDestruction", &DestructionArea::loseOnDestruction);
  }

 protected:
  engine::Ref<PinballCatcher> pinballCatcher;
  engine::Subscription listener;
};
