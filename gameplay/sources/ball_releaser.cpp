/*
 * Collects the tagged balls in Awake, waits out the start delay in a routine once the level
 * starts, then lets Update activate them in list order. A timer carries leftover time between
 * frames.
 */
#include "gameplay/sources/ball_releaser.h"

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "gameplay/ball/pinball.h"
#include "level/events/ohc_level_events.h"

void BallReleaser::Awake() {
  for (engine::SceneObject* ball : App().FindObjectsWithTag(Pinball::kTag)) ballsToRelease.emplace_back(ball);
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnStart>().Subscribe(
      [this](const OhcLevelEvents::OnStart&) { StartRoutine(Release()); }));
}

engine::Routine BallReleaser::Release() {
  co_await engine::WaitSeconds(releaseStartDelay);
  isReleasing = true;
}

void BallReleaser::Update() {
  const int count = static_cast<int>(ballsToRelease.size());
  if (!isReleasing || ballIndex >= count) return;
  // One slow frame can release several balls: with an interval of 0.5, a timer at 1.2 releases two
  // and keeps 0.2. An interval of 0 releases all the rest at once, and the index test ends the
  // loop.
  while (ballReleaseTimer >= ballReleaseInterval && ballIndex < count) {
    ballReleaseTimer -= ballReleaseInterval;
    // A ball that is gone by its turn (cut, destroyed) is passed over.
    if (engine::SceneObject* ball = ballsToRelease[ballIndex].Get())
      if (auto* pinball = ball->GetComponent<Pinball>()) pinball->ActivateBall();
    ++ballIndex;
  }
  ballReleaseTimer += static_cast<float>(App().GetTime().deltaTime);
}
