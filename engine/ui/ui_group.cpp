/*
 * Folds the enabled groups on an object and its ancestors into one value, walking the parent chain
 * to the root; with no group the result is alpha 1, interactable and blocking.
 */
#include "engine/ui/ui_group.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

namespace {

template <class Fn>
void ForEachGroup(const SceneObject& object, Fn&& fn) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    for (const UiGroup* g : t->Owner().GetComponents<UiGroup>())
      if (g->Enabled()) fn(*g);
}

}  // namespace

float EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  // Clamped per group, so 2 above 0.5 gives 0.5, not 1.
  ForEachGroup(object, [&](const UiGroup& g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
  return alpha;
}

bool EffectivelyInteractable(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const UiGroup& g) { on = on && g.interactable; });
  return on;
}

bool EffectivelyBlocksInput(const SceneObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const UiGroup& g) { on = on && g.blocksInput; });
  return on;
}

}  // namespace engine
