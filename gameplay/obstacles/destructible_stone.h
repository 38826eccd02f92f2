#pragma once
// Stones that break when a ball hits them, and the counter that wins the level once every
// stone is gone.

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/reactive/subscription.h"

class Pinball;
class PinballCollider;

// Breaks at the first report of its PinballCollider: the object is destroyed and the break
// effect, when set, is spawned at the stone facing along the ball's velocity. Whatever
// destroys it (a hit, or the level scene unloading) announces OnDestructibleStoneDestroyed.
class DestructibleStone : public engine::Component {
 public:
  static constexpr const char* kTag = "DestructibleStone";

  engine::TemplateRef destructionParticleSystem;

  void Awake() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("destructionParticleSystem", &DestructibleStone::destructionParticleSystem);
  }

 private:
  void DestroyStone(Pinball* pinball);

  engine::Ref<PinballCollider> pinballCollider;
  engine::Subscription listener;
};

// Counts the stones placed in the level and publishes OnSuccess whenever the count is written
// at or below 0, until the level fails. Stones destroyed while the counter itself is on its way
// out (its level unloading) are not counted.
class DestructibleStoneCounter : public engine::Component {
 public:
  int DestructibleStoneCount() const { return destructibleStoneCount; }
  bool LevelEnded() const { return levelEnded; }

  void Awake() override;
  void OnDestroy() override { disposables.Dispose(); }

 private:
  void SetDestructibleStoneCount(int value);

  bool levelEnded = false;
  engine::SubscriptionBag disposables;
  int destructibleStoneCount = 0;
};
