/*
 * Implements a component's enable switch, type name and clean-up, and hands routines, starts and
 * destruction requests to the application reached through its owner.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() {
  // The application's queues hold raw pointers, so waiting entries are cleared before the memory
  // goes. The owner is touched only if something is queued.
  if (destroyEntry_ != kNotQueued) owner_->app_->ForgetDestroyRequest(*this);
  if (startEntries_ != 0) owner_->app_->ForgetStart(*this);
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Application& Component::App() const { return owner_->App(); }
bool Component::IsDestroyRequested() const { return destroyRequested_ || owner_->IsDestroyRequested(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && awoken_ && owner_->ActiveInHierarchy() && owner_->IsLive();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->App().HierarchyChanged();
  if (!owner_->IsLive() || !owner_->ActiveInHierarchy() || !awoken_) return;
  if (enabled) {
    if (!enableCalled_) {
      // Set before the hook, so that an OnEnable that disables its own component still gets the
      // matching OnDisable.
      enableCalled_ = true;
      OnEnable();
      if (!started_) App().QueueStart(*this);
    }
  } else if (enableCalled_) {
    enableCalled_ = false;
    OnDisable();
    // Comes after the hook, so that routines started in OnDisable are stopped too.
    StopAllRoutines();
  }
}

std::string Component::TypeName() const {
  if (type_) return type_->Name();
  int status = 0;
  // The demangled name is a malloc'd buffer, hence std::free; if demangling fails, the raw typeid
  // name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(*this).name());
}

void Component::StartRoutine(Routine routine) { App().StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { App().StopRoutines(*this); }
void Component::Destroy() { App().Destroy(*this); }

}  // namespace engine
