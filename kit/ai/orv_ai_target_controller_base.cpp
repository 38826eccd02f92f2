/*
 * Holds the state shared by the target controllers: the agent, its target and the point to head
 * for. The point is stored apart from the target, so changing one leaves the other as it was, and
 * a derived class has to set both when it picks a target. Lookups that need an owner or target go
 * through the OrWarn helpers, which log a lack once and return null.
 */
#include "kit/ai/orv_ai_target_controller_base.h"

#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/transform.h"

namespace {

engine::Transform* TransformOf(const engine::Ref<engine::SceneObject>& ref) {
  engine::SceneObject* object = ref.Get();
  return object ? &object->GetTransform() : nullptr;
}

engine::Ref<engine::SceneObject> RefTo(engine::Transform* transform) {
  return transform ? engine::Ref<engine::SceneObject>(&transform->Owner()) : engine::Ref<engine::SceneObject>();
}

}  // namespace

engine::Transform* OrvAITargetControllerBase::Owner() const { return TransformOf(owner_); }

engine::Transform* OrvAITargetControllerBase::Target() const { return TransformOf(target_); }

void OrvAITargetControllerBase::Initialize(engine::Transform* owner) { SetOwner(owner); }

void OrvAITargetControllerBase::SetOwner(engine::Transform* owner) {
  owner_ = RefTo(owner);
  // Giving a real owner arms the warning again, so losing this one later is logged anew; a null
  // owner leaves it as it was.
  if (owner) warnedNoOwner_ = false;
}

void OrvAITargetControllerBase::SetTarget(engine::Transform* target) {
  target_ = RefTo(target);
  if (target) warnedNoTarget_ = false;
}

void OrvAITargetControllerBase::GoToPosition(const engine::Vec3& position) { targetPosition_ = position; }

float OrvAITargetControllerBase::HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

bool OrvAITargetControllerBase::IsReachedToTargetPosition(float stoppingDistance) {
  engine::Transform* owner = OwnerOrWarn();
  if (!owner) return false;
  // Measures to the stored point, not to the target's present place, so a target that has moved
  // since does not count. The comparison is strict: at a stoppingDistance of 0 the answer is false
  // even on the spot.
  return HorizontalDistance(owner->Position(), targetPosition_) < stoppingDistance;
}

engine::Transform* OrvAITargetControllerBase::OwnerOrWarn() {
  engine::Transform* owner = Owner();
  if (!owner && !warnedNoOwner_) {
    warnedNoOwner_ = true;
    App().GetLog().Warning(TypeName() + " has no owner: call Initialize(owner) with the agent first", this);
  }
  return owner;
}

engine::Transform* OrvAITargetControllerBase::TargetOrWarn(const char* what) {
  engine::Transform* target = Target();
  if (!target && !warnedNoTarget_) {
    warnedNoTarget_ = true;
    App().GetLog().Warning(TypeName() + " has no target for " + what + ": call GoToNext() first", this);
  }
  return target;
}
