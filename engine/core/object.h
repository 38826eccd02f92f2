#pragma once
// The root of everything the engine can destroy, and weak handles to it.

#include <memory>
#include <string>

namespace engine {

class Application;

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // False once the engine has carried out the object's destruction.
  bool IsAlive() const { return life_ != nullptr; }

  // Shared with every weak handle; expires when the object is destroyed.
  std::weak_ptr<void> LifeToken() const { return life_; }

 protected:
  friend class Application;
  friend class SceneObject;
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

// A weak handle: reads as empty once its target is destroyed. Never keep raw pointers
// to other objects across frames; keep a Ref.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class U>
    requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
  Ref(U* target)  // NOLINT(google-explicit-constructor)
      : ptr_(target), life_(target ? target->LifeToken() : std::weak_ptr<void>()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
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

}  // namespace engine
