#pragma once
// A UI group: the alpha, interactable and blocks-input flags of an object and everything under it. Groups
// nest: the effective alpha is the product of the groups on the object and its ancestors; interactable and
// blocks-input are off when any of those groups has them off. Only enabled groups count.

#include "engine/core/component.h"

namespace engine {

class SceneObject;

class UiGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksInput = true;

  template <class B>
  static void Reflect(B& t) {
    t.Field("alpha", &UiGroup::alpha)
        .Field("interactable", &UiGroup::interactable)
        .Field("blocksInput", &UiGroup::blocksInput);
  }
};

// Product of the groups' alphas on the object and its ancestors, clamped to [0, 1].
float EffectiveAlpha(const SceneObject& object);
bool EffectivelyInteractable(const SceneObject& object);
bool EffectivelyBlocksInput(const SceneObject& object);

}  // namespace engine
