#pragma once
// Repeating invocations owned by a component: a function, or one of the component's registered operations
// (by name), called after a delay and then every period, on scaled game time.
//
//   engine::InvokeRepeating(*this, "WhenBounce", 0.0f, bounceTime);   // an operation without parameters
//   engine::InvokeRepeating(*this, [this] { Blink(); }, 1.0f, 0.5f);
//   engine::CancelInvoke(*this);                                      // every invocation of the component
//
// - Calls come after the frame's tweens step (with the value watches), at most one per invocation and frame;
//   a delay of 0 calls in the first such step that comes (the same frame when started before it). The next
//   call is due one period after the frame time of this one, so calls are never closer than a period, and a
//   tween of one period that a call starts (it runs from the next frame) has ended before the next call.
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

#include "engine/core/application.h"
#include "engine/core/object.h"

namespace engine {

class Component;

class Invocations final : public EngineSystem {
 public:
  explicit Invocations(Application& app);
  ~Invocations() override;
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

  void AfterLateUpdate(double dt) override;

 private:
  struct Entry {
    Ref<Component> owner;
    const Component* key;
    std::string name;
    std::function<void()> fn;
    double period;
    double due;
    bool alive;
  };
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
