#pragma once
// The root of everything the engine can destroy, and weak handles to it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Application;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // False once the engine has carried out the object's destruction.
  bool IsAlive() const { return alive_; }

  // Shared with every weak handle; expires when the object is destroyed (empty once it is).
  // Made on the first call (main thread), so an object nobody watches costs no allocation.
  std::weak_ptr<void> LifeToken() const {
    if (!alive_) return {};
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }

 protected:
  friend class Application;
  friend class SceneObject;
  friend class Component;
  void EndLife() {
    alive_ = false;
    life_.reset();
  }

 private:
  static constexpr size_t kNotQueued = SIZE_MAX;

  mutable std::shared_ptr<char> life_;
  bool alive_ = true;
  // The place of its destruction request in the application's queue while it waits there.
  size_t destroyEntry_ = kNotQueued;
};

// A weak handle: reads as empty once its target is destroyed. Never keep raw pointers
// to other objects across frames; keep a Ref. For a collaborator known by an interface
// (a service interface that a component implements) make the Ref with RefToInterface.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U> Ref(
      U* target)  // NOLINT(google-explicit-constructor)
      : ptr_(target), life_(target ? target->LifeToken() : std::weak_ptr<void>()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : ptr_(other.Get()), life_(other.Token()) {}
  // For a target that is reached through an interface: `owner` is the object itself.
  Ref(T* target, const Object* owner) : ptr_(target), life_(owner ? owner->LifeToken() : std::weak_ptr<void>()) {}

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return ptr_ != nullptr; }  // set at some time, perhaps destroyed since
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  const std::weak_ptr<void>& Token() const { return life_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

// A weak handle to an interface that an Object implements: a Ref<I> sharing the life token of
// the implementing object, found with dynamic_cast, so it reads empty once that object is
// destroyed. Null gives an empty handle. A pointer to something that is no Object cannot be
// watched for its end and is refused with std::invalid_argument (a programmer error):
//   Ref<IOhcLevelInfoService> info = RefToInterface(service);
//   if (auto* s = info.Get()) s->Save();  // not once the service's object is destroyed
template <class I>
Ref<I> RefToInterface(I* target) {
  static_assert(std::is_polymorphic_v<I>, "the implementing object is found with dynamic_cast");
  if (!target) return {};
  const auto* owner = dynamic_cast<const Object*>(target);
  if (!owner) throw std::invalid_argument("RefToInterface: the target is no engine object; its end cannot be seen");
  return Ref<I>(target, owner);
}

}  // namespace engine
