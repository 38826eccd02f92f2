#pragma once
// A sprite: a rectangle of a texture, in texture pixels measured from its bottom-left corner,
// with a pivot (a fraction of the rectangle, (0.5, 0.5) its centre) and a number of texture
// pixels per world unit. A UI Image draws the rectangle stretched over its RectTransform.
//
//   auto sprite = engine::Sprite::Create(texture);  // the whole texture, pivot centred, 100 px a unit

#include <memory>
#include <stdexcept>

#include "engine/core/texture2d.h"
#include "engine/math/math.h"

namespace engine {

struct SpriteRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const SpriteRect&) const = default;
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // Throws std::invalid_argument for a missing texture, a rectangle that is empty or leaves the
  // texture, or pixels per unit that are not above 0.
  Sprite(std::shared_ptr<const Texture2D> texture, SpriteRect rect, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = kDefaultPixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
    if (!texture_) throw std::invalid_argument("a sprite needs a texture");
    if (!(rect.width > 0.0f && rect.height > 0.0f && rect.x >= 0.0f && rect.y >= 0.0f &&
          rect.x + rect.width <= static_cast<float>(texture_->Width()) &&
          rect.y + rect.height <= static_cast<float>(texture_->Height())))
      throw std::invalid_argument("the sprite's rectangle does not lie inside its texture");
    if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("pixels per unit must be above 0");
  }

  // The whole texture, pivot at the centre, 100 pixels a unit.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    const SpriteRect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return std::make_shared<Sprite>(std::move(texture), whole);
  }

  const std::shared_ptr<const Texture2D>& Texture() const { return texture_; }
  const SpriteRect& Rect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // The size in world units.
  Vec2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::shared_ptr<const Texture2D> texture_;
  SpriteRect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
