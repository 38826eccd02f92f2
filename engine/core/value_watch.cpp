/*
 * Runs the registered checks once per frame and drops the watches that have ended. A subscription
 * holds only a weak reference and flags its entry dead. The frame pass skips dead entries and
 * erases them after the loop, so indexes stay valid while callbacks add or dispose watches.
 */
#include "engine/core/value_watch.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

ValueWatches::ValueWatches(Application& app) : app_(&app) { app.AddSystem(*this, SystemOrder::Reactive); }

ValueWatches::~ValueWatches() { app_->RemoveSystem(*this); }

Subscription ValueWatches::Add(const Object& target, std::function<void()> check, std::function<void()> onTargetGone) {
  auto entry = std::make_shared<Entry>(Entry{target.LifeToken(), std::move(check), std::move(onTargetGone), true});
  entries_.push_back(entry);
  std::weak_ptr<Entry> weak = entry;
  return Subscription([weak] {
    if (auto e = weak.lock()) {
      e->alive = false;
      e->check = nullptr;
      e->onTargetGone = nullptr;
    }
  });
}

size_t ValueWatches::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->alive; }));
}

void ValueWatches::AfterLateUpdate(double) {
  const size_t n = entries_.size();  // watches made by a check wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    // Holds its own reference, because a check that adds a watch can reallocate entries_.
    const std::shared_ptr<Entry> e = entries_[i];
    if (!e->alive) continue;
    if (e->target.expired()) {
      e->alive = false;
      // Moved out first, so disposing the subscription inside the handler cannot destroy the
      // function being run.
      auto gone = std::move(e->onTargetGone);
      e->check = nullptr;
      e->onTargetGone = nullptr;
      if (gone) app_->Guard(nullptr, gone);
      continue;
    }
    const auto check = e->check;  // the check may dispose its own watch
    try {
      check();
    } catch (...) {
      // A check that throws stays registered and runs again next frame.
      app_->GetLog().Error("a value watch failed: " + DescribeException(std::current_exception()));
    }
  }
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
}

}  // namespace engine
