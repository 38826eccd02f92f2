/*
 * Compares the count of live balls in the level with the balls now inside the trigger, and raises
 * OnCollectedAllBalls when the two agree. Trigger callbacks keep the list of balls inside, while
 * the created and destroyed events move the count. An entry, or a count change that leaves at
 * least one ball, runs the check; an exit does not.
 */
#include "gameplay/stages/stage_bottom_area.h"

#include <algorithm>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/game_events.h"
#include "gameplay/events/level_decided.h"
#include "level/events/ohc_level_events.h"

void StageBottomArea::Awake() {
  // The starting total comes from the scene, and the events subscribed to below then move it by
  // one each.
  ballCount = static_cast<int>(App().FindObjectsWithTag(Pinball::kTag).size());
  if (engine::SceneObject* block = upperBlock.Get()) block->SetActive(false);
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([this](const OnBallDestroyed&) { DecreaseBallCount(); }));
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallCreated>().Subscribe([this](const OnBallCreated&) { IncreaseBallCount(); }));
  OnLevelDecided(disposables, [this] { levelEnded = true; });
}

std::vector<Pinball*> StageBottomArea::PinballsInside() const {
  std::vector<Pinball*> balls;
  for (const auto& ball : pinballsInside)
    if (Pinball* p = ball.Get()) balls.push_back(p);
  return balls;
}

void StageBottomArea::SetBallCount(int value) {
  ballCount = value;
  // Losing a ball elsewhere can complete the collection: with 3 balls and 2 inside, destroying the
  // third makes it 2 of 2. At zero the check is skipped, since an empty area would match 0 with 0.
  if (ballCount >= 1) CheckBallCollection();
}

void StageBottomArea::OnTriggerEnter(engine::Collider& other) {
  auto* ball = other.Owner().GetComponent<Pinball>();
  if (!ball) return;
  pinballsInside.emplace_back(ball);
  CheckBallCollection();
}

void StageBottomArea::OnTriggerExit(engine::Collider& other) {
  auto* ball = other.Owner().GetComponent<Pinball>();
  if (!ball) return;
  auto it = std::find_if(pinballsInside.begin(), pinballsInside.end(),
                         [ball](const engine::Ref<Pinball>& p) { return p.Get() == ball; });
  if (it != pinballsInside.end()) pinballsInside.erase(it);
}

void StageBottomArea::CheckBallCollection() {
  // The physics reports no exit for a ball destroyed inside the area (cut, or caught by a
  // destruction area there): such a ball is no longer one of the live balls lying here.
  std::erase_if(pinballsInside, [](const engine::Ref<Pinball>& p) {
    const Pinball* ball = p.Get();
    return !ball || ball->Owner().IsDestroyRequested();
  });
  if (ballCount != static_cast<int>(pinballsInside.size())) return;
  if (engine::SceneObject* block = upperBlock.Get()) block->SetActive(true);
  // After the level is decided the block still closes, but listeners hear nothing.
  if (!levelEnded) OnCollectedAllBalls.Raise(this);
}
