/*
 * Runs the life of a scene object: pooled memory, attached components, active state and the links
 * to parent and children. Creation hooks run only while the object is both live and active, either
 * from Attach or from RunCreation, and flags on each component record which have been called.
 * Hooks may change the object while these loops run, so state is checked again after them.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "engine/core/application.h"
#include "engine/core/component_type.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Application& app, std::string name) : app_(&app), name_(std::move(name)), transform_(*this) {}

void* SceneObject::operator new(size_t size, ObjectPool& pool) {
  if (size > pool.BlockSize()) throw std::bad_alloc();
  return pool.Allocate();
}

// Free needs only the pointer, so a plain delete works without knowing the pool.
void SceneObject::operator delete(void* memory, ObjectPool&) { ObjectPool::Free(memory); }
void SceneObject::operator delete(void* memory) { ObjectPool::Free(memory); }

void SceneObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  app_->HierarchyChanged();
}

void SceneObject::SetLayer(int layer) {
  if (!IsValidLayer(layer))
    throw std::out_of_range("layer " + std::to_string(layer) + " of '" + name_ + "' is not from 0 to 31");
  layer_ = layer;
}

SceneObject::~SceneObject() {
  app_->HierarchyChanged();
  if (destroyEntry_ != kNotQueued) app_->ForgetDestroyRequest(*this);
  // Children are owned by the scene, not by their parent; only the links go here.
  // A tree is freed children first, last child first: look from the back.
  if (transform_.parent_) {
    auto& siblings = transform_.parent_->children_;
    // The reverse iterator is turned into a forward one for erase. With siblings A, B, C and a
    // match on C, base() alone gives the end; one step further gives C.
    auto it = std::find(siblings.rbegin(), siblings.rend(), &transform_);
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  }
  for (Transform* child : transform_.children_) {
    child->parent_ = nullptr;
    child->MarkChanged();
  }
}

const ComponentType* SceneObject::TypeOf(const std::type_info& t) const {
  return app_->FindComponentType(std::type_index(t));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType* type) {
  Component& c = *component;
  c.owner_ = this;
  c.type_ = type;
  components_.push_back(std::move(component));
  frameHooks_ = frameHooks_ || c.frameHooks_;
  app_->ComponentsChanged();
  if (live_ && activeInHierarchy_) {
    if (!c.awoken_) {
      // Set before the call, so that if Awake leads back into RunCreation it does not run a second
      // time.
      c.awoken_ = true;
      app_->Guard(&c, [&c] { c.Awake(); });
    }
    // Awake may have deactivated the object or destroyed the component, hence the fresh checks.
    if (activeInHierarchy_ && c.enabled_ && !c.enableCalled_ && c.IsAlive()) {
      c.enableCalled_ = true;
      app_->Guard(&c, [&c] { c.OnEnable(); });
      if (!c.started_) app_->QueueStart(c);
    }
  }
  return c;
}

Component* SceneObject::FindComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_.Parent();
  // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
  // and no hook runs.
  UpdateActiveInHierarchy(parent ? parent->Owner().ActiveInHierarchy() : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Children depend only on this value, so an unchanged one ends the walk down the tree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  app_->HierarchyChanged();
  if (live_ && !destroyRequested_) {
    if (now) {
      RunCreation();
    } else {
      for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // OnDisable is paired with an earlier OnEnable; a component that was never enabled only
        // has its routines stopped.
        if (c.enableCalled_) {
          c.enableCalled_ = false;
          c.OnDisable();
        }
        c.StopAllRoutines();
      }
    }
  }
  // The hooks above may have changed this object's state again; children follow what it is now.
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->Owner().UpdateActiveInHierarchy(activeInHierarchy_);
}

// Can be run again, as the flags let it resume. If the second of three components deactivates the
// object in Awake, the third is not reached; the next activation gives the third its Awake, while
// the first two, if enabled, get only OnEnable.
void SceneObject::RunCreation() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!activeInHierarchy_) return;  // a hook deactivated the object
    if (!c.awoken_) {
      c.awoken_ = true;
      app_->Guard(&c, [&c] { c.Awake(); });
    }
    if (activeInHierarchy_ && c.enabled_ && !c.enableCalled_) {
      c.enableCalled_ = true;
      app_->Guard(&c, [&c] { c.OnEnable(); });
      if (!c.started_) app_->QueueStart(c);
    }
  }
}

void SceneObject::MarkPersistent() {
  // The mark goes on the root because SceneManager tests only roots and moves their whole tree.
  transform_.Root().Owner().persistent_ = true;
  app_->HierarchyChanged();  // the end of the frame moves it to the persistent scene
}

void SceneObject::Destroy() { app_->Destroy(*this); }

}  // namespace engine
