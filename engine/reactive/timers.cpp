/*
 * Keeps one-shot timers in creation order and fires the due ones when Run is called. Entry and
 * subscription point at each other, but the dispose callback holds the entry weakly, so no
 * ownership cycle forms. Disposing only marks an entry dead; the next Run erases it.
 */
#include "engine/reactive/timers.h"

#include <algorithm>
#include <exception>

namespace engine {

Subscription Timers::After(double now, double seconds, TimeKind kind, std::function<void()> fn) {
  auto e = std::make_shared<Entry>(Entry{++nextId_, now + std::max(0.0, seconds), kind, std::move(fn), true, {}});
  std::weak_ptr<Entry> weak = e;
  Subscription handle([weak, mark = HeldMark(held_)] {
    if (auto entry = weak.lock()) {
      entry->alive = false;
      entry->fn = nullptr;
    }
  });
  e->handle = handle;
  entries_.push_back(std::move(e));
  return handle;
}

void Timers::Run(double scaledNow, double unscaledNow, const std::function<void(const std::exception_ptr&)>& onError) {
  // Timers created while running wait for the next run.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    auto e = entries_[i];
    if (!e->alive) continue;
    const double now = e->kind == TimeKind::Scaled ? scaledNow : unscaledNow;
    // The small tolerance absorbs rounding: 0.1 + 0.2 gives a due time just above 0.3, and still
    // fires at 0.3.
    if (now + 1e-9 < e->due) continue;
    e->alive = false;
    // Taken out first, because the dispose below clears the entry's fn.
    auto fn = std::move(e->fn);
    e->handle.Dispose();  // marks the entry spent and lets go of it
    try {
      if (fn) fn();
    } catch (...) {
      if (onError) onError(std::current_exception());
    }
  }
  std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
}

size_t Timers::Pending() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->alive; }));
}

}  // namespace engine
