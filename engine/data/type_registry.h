#pragma once
// The reflection registry of an application: registered type name -> class description
// (factory, settings, operations). Scene, template and data-asset files name their
// components and data assets by these names.
//
//   auto& registry = engine::TypeRegistry::Of(app);
//   registry.Register<Pinball>("Pinball");
//   registry.Register<OrvAdUnitIds>("OrvAdUnitIds");
//
// Register every class before loading files: scene files are checked on a worker thread
// that reads the registry.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/type_info.h"

namespace engine {

class Application;

class TypeRegistry {
 public:
  // The registry of `app` (app.State<TypeRegistry>(), bound to the application).
  static TypeRegistry& Of(Application& app);

  // Registers class T under `name`; a component class is also made known to the application
  // so that code-made components can be copied. Registering the same class under the same
  // name again does nothing; any other clash throws std::logic_error.
  template <class T>
  const TypeInfo& Register(std::string name) {
    if (const TypeInfo* existing = Find(typeid(T)); existing && existing->Name() == name) return *existing;
    return Add(std::make_unique<TypedTypeInfo<T>>(std::move(name)));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  // Registered names of that kind, sorted.
  std::vector<std::string> Names(TypeKind kind) const;

  // The description of a component's class, or null when it is not registered here.
  static const TypeInfo* InfoOf(const Component& component);

 private:
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);

  Application* app_ = nullptr;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
