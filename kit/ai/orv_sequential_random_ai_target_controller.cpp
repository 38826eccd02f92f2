/*
 * Draws target points without repeats by removing each from the list, and gathers the scene's
 * points again once none are left.
 */
#include "kit/ai/orv_sequential_random_ai_target_controller.h"

#include "engine/core/application.h"

engine::Transform* OrvSequentialRandomAITargetController::WhenSetNewRandomTarget() {
  ForgetDestroyedTargets();
  if (randomTargets.empty()) SetRandomTargets(FindTargetPoints());
  if (randomTargets.empty()) return nullptr;
  const size_t index = static_cast<size_t>(App().Rng().Range(0, static_cast<int>(randomTargets.size())));
  // Taken before the erase, which moves another entry into this index.
  OrvAITargetPoint* point = randomTargets[index].Get();
  randomTargets.erase(randomTargets.begin() + static_cast<std::ptrdiff_t>(index));
  return &point->GetTransform();
}
