/*
 * Owns the scene's objects in one list, in order of creation or adoption, with each object storing
 * its own place in it as slot_. Destruction leaves a null hole at that place instead of shifting
 * the list. Compact closes the holes later, and the methods that walk the list call it first,
 * since they dereference every entry.
 */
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
  std::unique_ptr<SceneObject> obj(new (app_->ObjectMemory()) SceneObject(*app_, std::move(name)));
  SceneObject& ref = *obj;
  ref.scene_ = this;
  ref.slot_ = objects_.size();
  objects_.push_back(std::move(obj));
  app_->HierarchyChanged();
  if (parent) {
    ref.transform_.parent_ = parent;
    parent->children_.push_back(&ref.transform_);
    // A new object under an inactive parent starts inactive in the hierarchy, whatever its own
    // flag says.
    ref.activeInHierarchy_ = ref.activeSelf_ && parent->Owner().ActiveInHierarchy();
  }
  ref.live_ = loaded_;
  return ref;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  Compact();
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}

SceneObject* Scene::FindObject(std::string_view name) const {
  Compact();
  for (const auto& o : objects_)
    if (o->Name() == name) return o.get();
  return nullptr;
}

// The places of the objects with frame hooks, rebuilt only when the caller's version differs from
// the last one; hookedFound_ forces the first build whatever the number.
const std::vector<size_t>& Scene::HookedObjects(uint64_t version) {
  Compact();  // (places are places in the compacted list)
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
  object->slot_ = objects_.size();
  objects_.push_back(std::move(object));
  app_->HierarchyChanged();
}

// Hands ownership to the caller, or returns null if the object is not in this scene.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  Compact();
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == objects_.end()) return nullptr;
  auto owned = std::move(*it);
  it = objects_.erase(it);
  // Everything behind the gap moved down by one, so the stored places must follow.
  for (; it != objects_.end(); ++it) (*it)->slot_ = static_cast<size_t>(it - objects_.begin());
  owned->scene_ = nullptr;
  app_->HierarchyChanged();
  return owned;
}

// Takes the object out by its stored place, without a search or a shift, so the other objects keep
// their places until the next Compact. If the stored place does not hold this object, Release
// searches for it.
std::unique_ptr<SceneObject> Scene::TakeForDestruction(SceneObject& object) {
  if (object.slot_ >= objects_.size() || objects_[object.slot_].get() != &object) return Release(object);
  auto owned = std::move(objects_[object.slot_]);
  ++holes_;
  owned->scene_ = nullptr;
  return owned;
}

// Moves the kept objects forward in their order and renumbers them: from A, hole, C, the object C
// goes from place 2 to 1 and the list shrinks to two.
void Scene::Compact() const {
  if (holes_ == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    objects_[i]->slot_ = kept;
    if (i != kept) objects_[kept] = std::move(objects_[i]);
    ++kept;
  }
  objects_.resize(kept);
  holes_ = 0;
}

}  // namespace engine
