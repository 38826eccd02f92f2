#pragma once
// Repeating invocations owned by a component: a function, or one of the component's registered operations
// (by name), called after a delay and then every period, on scaled game time.
//
//   engine::InvokeRepeating(*this, "WhenBounce", 0.0f, bounceTime);   // an operation without parameters
//   engine::InvokeRepeating(*this, [this] { Blink(); }, 1.0f, 0.5f);
//   engine::CancelInvoke(*this);                                      // every invocation of the component
//
// - Calls come in the frame's timer step (after the routines), at most one per invocation and frame; a
//   delay of 0 calls in the first timer step that comes (the same frame when started before it). The next
//   call is due one period after the previous one was due, so late frames do not make the rhythm drift.
// - A period of 0.00001 seconds or less is refused: an error is logged and nothing is scheduled.
// - An invocation keeps running while its component is disabled or its object inactive (a component that
//   should pause with them cancels in its when-disabled hook); it ends with CancelInvoke, or when its
//   component is destroyed.
// - A call that throws is logged with the component as context, and the invocation goes on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/reactive/subscription.h"

namespace engine {

class Application;
class Component;

class Invocations {
 public:
  explicit Invocations(Application& app) : app_(&app) {}
  Invocations(const Invocations&) = delete;
  Invocations& operator=(const Invocations&) = delete;

  static Invocations& Of(Application& app);

  // False (and an error logged) when the period is too short. `name` is what CancelInvoke(owner, name) finds.
  bool Repeat(Component& owner, std::string name, std::function<void()> fn, float delay, float period);
  // Ends the owner's invocations of that name; every one of them with an empty name.
  void Cancel(const Component& owner, std::string_view name = {});
  bool IsInvoking(const Component& owner, std::string_view name = {}) const;
  // Invocations still running (their components alive).
  size_t Count() const;

 private:
  struct Entry {
    Ref<Component> owner;
    const Component* key;
    std::string name;
    std::function<void()> fn;
    double period;
    double due;
    Subscription timer;
    bool alive;
  };
  void Schedule(const std::shared_ptr<Entry>& e);
  void Fire(const std::shared_ptr<Entry>& e);
  void Prune();

  Application* app_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

bool InvokeRepeating(Component& owner, std::function<void()> fn, float delay, float period);
// The operation must be registered for the component's class and take no parameter; else an error is logged.
bool InvokeRepeating(Component& owner, std::string_view operation, float delay, float period);
void CancelInvoke(Component& owner);
void CancelInvoke(Component& owner, std::string_view operation);
bool IsInvoking(const Component& owner);

}  // namespace engine
