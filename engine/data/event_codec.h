#pragma once
// Reading designer-wired events (engine/data/event.h) from scene files, and copying them with
// a copied tree. Part of the setting codecs that TypeBuilder uses.

#include <utility>
#include <vector>

#include "engine/data/event.h"
#include "engine/data/setting_codec.h"

namespace engine {

// Copies take the wired handlers (pointing into a copied tree where they did in the
// original), not the listeners added by code.
template <class... Args>
struct SettingCodec<Event<Args...>> {
  static void Read(const Json& j, Event<Args...>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.handlers_.clear();
      return;
    }
    if (!j.is_array())
      return ctx.Expected(
          "a list of handlers [{\"target\": \"<id>\", \"component\": \"<Type>\", \"operation\": \"<Name>\"}]", j);
    std::vector<EventHandler> handlers;
    for (size_t i = 0; i < j.size(); ++i) {
      auto at = ctx.Enter(i);
      EventHandler h;
      if (detail::ReadEventHandler(j[i], ctx, Event<Args...>::PassedType(), &h) && ctx.Building())
        handlers.push_back(std::move(h));
    }
    out.handlers_ = std::move(handlers);
  }
  static void Copy(const Event<Args...>& from, Event<Args...>& to, const ObjectRemap& remap) {
    to.handlers_ = detail::RemapHandlers(from.handlers_, remap);
    to.listeners_.clear();
  }
};

}  // namespace engine
