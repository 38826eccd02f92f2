#pragma once
// Questions about registered types, answered from the type registry (engine/data/
// type_registry.h): which types derive from which, and which can be made. A type is known
// here when it is registered (Register, RegisterAbstract, RegisterInterface) with its bases
// declared in Reflect (t.Base<B>()); the engine roots Object, Component and DataAsset count
// as declared. A module is the library that registered the type ("engine", "kit", ...).
//
//   const engine::TypeInfo& ball = *registry.Find<Pinball>();
//   OrvTypeExt::IsTypeOrSubclassOf(ball, *registry.Find<engine::Component>());   // true
//   OrvTypeExt::GetConcreteTypes(ball);               // every concrete type of Pinball's module
//   for (const engine::TypeInfo* t : OrvTypeUtil::GetChildrenTypes<IOrvNamable>()) ...
//   OrvTypeUtil::GetTypesAsString<engine::Component>(); // {"engine::DestroyAfter", ...}
//
// Results come module by module, in the registry's order (modules in the order of their
// first registration, types in registration order), so they are the same on every run.

#include <ranges>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/application.h"
#include "engine/data/type_registry.h"

class OrvTypeExt {
 public:
  OrvTypeExt() = delete;

  // src is type, or derives from it by class inheritance: an interface is only ever a
  // "type or subclass" of itself.
  static bool IsTypeOrSubclassOf(const engine::TypeInfo& src, const engine::TypeInfo& type);
  // Every concrete type of type's module (type only selects the module).
  static std::vector<const engine::TypeInfo*> GetConcreteTypes(const engine::TypeInfo& type);
  // Every concrete type of type's module that derives from it by class inheritance, type
  // itself excluded.
  static std::vector<const engine::TypeInfo*> GetConcreteTypesSubclassOf(const engine::TypeInfo& type);
};

class OrvTypeUtil {
 public:
  OrvTypeUtil() = delete;

  // Every type of the domain (a registry) that declares T among its bases: derived classes
  // and implementers, abstract ones and interfaces included, T itself excluded. A lazy view
  // over the registry: it must outlive the view, and types registered meanwhile show up.
  template <class T>
  static auto GetChildrenTypes(const engine::TypeRegistry& domain) {
    return domain.Types() | std::views::filter([](const engine::TypeInfo* type) {
             return type->CppType() != typeid(T) && type->DerivesFrom(typeid(T));
           });
  }
  // The same over the registry of the running application.
  template <class T>
  static auto GetChildrenTypes() {
    return GetChildrenTypes<T>(engine::TypeRegistry::Of(engine::Application::Current()));
  }

  // The full names (namespaces and name) of the same types, in the same order.
  template <class T>
  static std::vector<std::string> GetTypesAsString(const engine::TypeRegistry& domain) {
    std::vector<std::string> names;
    for (const engine::TypeInfo* type : GetChildrenTypes<T>(domain)) names.push_back(type->FullName());
    return names;
  }
  template <class T>
  static std::vector<std::string> GetTypesAsString() {
    return GetTypesAsString<T>(engine::TypeRegistry::Of(engine::Application::Current()));
  }
};
