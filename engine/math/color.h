#pragma once
// A colour with red, green, blue and alpha channels from 0 to 1: a plain value that every part
// of the engine may use (cameras clear to one, labels and gizmos draw in one).

#include "engine/math/math.h"

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  Vec4 ToVec4() const { return {r, g, b, a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
