/*
 * The start event launches Release, which only raises isReleasing after the delay; Update does the
 * activating and moves ballIndex through the list gathered in Awake.
 */
#pragma once
// Brings the level's balls into play one after another at a fixed interval after the level
// starts.

#include <vector>

#include "engine/core/component.h"
#include "engine/reactive/subscription.h"

namespace engine {
class SceneObject;
}

class BallReleaser : public engine::Component {
 public:
  float releaseStartDelay = 0.5f;
  float ballReleaseInterval = 0.5f;

  bool IsReleasing() const { return isReleasing; }
  int BallIndex() const { return ballIndex; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override { disposables.Dispose(); }

  template <class B>
  static void Reflect(B& t) {
    t.Field("releaseStartDelay", &BallReleaser::releaseStartDelay)
        .Field("ballReleaseInterval", &BallReleaser::ballReleaseInterval);
  }

 protected:
  engine::Routine Release();

  bool isReleasing = false;
  engine::SubscriptionBag disposables;
  // Starts at 0, so with a positive interval the first ball also waits one interval after the
  // start delay.
  float ballReleaseTimer = 0.0f;
  // Filled once in Awake; balls created later are not added.
  std::vector<engine::Ref<engine::SceneObject>> ballsToRelease;
  int ballIndex = 0;
};
