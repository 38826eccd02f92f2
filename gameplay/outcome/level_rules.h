#pragma once
// Small outcome rules a designer places in a level.

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"

// Fails the level whenever the count of live balls is written at or below 0 (every time:
// there is no end-of-level guard).
class LoseWithZeroBall : public engine::Component {
 public:
  int BallCount() const { return ballCount; }

  void Awake() override;
  void OnDestroy() override { disposables.Dispose(); }

 protected:
  void SetBallCount(int value);
  void IncreaseBallCount() { SetBallCount(ballCount + 1); }
  void DecreaseBallCountD();
  void DecreaseBallCountC();

  engine::SubscriptionBag disposables;
  int ballCount = 0;
};

// Fails the level for every ball destroyed while the level runs.
class LoseOnDestruction : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override { disposables.Dispose(); }
  void Lose();

 protected:
  engine::SubscriptionBag disposables;
};
