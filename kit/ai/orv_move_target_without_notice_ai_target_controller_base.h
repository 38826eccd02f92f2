#pragma once
// A target controller that heads for a target named by a derived class (GetCurrentTarget) without making it
// obvious: every 2 seconds it switches between a detour point 5 to 10 units from the agent on each ground
// axis and the real target, until a caller asks IsReachedToTargetPosition while the agent is near the real
// target (the loop then ends at the top of its next cycle).
//
//   class ChaseTheCoin : public OrvMoveTargetWithoutNoticeAITargetControllerBase {
//     engine::Transform* GetCurrentTarget() override { return coin ? &coin->GetTransform() : nullptr; }
//   };
//   controller.Initialize(&agent.GetTransform());
//   controller.GoToNext();  // gives null at once; Target is set when GetCurrentTarget names one
//
// GoToNext waits frame by frame for GetCurrentTarget to name a target. When it names none at the end of a
// detour (the target went), Target becomes null, TargetPosition stays where it was, a warning is logged
// once, and the loop waits frame by frame for a target before it carries on. The routines end when the
// component is disabled, or its object deactivated or destroyed.

#include <vector>

#include "engine/core/routine.h"
#include "kit/ai/orv_ai_target_controller_base.h"

class OrvMoveTargetWithoutNoticeAITargetControllerBase : public OrvAITargetControllerBase {
 public:
  // The two waits of a detour cycle, in seconds: before going off to the detour point, and before heading
  // back for the real target.
  static constexpr float deflectionDuration = 2.0f;
  static constexpr float goingCollectableItemDuration = 2.0f;

  OrvMoveTargetWithoutNoticeAITargetControllerBase() { SetUsesFrameHooks(false); }

  engine::Transform* GoToLast() override;
  engine::Transform* GoToNext() override;
  bool IsReachedToTargetPosition(float stoppingDistance) override;

  // The detour offsets a cycle may take on each ground axis, in world units: nothing between -4 and 4.
  const std::vector<int>& RandomMinMaxList() const { return randomMinMaxList; }
  bool IsReached() const { return isReachedToTargetPosition; }

  template <class B>
  static void Reflect(B& t) {
    t.template Base<OrvAITargetControllerBase>();
  }

 protected:
  // The real target; null while there is none.
  virtual engine::Transform* GetCurrentTarget() = 0;

  const std::vector<int> randomMinMaxList{-10, -9, -8, -7, -6, -5, 5, 6, 7, 8, 9, 10};
  bool isReachedToTargetPosition = false;

 private:
  engine::Routine GoToNextRoutine();
  engine::Routine DetourLoop();
  // Waits frame by frame until GetCurrentTarget names a target, then heads for it.
  engine::Routine HeadForCurrentTarget();
  int RandomOffset();

  bool warnedNoCurrentTarget_ = false;
};
