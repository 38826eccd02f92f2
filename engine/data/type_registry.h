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
//
// Abstract classes and interfaces can be listed too, for code that asks which types derive
// from which; files cannot name them:
//
//   registry.RegisterAbstract<OhcBaseView>();
//   registry.RegisterInterface<IOhcLevelLoadService>();
//
// Bases are declared in Reflect with t.Base<B>() (see type_builder.h).
//
// Every type belongs to a module: the one named by the innermost live ModuleScope, else the
// top folder of the source file that calls Register ("engine", "kit", "gameplay", "tests",
// ...). Modules are listed in the order of their first registration, and a module's types
// in their registration order.

#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/string_map.h"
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
  const TypeInfo& Register(std::string name, std::source_location where = std::source_location::current()) {
    if (const TypeInfo* existing = Find(typeid(T)); existing && existing->Name() == name && !existing->IsAbstract())
      return *existing;
    return Add(std::make_unique<TypedTypeInfo<T>>(std::move(name)), where);
  }

  // Lists an abstract class (or a class of static functions only) or an interface. Listing
  // the same class the same way again does nothing; any other clash throws std::logic_error.
  template <class T>
  const TypeInfo& RegisterAbstract(std::source_location where = std::source_location::current()) {
    return AddAbstract<T>(TypeForm::Abstract, where);
  }
  template <class T>
  const TypeInfo& RegisterInterface(std::source_location where = std::source_location::current()) {
    return AddAbstract<T>(TypeForm::Interface, where);
  }

  // Names the module of the types registered while it lives (scopes nest).
  class ModuleScope {
   public:
    ModuleScope(TypeRegistry& registry, std::string module);
    ~ModuleScope();
    ModuleScope(const ModuleScope&) = delete;
    ModuleScope& operator=(const ModuleScope&) = delete;

   private:
    TypeRegistry& registry_;
    std::string previous_;
  };

  // The modules, in the order of their first registration.
  std::vector<const TypeModule*> Modules() const;
  const TypeModule* FindModule(std::string_view name) const;
  // Every registered type, module by module, each module's in registration order.
  const std::vector<const TypeInfo*>& Types() const { return ordered_; }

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
  template <class T>
  const TypeInfo& AddAbstract(TypeForm form, std::source_location where) {
    if (const TypeInfo* existing = Find(typeid(T)); existing && existing->Form() == form) return *existing;
    return Add(std::make_unique<AbstractTypeInfo<T>>(form), where);
  }
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info, const std::source_location& where);
  TypeModule& ModuleFor(const std::source_location& where);

  Application* app_ = nullptr;
  std::string scopedModule_;
  std::vector<std::unique_ptr<TypeModule>> modules_;
  std::vector<const TypeInfo*> ordered_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  StringMap<TypeInfo*> byName_;  // found by view, without making a string of a name read from a file
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
