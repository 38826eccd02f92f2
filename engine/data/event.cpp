/*
 * Checks handlers when they are wired and calls them when an event fires. They come from scene
 * files through ReadEventHandler or from code through MakeHandler; both make sure that an
 * operation with a parameter will get exactly its type, which lets CallHandler work with untyped
 * pointers. RemapHandlers makes the handlers for a copied tree. A target may be gone by the time
 * of a call, and CallHandler then skips it.
 */
#include "engine/data/event.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_registry.h"

namespace engine {
namespace detail {

namespace {

// "takes an argument of type float" / "takes no argument".
std::string TakesText(const OperationInfo& op) {
  return op.argument ? "takes an argument of type " + TypeLabel(*op.argument) : "takes no argument";
}

}  // namespace

// A fixed argument wins over the event's own: with Invoke(10), an int operation wired with 3 gets
// 3, and one wired without an argument gets 10. `passed` is used only if its type matches exactly,
// since the operation receives a bare address.
void CallHandler(const EventHandler& handler, const void* passed, const std::type_info* passedType) {
  Component* target = handler.component.Get();
  if (!target || !handler.operation) return;
  const OperationInfo& op = *handler.operation;
  const void* argument = nullptr;
  if (op.argument) {
    if (handler.argument.has_value()) {
      argument = op.argumentAddress(handler.argument);
    } else if (passedType && *passedType == *op.argument) {
      argument = passed;
    }
    if (!argument) return;  // refused when the handler was wired
  }
  target->App().Guard(target, [&] { op.call(*target, argument); });
}

// Returns false once a problem is reported. `out` is written only at the very end and only while
// building; a checking pass returns true and leaves it as it was.
bool ReadEventHandler(const Json& j, ReadContext& ctx, const std::type_info* passedType, EventHandler* out) {
  static const std::vector<std::string> kKeys{"target", "component", "operation", "argument"};
  if (!j.is_object()) {
    ctx.Expected("a handler {\"target\": \"<id>\", \"component\": \"<Type>\", \"operation\": \"<Name>\"}", j);
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(kKeys.begin(), kKeys.end(), it.key()) != kKeys.end()) continue;
    auto at = ctx.Enter(it.key());
    ctx.Error(UnknownName("key", it.key(), kKeys));
    ok = false;
  }
  // Gives a pointer into `j`, so the text lives no longer than the JSON. All three keys are looked
  // up before the function gives up, so one pass reports every missing one.
  auto text = [&](const char* key, const char* what) -> const std::string* {
    auto it = j.find(key);
    if (it == j.end()) {
      ctx.Error(std::string("a handler needs a \"") + key + "\" (" + what + ")");
      return nullptr;
    }
    if (!it->is_string()) {
      auto at = ctx.Enter(key);
      ctx.Expected(what, *it);
      return nullptr;
    }
    return &it->get_ref<const std::string&>();
  };
  const std::string* id = text("target", "the id of an object in this file");
  const std::string* typeName = text("component", "a component type name");
  const std::string* opName = text("operation", "an operation name");
  if (!id || !typeName || !opName || !ok) return false;

  const ObjectTarget* target = nullptr;
  {
    // `at` must end with this block, or later problems would be reported under "target".
    auto at = ctx.Enter("target");
    if (!ctx.Scope() || !ctx.Scope()->AllowsObjectReferences()) {
      ctx.Error("a data asset cannot refer to scene objects");
      return false;
    }
    target = ctx.Scope()->FindObject(*id);
    if (!target) {
      ctx.Error("no object with id '" + *id + "' in this file");
      return false;
    }
  }
  const TypeInfo* info = ctx.Registry().Find(*typeName);
  {
    auto at = ctx.Enter("component");
    if (!info || info->Kind() != TypeKind::Component) {
      ctx.Error(UnknownName("component type", *typeName, ctx.Registry().Names(TypeKind::Component)));
      return false;
    }
    // When the types are listed, a missing component is found without a built object; otherwise
    // that waits for the lookup while building.
    if (target->componentTypes) {
      const auto& types = *target->componentTypes;
      if (std::find(types.begin(), types.end(), *typeName) == types.end()) {
        ctx.Error("object '" + *id + "' has no " + *typeName + " component");
        return false;
      }
    }
  }
  const OperationInfo* op = info->FindOperation(*opName);
  if (!op) {
    auto at = ctx.Enter("operation");
    ctx.Error(UnknownName(*typeName + " operation", *opName, info->OperationNames()));
    return false;
  }
  std::any argument;
  if (auto arg = j.find("argument"); arg != j.end()) {
    auto at = ctx.Enter("argument");
    if (!op->argument) {
      ctx.Error("operation '" + *opName + "' of " + *typeName + " takes no argument");
      return false;
    }
    // readArgument hands back a std::any and reports trouble through `ctx`, so a grown problem
    // count is the sign of failure.
    const size_t before = ctx.ProblemCount();
    argument = op->readArgument(*arg, ctx);
    if (ctx.ProblemCount() != before) return false;
  } else if (op->argument && (!passedType || *passedType != *op->argument)) {
    auto at = ctx.Enter("operation");
    std::string msg = "operation '" + *opName + "' of " + *typeName + " " + TakesText(*op);
    msg +=
        passedType ? ", but this event passes one of type " + TypeLabel(*passedType) : ", but this event passes none";
    ctx.Error(msg + "; give the handler an \"argument\"");
    return false;
  }
  if (!ctx.Building()) return true;
  Component* component = target->object->FindComponentByTypeName(*typeName);
  if (!component) {
    auto at = ctx.Enter("component");
    ctx.Error("object '" + *id + "' has no " + *typeName + " component");
    return false;
  }
  out->component = component;
  out->operation = op;
  out->argument = std::move(argument);
  return true;
}

// No fixed argument can be given here, so an operation with a parameter needs an event that passes
// that very type: Event<int> cannot drive one that takes a float. `out` stays unchanged on
// failure.
bool MakeHandler(Component& target, std::string_view operation, const std::type_info* passedType, EventHandler& out) {
  const TypeInfo* info = TypeRegistry::InfoOf(target);
  if (!info) return false;
  const OperationInfo* op = info->FindOperation(operation);
  if (!op) return false;
  if (op->argument && (!passedType || *passedType != *op->argument)) return false;
  out.component = &target;
  out.operation = op;
  out.argument.reset();
  return true;
}

// Works on a copy, arguments included, so the original handlers keep their targets. A fixed
// argument is remapped only if its operation supplies remapArgument.
std::vector<EventHandler> RemapHandlers(const std::vector<EventHandler>& handlers, const ObjectRemap& remap) {
  std::vector<EventHandler> out = handlers;
  for (auto& h : out) {
    h.component = Remapped(h.component, remap);
    if (h.argument.has_value() && h.operation && h.operation->remapArgument)
      h.operation->remapArgument(h.argument, remap);
  }
  return out;
}

}  // namespace detail
}  // namespace engine
