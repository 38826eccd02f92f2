#pragma once
// One-shot timers. A timer belongs to nobody but its subscription: it fires once when its
// time has come, unless the subscription was disposed first.

#include <cstdint>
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

  // Runs the timers that are due; each clock's current time is passed in.
  void Run(double scaledNow, double unscaledNow);

  size_t Pending() const;

 private:
  struct Entry {
    uint64_t id;
    double due;
    TimeKind kind;
    std::function<void()> fn;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  uint64_t nextId_ = 0;
};

}  // namespace engine
