#pragma once
// The message bus: publish and subscribe by exact event type, over the application's one
// message broker. The type parameter, not the event's run-time class, selects the handlers:
// a handler subscribed under OrvBaseEvent does not hear an event published as a derived class.

#include <functional>
#include <memory>

#include "core/bus/orv_base_event.h"
#include "engine/core/application.h"
#include "engine/reactive/subscription.h"

// The stream of events published under exactly T.
template <class T>
class OrvEventStream {
 public:
  explicit OrvEventStream(engine::MessageBroker& broker) : broker_(&broker) {}

  // Disposing the handle ends the subscription.
  [[nodiscard]] engine::Subscription Subscribe(std::function<void(const T&)> handler) const {
    return broker_->Subscribe<T>(std::move(handler));
  }

 private:
  engine::MessageBroker* broker_;
};

class OrvMessageBus {
 public:
  OrvMessageBus() = delete;

  template <class T>
  static OrvEventStream<T> OnEvent() {
    return OrvEventStream<T>(engine::Application::Current().Broker());
  }

  // Every handler subscribed under T runs, in subscription order, before Publish returns.
  template <class T>
  static void Publish(const std::shared_ptr<T>& evnt) {
    engine::Application::Current().Broker().Publish<T>(evnt);
  }
  template <class T>
  requires(!std::is_pointer_v<T>) static void Publish(T evnt) {
    engine::Application::Current().Broker().Publish<T>(evnt);
  }
};
