#pragma once
// Subscription handles, bags of handles and replaceable slots.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A handle to something that can be ended once. Copies share the same subscription:
// disposing any of them ends it, and disposing again does nothing. Dropping a handle
// does not end the subscription.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> onDispose)
      : state_(std::make_shared<State>(State{std::move(onDispose), false})) {}

  void Dispose() {
    if (!state_ || state_->disposed) return;
    state_->disposed = true;
    auto fn = std::move(state_->onDispose);
    state_->onDispose = nullptr;
    if (fn) fn();
  }
  bool IsDisposed() const { return !state_ || state_->disposed; }

 private:
  struct State {
    std::function<void()> onDispose;
    bool disposed;
  };
  std::shared_ptr<State> state_;
};

// Holds subscription handles and disposes them all at once. Handles that ended on their own
// (a fired timer, say) are let go of as more are added, so a long-lived bag does not grow with
// them.
class SubscriptionBag {
 public:
  SubscriptionBag() = default;
  SubscriptionBag(const SubscriptionBag&) = delete;
  SubscriptionBag& operator=(const SubscriptionBag&) = delete;

  void Add(Subscription s) {
    if (disposed_) {
      s.Dispose();
      return;
    }
    if (items_.size() >= pruneAt_) {
      std::erase_if(items_, [](const Subscription& held) { return held.IsDisposed(); });
      pruneAt_ = std::max(kMinPruneAt, 2 * items_.size());
    }
    items_.push_back(std::move(s));
  }
  SubscriptionBag& operator+=(Subscription s) {
    Add(std::move(s));
    return *this;
  }
  // Ends every held subscription; the bag can be used again afterwards.
  void Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& s : items) s.Dispose();
  }
  // Ends every held subscription, and every one added later.
  void Dispose() {
    disposed_ = true;
    Clear();
  }
  bool IsDisposed() const { return disposed_; }
  // How many held subscriptions have not ended yet.
  size_t Count() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Subscription& held) { return !held.IsDisposed(); }));
  }
  // How many handles the bag keeps, ended ones not yet let go of included.
  size_t Kept() const { return items_.size(); }

 private:
  static constexpr size_t kMinPruneAt = 16;
  std::vector<Subscription> items_;
  size_t pruneAt_ = kMinPruneAt;
  bool disposed_ = false;
};

// Holds one subscription; putting in a new one disposes the old one.
class SubscriptionSlot {
 public:
  void Set(Subscription s) {
    Subscription old = std::move(current_);
    current_ = std::move(s);
    old.Dispose();
  }
  void Dispose() {
    Subscription old = std::move(current_);
    current_ = Subscription();
    old.Dispose();
  }
  bool IsEmpty() const { return current_.IsDisposed(); }

 private:
  Subscription current_;
};

}  // namespace engine
