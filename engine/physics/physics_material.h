#pragma once
// Surface properties of a collider: friction and bounciness, and how two touching surfaces
// combine them. A plain value kept by each collider (scene files write it inline:
// "material": {"friction": 0.2, "bounciness": 0.8, "bounceCombine": "Maximum"}).

#include "engine/data/data_asset.h"
#include "engine/data/enum.h"

namespace engine {
// How the values of two touching surfaces combine. When the two surfaces ask for different
// rules, the later rule in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };
}  // namespace engine
ENGINE_ENUM_MEMBERS(engine::PhysicsMaterialCombine, Average, Minimum, Multiply, Maximum)

namespace engine {

struct PhysicsMaterial {
  float friction = 0.6f;    // 0: ice; 1 and more: rubber on concrete
  float bounciness = 0.0f;  // 0: no bounce; 1: bounces back at the speed it came in
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  bool operator==(const PhysicsMaterial&) const = default;

  // The value two surfaces use together.
  static float Combine(float a, PhysicsMaterialCombine ruleA, float b, PhysicsMaterialCombine ruleB);

  template <class B>
  static void Reflect(B& t) {
    t.Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness)
        .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicsMaterial::bounceCombine);
  }
};

}  // namespace engine
