#pragma once
// The message broker: one stream per exact event type. A value published under T reaches
// only the handlers subscribed under exactly T, in subscription order, before Publish returns.

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reactive/subject.h"

namespace engine {

namespace detail {
// Out of line, so that what a publication runs (the check that the number is there) stays small
// enough to inline.
[[gnu::noinline]] inline int NextTypeNumber() {
  static std::atomic<int> counter{0};
  return counter.fetch_add(1);
}
}  // namespace detail

// A small dense number per type, fixed for the run.
template <class T>
[[gnu::always_inline]] inline int TypeNumber() {
  static const int id = detail::NextTypeNumber();
  return id;
}

// What an observer of the broker learns about a publication.
struct PublishedEvent {
  std::string_view name;  // the event's own name (its static kEventName), else the C++ type name
  const void* event;
  void (*writeFields)(const void* event, nlohmann::ordered_json& out);
};

class MessageBroker {
 public:
  using Observer = std::function<void(const PublishedEvent&)>;

  // The stream of events published under exactly T.
  template <class T>
  Subject<T>& Stream() {
    const int id = TypeNumber<T>();
    if (static_cast<size_t>(id) >= streams_.size()) streams_.resize(id + 1);
    auto& slot = streams_[id];
    if (!slot) slot = std::make_unique<Holder<T>>();
    return static_cast<Holder<T>*>(slot.get())->subject;
  }

  template <class T>
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> handler) {
    return Stream<T>().Subscribe(std::move(handler));
  }

  // The event is shared with the publisher for the length of the publication.
  template <class T>
  void Publish(const std::shared_ptr<T>& evnt) {
    Deliver<T>(evnt.get());
  }
  // The same for an event that the publisher holds itself: nothing keeps it after Publish returns
  // (handlers and the observer see it only by reference).
  template <class T>
  void Publish(const T& evnt) {
    Deliver<T>(&evnt);
  }

  // Sees every publication, before its handlers run (the trace).
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  template <class T>
  static PublishedEvent Describe(const T* e) {
    PublishedEvent p{};
    if constexpr (requires { T::kEventName; }) {
      p.name = T::kEventName;
    } else {
      p.name = typeid(T).name();
    }
    p.event = e;
    if constexpr (requires(const T& t, nlohmann::ordered_json& j) { t.WriteTraceFields(j); }) {
      p.writeFields = [](const void* ev, nlohmann::ordered_json& out) {
        static_cast<const T*>(ev)->WriteTraceFields(out);
      };
    } else {
      p.writeFields = nullptr;
    }
    return p;
  }

 private:
  // Inlined into each publisher, as the type number is: a call of its own here costs as much
  // as the delivery's bookkeeping.
  template <class T>
  [[gnu::always_inline]] void Deliver(const T* evnt) {
    if (observer_) observer_(Describe<T>(evnt));
    const int id = TypeNumber<T>();
    if (static_cast<size_t>(id) >= streams_.size() || !streams_[id]) return;
    static_cast<Holder<T>*>(streams_[id].get())->subject.OnNext(*evnt);
  }
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    Subject<T> subject;
  };
  std::vector<std::unique_ptr<HolderBase>> streams_;
  Observer observer_;
};

}  // namespace engine
