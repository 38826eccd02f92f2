#pragma once
// The setting values that name a template or a data asset by its file. A component that only
// holds them includes this header; reading them from scene files (engine/data/references.h)
// is left to the files that describe settings.
//
//   engine::TemplateRef halfBall;                  // {"template": "templates/HalfBall.json"}
//   engine::AssetRef<OrvAdUnitIds> adUnits;        // {"asset": "resources/ads/AdUnits.json"}

#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/data/data_asset.h"

namespace engine {

// A template named by its file: the loaded template object (never live) to copy with
// Application::Instantiate.
class TemplateRef {
 public:
  TemplateRef() = default;
  TemplateRef(std::string path, const SceneObject& root) : path_(std::move(path)), root_(&root) {}

  const std::string& Path() const { return path_; }
  const SceneObject* Get() const { return root_.Get(); }
  const SceneObject& operator*() const { return *root_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  std::string path_;
  Ref<const SceneObject> root_;
};

// A data asset of class T (or a class derived from it) named by its file.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(T* asset) : asset_(asset) {}

  T* Get() const {
    static_assert(std::is_base_of_v<DataAsset, T>, "AssetRef names a data asset class");
    return asset_.Get();
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  std::string Path() const { return Get() ? Get()->AssetPath() : std::string(); }

 private:
  Ref<T> asset_;
};

}  // namespace engine
