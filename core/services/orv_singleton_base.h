#pragma once
// Singleton bases of the foundation library. Their "static" state is kept per application
// (one value per instantiation of the class template), so every run starts clean.

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "core/services/orv_contracts.h"
#include "core/services/orv_type_name.h"
#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

// A behaviour component that is the one instance of its service. TInstance is the type the
// instance is published as (as a rule the service's interface), TConcrete the component class.
template <class TInstance, class TConcrete>
class OrvSingletonBase : public engine::Component, public virtual IOrvInitializable, public virtual IOrvNamable {
 public:
  bool IsInitialized() const override { return isInitialized_; }
  const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

  // Sets IsInitialized; subclasses may do more.
  void Initialize() override { SetIsInitialized(true); }

  void OnApplicationQuit() override { SetIsShuttingDown(true); }
  void OnDestroy() override { SetIsShuttingDown(true); }

 protected:
  virtual void SetIsInitialized(bool value) { isInitialized_ = value; }

  // Set once an instance was destroyed or the application began to quit; never cleared.
  static bool IsShuttingDown() { return Shared().isShuttingDown.load() || engine::Application::Current().IsQuitting(); }
  static void SetIsShuttingDown(bool value) { Shared().isShuttingDown.store(value); }

  // Finds the instance in the loaded scenes, or makes one (unless shutting down).
  static TConcrete* CreateNewInstance() {
    engine::Application& app = engine::Application::Current();
    if (TConcrete* found = app.FindObjectOfType<TConcrete>()) return found;
    const std::string className = OrvSimpleTypeName<TConcrete>();
    if (IsShuttingDown()) {
      app.GetLog().Warning("[" + className + "] Instance is already destroyed. Returning null.");
      return nullptr;
    }
    engine::SceneObject& holder = app.CreateObject(className);
    TConcrete& made = holder.AddComponent<TConcrete>();  // its creation hook runs here
    if (!made.Name().empty()) holder.SetName(made.Name());
    made.Initialize();
    return &made;
  }

  // What each instantiation shares.
  struct SharedState {
    std::atomic<bool> isShuttingDown{false};
  };
  static SharedState& Shared() { return engine::Application::Current().State<SharedState>(); }

 private:
  bool isInitialized_ = false;
  std::string name_;
};

// TConcrete as TInstance: an invalid-cast error when the class does not implement it.
template <class TInstance, class TConcrete>
TInstance* OrvAsInstance(TConcrete* concrete) {
  if (!concrete) return nullptr;
  if constexpr (std::is_convertible_v<TConcrete*, TInstance*>) {
    return concrete;
  } else {
    auto* cast = dynamic_cast<TInstance*>(concrete);
    if (!cast) throw std::bad_cast();
    return cast;
  }
}

// A once-only lazily evaluated cell, kept per application. Safe under concurrent first access:
// the factory runs at most once, under the cell's mutex; the state is an atomic, so the read
// after evaluation takes no lock and still sees the value the factory left.
template <class TInstance>
class OrvLazyCell {
 public:
  template <class Factory>
  TInstance* Get(Factory&& factory) {
    if (state_.load(std::memory_order_acquire) != kEvaluated) Evaluate(factory);
    // A destroyed instance reads as null rather than as a dangling pointer.
    return owner_ ? value_ : nullptr;
  }

  bool IsEvaluated() const { return state_.load(std::memory_order_acquire) == kEvaluated; }
  bool IsBeingEvaluated() const { return state_.load(std::memory_order_acquire) == kEvaluating; }
  // What the factory gave, destroyed since or not; null while not evaluated.
  TInstance* EvaluatedValue() const { return IsEvaluated() ? value_ : nullptr; }

 private:
  enum State : int { kEmpty, kEvaluating, kEvaluated };

  template <class Factory>
  void Evaluate(Factory& factory) {
    // The factory's own thread asking again (from the instance's creation hook) would wait on
    // itself for ever.
    if (state_.load(std::memory_order_acquire) == kEvaluating &&
        evaluatingThread_.load(std::memory_order_relaxed) == std::this_thread::get_id())
      throw std::logic_error("A singleton's instance was asked for while it was being made");
    std::lock_guard lock(mutex_);
    if (state_.load(std::memory_order_relaxed) != kEmpty) return;  // another thread made it meanwhile
    evaluatingThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    state_.store(kEvaluating, std::memory_order_release);
    try {
      TInstance* made = factory();
      value_ = made;
      owner_ = engine::Ref<engine::Object>(made ? dynamic_cast<engine::Object*>(made) : nullptr);
    } catch (...) {
      evaluatingThread_.store(std::thread::id(), std::memory_order_relaxed);
      state_.store(kEmpty, std::memory_order_release);
      throw;
    }
    evaluatingThread_.store(std::thread::id(), std::memory_order_relaxed);
    state_.store(kEvaluated, std::memory_order_release);
  }

  std::mutex mutex_;
  std::atomic<int> state_{kEmpty};
  std::atomic<std::thread::id> evaluatingThread_{};
  // Written once, before the state turns kEvaluated, and never again.
  TInstance* value_ = nullptr;
  engine::Ref<engine::Object> owner_;  // the object behind value_, to notice its destruction
};
