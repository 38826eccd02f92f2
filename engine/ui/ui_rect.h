#pragma once
// A rectangle on the screen in pixels, origin at the bottom-left (like touches).

#include "engine/math/math.h"

namespace engine {

struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // Edges included: a point on the border is inside.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }

  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
