#pragma once
// Singleton bases of the foundation library. Their "static" state is kept per application
// (one value per instantiation of the class template), so every run starts clean.

#include <mutex>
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
  static bool IsShuttingDown() { return Shared().isShuttingDown || engine::Application::Current().IsQuitting(); }
  static void SetIsShuttingDown(bool value) { Shared().isShuttingDown = value; }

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
    bool isShuttingDown = false;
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

// A once-only lazily evaluated cell, kept per application.
template <class TInstance>
struct OrvLazyCell {
  std::mutex mutex;
  bool evaluated = false;
  bool evaluating = false;
  std::thread::id evaluatingThread;
  TInstance* value = nullptr;
  engine::Ref<engine::Object> owner;  // the object behind value, to notice its destruction

  template <class Factory>
  TInstance* Get(Factory&& factory) {
    std::unique_lock lock(mutex, std::defer_lock);
    if (evaluating && evaluatingThread == std::this_thread::get_id())
      throw std::logic_error("A singleton's instance was asked for while it was being made");
    lock.lock();
    if (!evaluated) {
      evaluating = true;
      evaluatingThread = std::this_thread::get_id();
      try {
        auto* made = factory();
        value = made;
        owner = engine::Ref<engine::Object>(made ? dynamic_cast<engine::Object*>(made) : nullptr);
      } catch (...) {
        evaluating = false;
        throw;
      }
      evaluating = false;
      evaluated = true;
    }
    // A destroyed instance reads as null rather than as a dangling pointer.
    return owner ? value : nullptr;
  }
  bool IsEvaluated() const { return evaluated; }
  bool IsBeingEvaluated() const { return evaluating; }
};
