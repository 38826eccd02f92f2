/*
 * Settles two surfaces' rules by taking the larger enum value, so argument order does not matter:
 * 0.2 with Average and 0.8 with Multiply give 0.16, not 0.5.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

namespace engine {

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ruleA, float b, PhysicsMaterialCombine ruleB) {
  switch (std::max(ruleA, ruleB)) {
    case PhysicsMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
      return a * b;
    case PhysicsMaterialCombine::Maximum:
      return std::max(a, b);
    case PhysicsMaterialCombine::Average:
      break;
  }
  return (a + b) * 0.5f;
}

}  // namespace engine
