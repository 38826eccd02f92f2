#pragma once
// What the extension families need to read any element of a list the same way: a raw
// pointer or an engine::Ref to a component or scene object.

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace orv_ext_detail {

// The element as a pointer (null for a null pointer or an empty Ref).
template <class T>
T* PointerOf(T* p) {
  return p;
}
template <class T>
T* PointerOf(const engine::Ref<T>& r) {
  return r.Get();
}

template <class E>
using PointeeOf = std::remove_pointer_t<decltype(PointerOf(std::declval<const E&>()))>;

// World position of a component's object or of a scene object.
inline engine::Vec3 WorldPosition(const engine::Component& c) { return c.GetTransform().Position(); }
inline engine::Vec3 WorldPosition(const engine::SceneObject& o) { return o.GetTransform().Position(); }
inline engine::Vec3 WorldPosition(const engine::Transform& t) { return t.Position(); }

// Not destroyed, and no destruction asked for.
inline bool IsLive(const engine::Component& c) { return c.IsAlive() && !c.IsDestroyRequested(); }
inline bool IsLive(const engine::SceneObject& o) { return o.IsAlive() && !o.IsDestroyRequested(); }
inline bool IsLive(const engine::Transform& t) { return IsLive(t.Owner()); }

}  // namespace orv_ext_detail
