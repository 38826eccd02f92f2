#pragma once
// Sprites as settings: a picture of the assets folder, {"image": "resources/avatars/A.png"}
// (PNG or JPEG; a sprite over the whole picture, pivot centred, 100 pixels a unit), or null.
// Files naming the same picture share one sprite.

#include <memory>
#include <string>

#include "engine/core/sprite.h"
#include "engine/data/references.h"
#include "engine/data/setting_codec.h"

namespace engine {

template <>
struct SettingCodec<std::shared_ptr<Sprite>> : PlainCopy<std::shared_ptr<Sprite>> {
  static void Read(const Json& j, std::shared_ptr<Sprite>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    std::string path;
    if (!detail::ReadPathObject(j, "image", "a picture {\"image\": \"resources/<Name>.png\"} or null", path, ctx))
      return;
    auto at = ctx.Enter("image");
    std::shared_ptr<Sprite> sprite = ctx.Scope() ? ctx.Scope()->UseSprite(path, ctx) : nullptr;
    if (ctx.Building() && sprite) out = std::move(sprite);
  }
};

}  // namespace engine
