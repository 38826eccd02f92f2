#pragma once
// Runs a multi-stage level: advances the level's animation each time a stage's bottom area holds
// every ball, removes the next block a little later, and wins the level once no ball is left (in
// such a level every ball has to be cut or destroyed).

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/asset_refs.h"
#include "engine/reactive/subscription.h"

class StageBottomArea;

class BladerollLevelManager : public engine::Component {
 public:
  std::vector<engine::Ref<StageBottomArea>> stageBottomAreas;
  std::vector<engine::Ref<engine::SceneObject>> blocks;  // the first goes at the next stage change
  float blockRemovalDelayAfterStageChange = 2.0f;

  int BallCount() const { return ballCount; }
  bool LevelEnded() const { return levelEnded; }

  void Awake() override;
  void OnDestroy() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("stageBottomAreas", &BladerollLevelManager::stageBottomAreas)
        .Field("blocks", &BladerollLevelManager::blocks)
        .Field("blockRemovalDelayAfterStageChange", &BladerollLevelManager::blockRemovalDelayAfterStageChange);
  }

 private:
  void SetBallCount(int value);
  void IncreaseBallCount();
  void DecreaseBallCount();
  void GoToNextStage(StageBottomArea* stageBottomArea);
  engine::Routine BlockRemovalRoutine();
  // Ball events that come from the level being torn down (a restart, the next level).
  bool IsLeaving() const;

  engine::Ref<engine::Animator> levelManagerAnimator;
  bool levelEnded = false;
  engine::SubscriptionBag disposables;
  int ballCount = 0;
  int nextStageHash = engine::Animator::StringToHash("NextStage");
  // One listener per entry of stageBottomAreas; an area's goes once it has advanced the level.
  std::vector<engine::Subscription> areaListeners;
};
