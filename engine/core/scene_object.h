#pragma once
// A scene object: an entity of the scene graph with a name, a tag, an active flag, a
// transform and attached components. Its scene owns it.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_pool.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class Application;

// Whether a component class overrides Update, LateUpdate or FixedUpdate (or may: a hook
// it hides is taken as overridden).
template <class T>
constexpr bool OverridesFrameHooks() {
  using Hook = void (Component::*)();
  if constexpr (requires {
                  &T::Update;
                  &T::LateUpdate;
                  &T::FixedUpdate;
                }) {
    return !std::is_same_v<decltype(&T::Update), Hook> || !std::is_same_v<decltype(&T::LateUpdate), Hook> ||
           !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
  } else {
    return true;
  }
}

class SceneObject final : public Object {
 public:
  SceneObject(Application& app, std::string name);
  ~SceneObject() override;

  // Scene objects live in their application's pool (Scene::CreateObject makes them there).
  static void* operator new(size_t size, ObjectPool& pool);
  static void operator delete(void* memory, ObjectPool& pool);  // a constructor that throws
  static void operator delete(void* memory);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // The object's layer, 0 to 31 (engine/core/layer_mask.h); 0 until set. SetLayer refuses
  // any other number with std::out_of_range and keeps the layer it had.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the creation step of components that have not had it, then "when enabled";
  // deactivating runs "when disabled" and ends their routines.
  void SetActive(bool active);

  // Kept across single-mode scene loads (moves to the application's persistent scene).
  void MarkPersistent();
  bool IsPersistent() const { return persistent_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }
  Application& App() const { return *app_; }
  bool IsDestroyRequested() const { return destroyRequested_; }
  // Entered a running scene: creation steps have run (or will, once activated).
  bool IsLive() const { return live_; }

  template <class T, class... Args>
  requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->frameHooks_ = OverridesFrameHooks<T>();  // the hook passes skip it when it has none
    T& ref = *c;
    Attach(std::move(c), TypeOf(typeid(T)));
    return ref;
  }
  // Attaches a component made elsewhere (by the registry); runs its creation step if live.
  Component& Attach(std::unique_ptr<Component> component, const ComponentType* type);

  // The first component that is a T (by class or base class), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The first component that is a T, or a new T added to this object when there is none.
  template <class T>
  requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> T& GetOrAddComponent() {
    if (T* found = GetComponent<T>()) return *found;
    return AddComponent<T>();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  Component* FindComponentByTypeName(std::string_view typeName) const;

  // Destroys this object and its children at the end of the frame.
  void Destroy();

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Application;
  friend class Component;
  friend class Transform;

  const ComponentType* TypeOf(const std::type_info& t) const;
  void UpdateActiveInHierarchy(bool parentActive);
  void RunCreation();  // creation steps for this object's components (object must be active)

  Application* app_;
  Scene* scene_ = nullptr;
  size_t slot_ = 0;  // index in the scene's object list
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool live_ = false;
  bool destroyRequested_ = false;
  bool frameHooks_ = false;  // some component may override Update, LateUpdate or FixedUpdate
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.Children())
    if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_.Children()) child->Owner().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (auto* c = t->Owner().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
