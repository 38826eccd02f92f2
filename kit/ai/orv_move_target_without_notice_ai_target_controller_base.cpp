/*
 * Leads an agent to its real target by way of random detours. GoToNext starts a routine that waits
 * for a target and then hands over to DetourLoop, which switches TargetPosition between a detour
 * point and the target. The loop does not measure the distance itself: it reads the flag that
 * IsReachedToTargetPosition writes, so it goes on until a caller's query succeeds.
 */
#include "kit/ai/orv_move_target_without_notice_ai_target_controller_base.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"

engine::Transform* OrvMoveTargetWithoutNoticeAITargetControllerBase::GoToNext() {
  StartRoutine(GoToNextRoutine());
  return nullptr;
}

engine::Transform* OrvMoveTargetWithoutNoticeAITargetControllerBase::GoToLast() {
  engine::Transform* target = TargetOrWarn("GoToLast");
  if (!target) return nullptr;
  SetTargetPosition(target->Position());
  return target;
}

bool OrvMoveTargetWithoutNoticeAITargetControllerBase::IsReachedToTargetPosition(float stoppingDistance) {
  engine::Transform* target = Target();
  if (!target) return false;
  engine::Transform* owner = OwnerOrWarn();
  if (!owner) return false;
  // Measured to the target's live position rather than TargetPosition, so arriving at a detour
  // point does not count. The result is kept because DetourLoop tests it, and a later query that
  // fails sets it back to false.
  isReachedToTargetPosition = HorizontalDistance(owner->Position(), target->Position()) < stoppingDistance;
  return isReachedToTargetPosition;
}

engine::Routine OrvMoveTargetWithoutNoticeAITargetControllerBase::GoToNextRoutine() {
  isReachedToTargetPosition = true;
  engine::Transform* target = GetCurrentTarget();
  while (!target) {
    co_await engine::NextFrame();
    target = GetCurrentTarget();
  }
  SetTarget(target);
  SetTargetPosition(target->Position());
  StartRoutine(DetourLoop());
}

engine::Routine OrvMoveTargetWithoutNoticeAITargetControllerBase::DetourLoop() {
  isReachedToTargetPosition = false;
  // Tested only between cycles, so a success during a wait still lets the current cycle finish.
  while (!isReachedToTargetPosition) {
    co_await engine::WaitSeconds(deflectionDuration);
    if (engine::Transform* owner = OwnerOrWarn()) {
      const engine::Vec3 p = owner->Position();
      const int ox = RandomOffset();
      const int oz = RandomOffset();
      // The offsets are drawn separately for each axis and start from where the agent stands now:
      // an agent at x 3, z 1 with offsets -5 and 8 heads for x -2, z 9 at its own height.
      GoToPosition(engine::Vec3(p.x + static_cast<float>(ox), p.y, p.z + static_cast<float>(oz)));
    }
    co_await engine::WaitSeconds(goingCollectableItemDuration);
    engine::Transform* target = GetCurrentTarget();
    if (!target) {
      // The real target went: keep heading where the agent heads, and wait for the next one.
      SetTarget(nullptr);
      if (!warnedNoCurrentTarget_) {
        warnedNoCurrentTarget_ = true;
        App().GetLog().Warning(TypeName() + " lost its target during a detour: waiting for GetCurrentTarget()", this);
      }
      while (!target) {
        co_await engine::NextFrame();
        target = GetCurrentTarget();
      }
      warnedNoCurrentTarget_ = false;
    }
    SetTarget(target);
    SetTargetPosition(target->Position());
    GoToPosition(TargetPosition());
  }
}

int OrvMoveTargetWithoutNoticeAITargetControllerBase::RandomOffset() {
  const int index = App().Rng().Range(0, static_cast<int>(randomMinMaxList.size()));
  return randomMinMaxList[static_cast<size_t>(index)];
}
