#pragma once
// Extensions of scene objects: finding a component, or adding it when it is missing.
//
//   auto& group = OrvSceneObjectExt::GetOrAddComponent<engine::UiGroup>(panel);
//   auto& animator = OrvSceneObjectExt::GetComponentAtAnyCost<engine::Animator>(character);

#include "engine/core/scene_object.h"

class OrvSceneObjectExt {
 public:
  // The T on `src`, or a newly added one when there is none.
  template <class T>
  static T& GetOrAddComponent(engine::SceneObject& src) {
    return src.GetOrAddComponent<T>();
  }
  template <class T>
  static bool HasComponent(const engine::SceneObject& src) {
    return src.GetComponent<T>() != nullptr;
  }
  // The first T on `src` or below it (the object first, then depth-first through the children
  // in their order); else on `src` or above it (nearest first); else a T newly added to `src`.
  // Inactive objects are searched too. Never fails to give a T.
  template <class T>
  static T& GetComponentAtAnyCost(engine::SceneObject& src) {
    if (T* below = src.GetComponentInChildren<T>(/*includeInactive=*/true)) return *below;
    if (T* above = src.GetComponentInParent<T>()) return *above;
    return src.AddComponent<T>();
  }
};
