#pragma once
// Starts each level on the player's first touch after it has loaded: publishes
// OhcLevelEvents.OnStart once per loaded level. It stands in the start scene on a persistent
// object, so it hears every level load.

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"

class TapToStart : public engine::Component {
 public:
  bool IsWaiting() const { return waiting_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override { disposables_.Dispose(); }

 private:
  engine::SubscriptionBag disposables_;
  bool waiting_ = false;
};
