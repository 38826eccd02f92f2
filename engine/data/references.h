#pragma once
// Settings that refer to other things: scene objects and their components (by the id they
// have in the same file), templates (by file) and data assets (by file).
//
//   "ball":      {"ref": "ball1"}                          Ref<SceneObject>
//   "flipper":   {"ref": "left", "component": "Flipper"}   Ref<Flipper> ("component" optional)
//   "halfBall":  {"template": "templates/HalfBall.json"}   TemplateRef
//   "adUnits":   {"asset": "resources/ads/AdUnits.json"}   AssetRef<OrvAdUnitIds>
// null sets none.

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/data/asset_refs.h"
#include "engine/data/data_asset.h"
#include "engine/data/setting_codec.h"

namespace engine {

namespace detail {

// The copy of `ref`'s target when it lies inside a copied tree, otherwise `ref` itself.
template <class T>
Ref<T> Remapped(const Ref<T>& ref, const ObjectRemap& remap) {
  T* target = ref.Get();
  if (!target) return ref;
  auto it = remap.find(static_cast<const Object*>(target));
  if (it == remap.end()) return ref;
  return Ref<T>(dynamic_cast<T*>(it->second));
}

// The name of a C++ class for messages: its registered name, or its C++ name.
std::string ClassLabel(const ReadContext& ctx, const std::type_info& type);

// Reads {"<key>": "<path>"}; false (after reporting) otherwise.
bool ReadPathObject(const Json& j, const char* key, std::string_view what, std::string& path, ReadContext& ctx);

// The component a reference names on the target (by type name, or else the first that
// `matches`), or null after reporting.
Component* FindReferencedComponent(SceneObject& target, const std::string& id, const std::string& typeName,
                                   const std::type_info& wanted, bool (*matches)(const Component&), ReadContext& ctx);

}  // namespace detail

template <>
struct SettingCodec<Ref<SceneObject>> {
  static void Read(const Json& j, Ref<SceneObject>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    const ObjectTarget* target = ReadObjectReference(j, ctx, nullptr);
    if (target && ctx.Building()) out = target->object;
  }
  static void Copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const ObjectRemap& remap) {
    to = detail::Remapped(from, remap);
  }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct SettingCodec<Ref<C>> {
  static void Read(const Json& j, Ref<C>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    std::string typeName;
    const ObjectTarget* target = ReadObjectReference(j, ctx, &typeName);
    if (!target || !ctx.Building()) return;
    // A target was found, so "ref" is there and is a string.
    const std::string& id = j.find(std::string_view("ref"))->template get_ref<const std::string&>();
    Component* c = detail::FindReferencedComponent(
        *target->object, id, typeName, typeid(C),
        [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }, ctx);
    if (c) out = static_cast<C*>(c);
  }
  static void Copy(const Ref<C>& from, Ref<C>& to, const ObjectRemap& remap) { to = detail::Remapped(from, remap); }
};

template <>
struct SettingCodec<TemplateRef> : PlainCopy<TemplateRef> {
  static void Read(const Json& j, TemplateRef& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = TemplateRef();
      return;
    }
    std::string path;
    if (!detail::ReadPathObject(j, "template", "a template {\"template\": \"templates/<Name>.json\"} or null", path,
                                ctx))
      return;
    auto at = ctx.Enter("template");
    const SceneObject* root = ctx.Scope() ? ctx.Scope()->UseTemplate(path, ctx) : nullptr;
    if (ctx.Building() && root) out = TemplateRef(path, *root);
  }
};

template <class T>
struct SettingCodec<AssetRef<T>> : PlainCopy<AssetRef<T>> {
  static void Read(const Json& j, AssetRef<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = AssetRef<T>();
      return;
    }
    std::string path;
    if (!detail::ReadPathObject(j, "asset", "a data asset {\"asset\": \"resources/<Name>.json\"} or null", path, ctx))
      return;
    auto at = ctx.Enter("asset");
    DataAsset* asset = ctx.Scope() ? ctx.Scope()->UseAsset(path, ctx) : nullptr;
    if (!ctx.Building() || !asset) return;
    T* typed = dynamic_cast<T*>(asset);
    if (!typed)
      return ctx.Error("'" + path + "' holds a " + asset->TypeName() + ", not a " + detail::ClassLabel(ctx, typeid(T)));
    out = AssetRef<T>(typed);
  }
};

}  // namespace engine
