#pragma once
// One-shot timers. A timer belongs to nobody but its subscription: it fires once when its
// time has come, unless the subscription was disposed first. A timer that fired ends its own
// subscription, so a handle kept after that (in a bag, say) no longer holds on to the timer.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine {

enum class TimeKind { Scaled, Unscaled };

class Timers {
 public:
  // Fires `fn` once `seconds` have passed on the given clock, counted from `now`.
  [[nodiscard]] Subscription After(double now, double seconds, TimeKind kind, std::function<void()> fn);

  // Runs the timers that are due; each clock's current time is passed in. A callback that
  // throws does not keep the others from firing: each error goes to `onError` as it happens.
  void Run(double scaledNow, double unscaledNow, const std::function<void(const std::exception_ptr&)>& onError);

  // Timers that are still to fire.
  size_t Pending() const;
  // Subscriptions that still hold on to a timer: those not yet ended, whether or not anybody
  // keeps their handle. Fired and disposed timers are not held.
  size_t Held() const { return *held_; }

 private:
  struct Entry {
    uint64_t id;
    double due;
    TimeKind kind;
    std::function<void()> fn;
    bool alive;
    Subscription handle;  // ended when the timer fires
  };
  // Counts itself in `held_` for as long as it (or a copy) lives inside a subscription.
  class HeldMark {
   public:
    explicit HeldMark(const std::shared_ptr<size_t>& held) : held_(held) { ++*held; }
    HeldMark(const HeldMark& other) : held_(other.held_) {
      if (auto held = held_.lock()) ++*held;
    }
    HeldMark(HeldMark&&) = default;
    HeldMark& operator=(const HeldMark&) = delete;
    HeldMark& operator=(HeldMark&&) = delete;
    ~HeldMark() {
      if (auto held = held_.lock()) --*held;
    }

   private:
    std::weak_ptr<size_t> held_;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  std::shared_ptr<size_t> held_ = std::make_shared<size_t>(0);
  uint64_t nextId_ = 0;
};

}  // namespace engine
