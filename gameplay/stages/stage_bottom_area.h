#pragma once
// The trigger at the bottom of one stage of a multi-stage table: it keeps the balls lying in it and
// reports when every live ball of the level has gathered there.

#include <vector>

#include "engine/core/component.h"
#include "engine/data/asset_refs.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription.h"

class Pinball;

class StageBottomArea : public engine::Component {
 public:
  // Shown once the area has collected all balls, so that none can fly back up.
  engine::Ref<engine::SceneObject> upperBlock;

  // Raised with the area itself each time its check passes while the level runs.
  engine::Signal<StageBottomArea*> OnCollectedAllBalls;

  int BallCount() const { return ballCount; }
  bool LevelEnded() const { return levelEnded; }
  // The balls inside, in order of entry (a ball destroyed inside is dropped at the next check).
  std::vector<Pinball*> PinballsInside() const;

  void Awake() override;
  void OnDestroy() override { disposables.Dispose(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("upperBlock", &StageBottomArea::upperBlock);
  }

 private:
  void SetBallCount(int value);
  void IncreaseBallCount() { SetBallCount(ballCount + 1); }
  void DecreaseBallCount() { SetBallCount(ballCount - 1); }
  void CheckBallCollection();

  bool levelEnded = false;
  engine::SubscriptionBag disposables;
  int ballCount = 0;
  std::vector<engine::Ref<Pinball>> pinballsInside;
};
