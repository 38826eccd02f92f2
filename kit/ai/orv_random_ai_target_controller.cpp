/*
 * Picks targets from a list of scene points gathered by Initialize. GoToNext leaves the choice to
 * the virtual WhenSetNewRandomTarget and then stores the target and its position, so a derived
 * class can change the drawing rule alone.
 */
#include "kit/ai/orv_random_ai_target_controller.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/transform.h"

void OrvRandomAITargetController::Initialize(engine::Transform* owner) {
  OrvAITargetControllerBase::Initialize(owner);
  SetRandomTargets(FindTargetPoints());
}

engine::Transform* OrvRandomAITargetController::GoToNext() {
  engine::Transform* next = WhenSetNewRandomTarget();
  // Returning before anything is stored keeps the previous target and position.
  if (!next) return nullptr;
  SetTarget(next);
  SetTargetPosition(next->Position());
  return next;
}

engine::Transform* OrvRandomAITargetController::GoToLast() {
  engine::Transform* target = TargetOrWarn("GoToLast");
  if (!target) return nullptr;
  SetTargetPosition(target->Position());
  return target;
}

engine::Transform* OrvRandomAITargetController::WhenSetNewRandomTarget() {
  // Must come before the draw: it leaves only live entries, so the chosen one can be dereferenced
  // without a check.
  ForgetDestroyedTargets();
  if (randomTargets.empty()) return nullptr;
  const int index = App().Rng().Range(0, static_cast<int>(randomTargets.size()));
  return &randomTargets[static_cast<size_t>(index)]->GetTransform();
}

std::vector<engine::Ref<OrvAITargetPoint>> OrvRandomAITargetController::FindTargetPoints() const {
  std::vector<engine::Ref<OrvAITargetPoint>> points;
  for (OrvAITargetPoint* point : App().FindObjectsOfType<OrvAITargetPoint>()) {
    // A point already marked for destruction may still be found in the scene, so it is left out
    // here.
    if (!point->IsDestroyRequested()) points.emplace_back(point);
  }
  return points;
}

void OrvRandomAITargetController::ForgetDestroyedTargets() {
  std::erase_if(randomTargets, [](const engine::Ref<OrvAITargetPoint>& p) { return !p || p->IsDestroyRequested(); });
}
