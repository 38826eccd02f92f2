#pragma once
// Finds the component that implements an interface on a scene object, first on the object itself, then
// among its children (depth first, in order), and keeps it in a weak cache.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

template <class I>
I* OhcFindCollaborator(const engine::SceneObject& owner) {
  if (I* own = owner.GetComponent<I>()) return own;
  return owner.GetComponentInChildren<I>();
}

// The cached reference if set (and not destroyed), else what OhcFindCollaborator finds, cached.
template <class I>
I* OhcCachedCollaborator(engine::Ref<I>& cache, const engine::SceneObject& owner) {
  if (I* cached = cache.Get()) return cached;
  I* found = OhcFindCollaborator<I>(owner);
  if (found) cache = engine::Ref<I>(found, dynamic_cast<const engine::Object*>(found));
  return found;
}

// Wraps a collaborator handed in by code (null clears the cache).
template <class I>
engine::Ref<I> OhcCollaboratorRef(I* value) {
  return value ? engine::Ref<I>(value, dynamic_cast<const engine::Object*>(value)) : engine::Ref<I>();
}
