#pragma once
// A component event: listeners are added and removed by others and called in the order they
// were added. Removing a listener means disposing the handle that adding gave; disposing a
// handle twice, or after the signal is gone, does nothing.

#include <functional>
#include <tuple>

#include "engine/reactive/subject.h"

namespace engine {

template <class... Args>
class Signal {
 public:
  [[nodiscard]] Subscription Add(std::function<void(Args...)> listener) {
    return subject_.Subscribe([l = std::move(listener)](const std::tuple<Args...>& a) { std::apply(l, a); });
  }
  void Raise(Args... args) { subject_.OnNext(std::tuple<Args...>(std::move(args)...)); }
  size_t ListenerCount() const { return subject_.ObserverCount(); }

 private:
  Subject<std::tuple<Args...>> subject_;
};

}  // namespace engine
