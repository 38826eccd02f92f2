/*
 * Runs a level made of stages: the start event and each area that has collected its balls set the
 * same animator trigger, and each area also schedules the removal of one block. Separately, ball
 * events keep a count, and the level is won when it reaches 0. Both paths start in Awake, which
 * subscribes to the bus and to the areas.
 */
#include "gameplay/stages/bladeroll_level_manager.h"

#include <string>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "gameplay/ball/pinball.h"
#include "gameplay/events/game_events.h"
#include "gameplay/stages/stage_bottom_area.h"
#include "level/events/ohc_level_events.h"

void BladerollLevelManager::Awake() {
  levelManagerAnimator = Owner().GetComponent<engine::Animator>();
  if (!levelManagerAnimator) App().GetLog().Error("A BladerollLevelManager needs an Animator on its object", this);
  // Stored directly rather than through SetBallCount, so a level that begins with no balls is not
  // won here.
  ballCount = static_cast<int>(App().FindObjectsWithTag(Pinball::kTag).size());
  disposables.Add(OrvMessageBus::OnEvent<OhcLevelEvents::OnStart>().Subscribe([this](const OhcLevelEvents::OnStart&) {
    if (engine::Animator* animator = levelManagerAnimator.Get()) animator->SetTrigger(nextStageHash);
  }));
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallDestroyed>().Subscribe([this](const OnBallDestroyed&) { DecreaseBallCount(); }));
  disposables.Add(
      OrvMessageBus::OnEvent<OnBallCreated>().Subscribe([this](const OnBallCreated&) { IncreaseBallCount(); }));
  areaListeners.reserve(stageBottomAreas.size());
  for (const auto& area : stageBottomAreas) {
    StageBottomArea* a = area.Get();
    // An empty subscription stands in for a missing area, because GoToNextStage uses the same
    // index in both lists.
    areaListeners.push_back(a ? a->OnCollectedAllBalls.Add([this](StageBottomArea* s) { GoToNextStage(s); })
                              : engine::Subscription());
  }
}

void BladerollLevelManager::OnDestroy() {
  disposables.Dispose();
  for (engine::Subscription& listener : areaListeners) listener.Dispose();
}

// True once this object is marked for destruction, which is how ball events caused by unloading
// are told from those of play.
bool BladerollLevelManager::IsLeaving() const { return Owner().IsDestroyRequested(); }

void BladerollLevelManager::IncreaseBallCount() {
  if (levelEnded || IsLeaving()) return;
  SetBallCount(ballCount + 1);
}

void BladerollLevelManager::DecreaseBallCount() {
  // Balls that go with the level (restart, next level) are no balls the player got rid of.
  if (levelEnded || IsLeaving()) return;
  SetBallCount(ballCount - 1);
}

void BladerollLevelManager::SetBallCount(int value) {
  ballCount = value;
  App().GetLog().Info("ballCount: " + std::to_string(ballCount), this);
  if (ballCount <= 0) {
    // Set before publishing, so ball events raised by a success handler no longer change the count
    // or win again.
    levelEnded = true;
    OrvMessageBus::Publish(OhcLevelEvents::OnSuccess());
  }
}

void BladerollLevelManager::GoToNextStage(StageBottomArea* stageBottomArea) {
  // Each area advances the level at most once.
  for (size_t i = 0; i < stageBottomAreas.size(); ++i)
    if (stageBottomAreas[i].Get() == stageBottomArea) areaListeners[i].Dispose();
  if (engine::Animator* animator = levelManagerAnimator.Get()) animator->SetTrigger(nextStageHash);
  // Each stage change runs its own routine, so two changes within the delay remove two blocks.
  StartRoutine(BlockRemovalRoutine());
}

engine::Routine BladerollLevelManager::BlockRemovalRoutine() {
  co_await engine::WaitSeconds(blockRemovalDelayAfterStageChange);
  // Tested after the wait, since another routine may have taken the last block in the meantime.
  if (blocks.empty()) co_return;
  if (engine::SceneObject* block = blocks.front().Get()) block->Destroy();
  // The entry goes even if its object is already gone, so that stage change uses up its turn and
  // the next one takes the following block.
  blocks.erase(blocks.begin());
}
