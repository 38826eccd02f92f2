#pragma once
// Extensions of behaviour components: components on the same scene object, and the nearest
// of a list.
//
//   auto& body = OrvComponentExt::GetOrAddComponent<engine::Rigidbody>(*this);
//   Pinball* next = OrvComponentExt::GetClosest(balls, flipperTip);  // skips destroyed balls
//   engine::Component* near = OrvComponentExt::GetSoClosest(*this, candidates);
//
// The lists are any range (std::vector, std::span, std::array) of raw pointers or engine::Ref
// handles to components (or scene objects). The result is a pointer to the element's class,
// null when there is none.

#include <cfloat>
#include <limits>
#include <ranges>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "kit/ext/orv_ext_detail.h"

class OrvComponentExt {
 public:
  // Adds a new T to the scene object that carries `src`.
  template <class T>
  static T& AddComponent(const engine::Component& src) {
    return src.Owner().AddComponent<T>();
  }
  // The T on that scene object, or a newly added one when there is none.
  template <class T>
  static T& GetOrAddComponent(const engine::Component& src) {
    return src.Owner().GetOrAddComponent<T>();
  }
  template <class T>
  static bool HasComponent(const engine::Component& src) {
    return src.Owner().GetComponent<T>() != nullptr;
  }

  // The element nearest to `toPoint` (squared distance of its world position). Null elements,
  // destroyed ones and those whose destruction (or their object's) was asked for are passed
  // over. On equal distances the earlier element wins; an empty list gives null.
  template <std::ranges::input_range R>
  static auto GetClosest(const R& collection, const engine::Vec3& toPoint)
      -> orv_ext_detail::PointeeOf<std::ranges::range_value_t<R>>* {
    using namespace orv_ext_detail;
    PointeeOf<std::ranges::range_value_t<R>>* winner = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& element : collection) {
      auto* e = PointerOf(element);
      if (!e || !IsLive(*e)) continue;
      const engine::Vec3 d = WorldPosition(*e) - toPoint;
      const float squared = glm::dot(d, d);
      if (squared < best) {
        best = squared;
        winner = e;
      }
    }
    return winner;
  }

  // The element nearest to `src` (straight-line distance between world positions), in the
  // list's order; `src` itself counts when it is listed (distance 0). Null elements are passed
  // over; an empty list gives null.
  template <std::ranges::input_range R>
  static auto GetSoClosest(const engine::Component& src, R&& list)
      -> orv_ext_detail::PointeeOf<std::ranges::range_value_t<R>>* {
    using namespace orv_ext_detail;
    const engine::Vec3 p = WorldPosition(src);
    PointeeOf<std::ranges::range_value_t<R>>* winner = nullptr;
    float best = FLT_MAX;
    for (auto&& element : list) {
      auto* e = PointerOf(element);
      if (!e) continue;
      const float d = glm::distance(p, WorldPosition(*e));
      if (d < best) {
        best = d;
        winner = e;
      }
    }
    return winner;
  }
};
