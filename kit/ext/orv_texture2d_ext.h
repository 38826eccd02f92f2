#pragma once
// Texture helpers.
//
//   std::shared_ptr<engine::Sprite> sprite = OrvTexture2DExt::ConvertToSprite(texture);

#include <memory>

#include "engine/core/sprite.h"
#include "engine/core/texture2d.h"

struct OrvTexture2DExt {
  // A sprite over the whole texture (from (0, 0), the texture's width and height in pixels),
  // pivot at the centre, 100 texture pixels per world unit. Throws std::invalid_argument for
  // no texture.
  static std::shared_ptr<engine::Sprite> ConvertToSprite(std::shared_ptr<const engine::Texture2D> texture) {
    return engine::Sprite::Create(std::move(texture));
  }
};
