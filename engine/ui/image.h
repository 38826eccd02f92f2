#pragma once
// A filled rectangle (rounded when cornerRadius > 0, in reference pixels) drawn over the object's
// RectTransform; with a sprite, the sprite's picture stretched over the rectangle instead, tinted
// by `color` (corners stay square). Changing `sprite` shows on the next frame drawn.
//
//   {"type": "Image", "sprite": {"image": "resources/avatars/A.png"}}
//   image->sprite = OrvTexture2DExt::ConvertToSprite(texture);
// With raycastTarget on, it catches touches: what lies under it on the screen gets none, and a
// touch on it goes to the nearest Button at or above it.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/sprite.h"
#include "engine/data/sprite_codec.h"
#include "engine/math/color.h"

namespace engine {

class Image : public Component {
 public:
  Color color = Color::White();
  float cornerRadius = 0.0f;
  bool raycastTarget = true;
  std::shared_ptr<Sprite> sprite;

  template <class B>
  static void Reflect(B& t) {
    t.Field("color", &Image::color)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite);
  }
};

}  // namespace engine
