#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/application.h"

namespace engine {

Scene::Scene(Application& app, std::string name, std::string path, int buildIndex)
    : app_(&app), name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents, so that no object outlives the links to it.
  while (!objects_.empty()) objects_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(*app_, std::move(name));
  SceneObject& ref = *obj;
  ref.scene_ = this;
  objects_.push_back(std::move(obj));
  app_->HierarchyChanged();
  if (parent) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    ref.activeInHierarchy_ = ref.activeSelf_ && parent->Owner().ActiveInHierarchy();
  }
  ref.live_ = loaded_;
  return ref;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}

SceneObject* Scene::FindObject(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->Name() == name) return o.get();
  return nullptr;
}

const std::vector<size_t>& Scene::HookedObjects(uint64_t version) {
  if (hookedFound_ && hookedVersion_ == version) return hooked_;
  hookedFound_ = true;
  hookedVersion_ = version;
  hooked_.clear();
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->frameHooks_) hooked_.push_back(i);
  return hooked_;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
  app_->HierarchyChanged();
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == objects_.end()) return nullptr;
  auto owned = std::move(*it);
  objects_.erase(it);
  owned->scene_ = nullptr;
  app_->HierarchyChanged();
  return owned;
}

}  // namespace engine
