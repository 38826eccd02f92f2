#pragma once
// Designer-wired events: a setting that holds a list of {target object, component type,
// operation} set in the scene file, invoked from code.
//
//   engine::Event<int> onScore;   // in the component, with .Field("onScore", &Board::onScore)
//   onScore.Invoke(10);
//
//   "onScore": [{"target": "counter", "component": "ScoreCounter", "operation": "Add"},
//               {"target": "fx", "component": "Sparkles", "operation": "Play"},
//               {"target": "hud", "component": "Hud", "operation": "Flash", "argument": 3}]
//
// Operations are registered per class with TypeBuilder::Operation and take no argument or
// one. An operation that takes one gets the fixed "argument" of its handler when the file
// gives one, otherwise the event's own argument (the types must match).

#include <any>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"

namespace engine {

using Json = nlohmann::ordered_json;
class ReadContext;
struct OperationInfo;
template <class T>
struct SettingCodec;

struct EventHandler {
  Ref<Component> component;                  // the target object's component
  const OperationInfo* operation = nullptr;  // registered with the component's class
  std::any argument;                         // fixed argument from the file, if any
};

namespace detail {
void CallHandler(const EventHandler& handler, const void* passed, const std::type_info* passedType);
bool ReadEventHandler(const Json& j, ReadContext& ctx, const std::type_info* passedType, EventHandler* out);
bool MakeHandler(Component& target, std::string_view operation, const std::type_info* passedType, EventHandler& out);
std::vector<EventHandler> RemapHandlers(const std::vector<EventHandler>& handlers, const ObjectRemap& remap);
}  // namespace detail

template <class... Args>
class Event {
  static_assert(sizeof...(Args) <= 1, "an event passes at most one argument to its operations");

 public:
  using Listener = std::function<void(const Args&...)>;

  // Calls every wired operation whose target still exists, in file order, then every
  // listener added by code. An operation that throws is logged and the others still run.
  void Invoke(const Args&... args) const {
    const std::vector<EventHandler> handlers = handlers_;  // an operation may change the list
    for (const auto& h : handlers) detail::CallHandler(h, Address(args...), PassedType());
    const std::vector<Listener> listeners = listeners_;
    for (const auto& l : listeners) l(args...);
  }

  // Wires an operation of a registered component from code; false when its class has no
  // such operation or the operation needs an argument this event does not pass.
  bool AddHandler(Component& target, std::string_view operation) {
    EventHandler h;
    if (!detail::MakeHandler(target, operation, PassedType(), h)) return false;
    handlers_.push_back(std::move(h));
    return true;
  }
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Clear() {
    handlers_.clear();
    listeners_.clear();
  }

  const std::vector<EventHandler>& Handlers() const { return handlers_; }
  size_t HandlerCount() const { return handlers_.size(); }

  static const std::type_info* PassedType() {
    if constexpr (sizeof...(Args) == 1) {
      return &typeid(std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>);
    } else {
      return nullptr;
    }
  }

 private:
  template <class>
  friend struct SettingCodec;

  template <class A>
  static const void* AddressOf(const A& value) {
    return &value;
  }
  static const void* Address(const Args&... args) {
    if constexpr (sizeof...(Args) == 1) {
      return AddressOf(args...);
    } else {
      return nullptr;
    }
  }

  std::vector<EventHandler> handlers_;
  std::vector<Listener> listeners_;
};

using EventHandlers = Event<>;

}  // namespace engine
