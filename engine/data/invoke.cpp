/*
 * Runs repeating calls for components on the application's clock. The free functions reach the
 * application's Invocations through Of. Repeat adds an entry, AfterLateUpdate runs the due ones,
 * and Cancel just marks entries dead; Prune removes them after the loop, so indices stay valid
 * while calls run.
 */
#include "engine/data/invoke.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info.h"

namespace engine {

namespace {
constexpr float kMinimumPeriod = 0.00001f;
// Delays and periods are floats while the clock adds up doubles: a call whose time is this near is due.
constexpr double kDueSlack = 1e-6;
}  // namespace

Invocations::Invocations(Application& app) : app_(&app) { app.AddSystem(*this, SystemOrder::Reactive); }

Invocations::~Invocations() { app_->RemoveSystem(*this); }

Invocations& Invocations::Of(Application& app) { return app.State<Invocations>(); }

bool Invocations::Repeat(Component& owner, std::string name, std::function<void()> fn, float delay, float period) {
  // Written as a negated test so that NaN is refused along with zero and negative periods.
  if (!(period > kMinimumPeriod)) {
    app_->GetLog().Error("InvokeRepeating needs a period above 0.00001 seconds, not " + std::to_string(period), &owner);
    return false;
  }
  const double first = app_->GetTime().time + (delay > 0.0f ? static_cast<double>(delay) : 0.0);
  // The Ref tells whether the owner still exists; the raw pointer beside it serves only to compare
  // owners.
  entries_.push_back(std::make_shared<Entry>(
      Entry{Ref<Component>(&owner), &owner, std::move(name), std::move(fn), static_cast<double>(period), first, true}));
  return true;
}

void Invocations::AfterLateUpdate(double) {
  const double now = app_->GetTime().time;
  const size_t n = entries_.size();  // invocations started by a call wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    // Holding the shared_ptr keeps the entry valid if the call adds invocations and the vector
    // moves its elements.
    const std::shared_ptr<Entry> e = entries_[i];
    if (!e->alive) continue;
    Component* owner = e->owner.Get();
    if (!owner) {
      e->alive = false;
      continue;
    }
    if (now + kDueSlack < e->due) continue;
    // Counted from now, so missed periods are not made up: with period 0.5 and due 1.0, a frame at
    // 1.7 makes one call and sets the next for 2.2.
    e->due = now + e->period;
    const auto fn = e->fn;  // the call may cancel its own invocation
    app_->Guard(owner, fn);
  }
  Prune();
}

// An empty name matches all of the owner's invocations.
void Invocations::Cancel(const Component& owner, std::string_view name) {
  for (auto& e : entries_)
    if (e->alive && e->key == &owner && e->owner && (name.empty() || e->name == name)) e->alive = false;
}

bool Invocations::IsInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e->alive && e->key == &owner && e->owner && (name.empty() || e->name == name);
  });
}

size_t Invocations::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->alive && e->owner; }));
}

void Invocations::Prune() {
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive || !e->owner; });
}

// Stored without a name, so CancelInvoke can stop it only together with the owner's other
// invocations.
bool InvokeRepeating(Component& owner, std::function<void()> fn, float delay, float period) {
  return Invocations::Of(owner.App()).Repeat(owner, {}, std::move(fn), delay, period);
}

bool InvokeRepeating(Component& owner, std::string_view operation, float delay, float period) {
  const auto* type = dynamic_cast<const TypeInfo*>(owner.Type());
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op || op->argument) {
    owner.App().GetLog().Error("InvokeRepeating: " + owner.TypeName() + " has no operation '" + std::string(operation) +
                                   "' without parameters",
                               &owner);
    return false;
  }
  // A raw pointer will do because AfterLateUpdate checks the owner's Ref before it runs the call.
  Component* self = &owner;
  auto call = op->call;
  return Invocations::Of(owner.App())
      .Repeat(
          owner, std::string(operation), [self, call] { call(*self, nullptr); }, delay, period);
}

void CancelInvoke(Component& owner) { Invocations::Of(owner.App()).Cancel(owner); }

void CancelInvoke(Component& owner, std::string_view operation) {
  // Cancel would take an empty name to mean everything the owner has running.
  if (operation.empty()) return;
  Invocations::Of(owner.App()).Cancel(owner, operation);
}

bool IsInvoking(const Component& owner) { return Invocations::Of(owner.App()).IsInvoking(owner); }

}  // namespace engine
