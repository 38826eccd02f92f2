#include "engine/data/type_registry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/application.h"

namespace engine {

TypeRegistry& TypeRegistry::Of(Application& app) {
  TypeRegistry& registry = app.State<TypeRegistry>();
  registry.app_ = &app;
  return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  if (byName_.count(info->Name()))
    throw std::logic_error("TypeRegistry: the name '" + info->Name() + "' is already registered for another class");
  if (byType_.count(std::type_index(info->CppType())))
    throw std::logic_error("TypeRegistry: " + TypeLabel(info->CppType()) + " is already registered as '" +
                           byType_.at(std::type_index(info->CppType()))->Name() + "'");
  if (info->Kind() == TypeKind::Component && !app_) {
    // Reached through app.State<TypeRegistry>() rather than Of(app): bind to the current
    // application, but only if this registry is that application's.
    Application* current = Application::CurrentOrNull();
    if (current && current->HasState<TypeRegistry>() && &current->State<TypeRegistry>() == this) app_ = current;
    if (!app_) throw std::logic_error("TypeRegistry: get the registry with TypeRegistry::Of(app) to register components");
  }
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->Name()] = raw;
  byType_[std::type_index(raw->CppType())] = raw;
  if (raw->Kind() == TypeKind::Component) app_->RegisterComponentType(std::type_index(raw->CppType()), raw);
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names(TypeKind kind) const {
  std::vector<std::string> names;
  for (const auto& [name, info] : byName_)
    if (info->Kind() == kind) names.push_back(name);
  return names;
}

const TypeInfo* TypeRegistry::InfoOf(const Component& component) {
  return dynamic_cast<const TypeInfo*>(component.Type());
}

}  // namespace engine
