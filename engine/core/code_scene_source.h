#pragma once
// Scenes made by code rather than read from files: each path of the build maps to a function
// that fills the scene. Useful for tools and for tests of the scene flow.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/scene_manager.h"

namespace engine {

class CodeSceneSource : public SceneSource {
 public:
  using Builder = std::function<void(Scene&)>;

  void Add(std::string path, Builder builder) { builders_[std::move(path)] = std::move(builder); }

  std::shared_ptr<PreparedScene> Prepare(const std::string& path) const override {
    auto it = builders_.find(path);
    if (it == builders_.end()) throw std::runtime_error("no scene is made for '" + path + "'");
    auto prepared = std::make_shared<Prepared>();
    prepared->builder = it->second;
    return prepared;
  }
  void Build(const PreparedScene& prepared, Scene& into) const override {
    static_cast<const Prepared&>(prepared).builder(into);
  }

 private:
  struct Prepared : PreparedScene {
    Builder builder;
  };
  std::map<std::string, Builder> builders_;
};

}  // namespace engine
