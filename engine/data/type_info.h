#pragma once
// What the registry knows about one registered class: its name, its full C++ name, its
// module, whether it is concrete, abstract or an interface, its declared bases and, for
// concrete components and data assets, how to make one, its settings and its operations.
// A concrete component's TypeInfo is also the engine's ComponentType, so that
// Application::Instantiate can copy them.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/data/data_asset.h"
#include "engine/data/type_builder.h"

namespace engine {

// Components and data assets are what files name; Other is a registered abstract class or
// interface that is neither (a service contract, say).
enum class TypeKind { Component, DataAsset, Other };

// Concrete classes can be made. Abstract covers abstract classes and classes of static
// functions only; Interface, classes of pure virtual operations that others implement.
enum class TypeForm { Concrete, Abstract, Interface };

class TypeInfo;

// The types one library registered ("engine", "kit", "gameplay", ...), in registration order.
class TypeModule {
 public:
  explicit TypeModule(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  const std::vector<const TypeInfo*>& Types() const { return types_; }

 private:
  friend class TypeRegistry;
  std::string name_;
  std::vector<const TypeInfo*> types_;
};

// The C++ name with its namespaces, as the compiler spells it ("engine::Component",
// "OrvEffectsPlayer").
std::string FullTypeName(const std::type_info& type);

class TypeInfo : public ComponentType {
 public:
  TypeInfo(std::string name, TypeKind kind, const std::type_info& type, TypeForm form = TypeForm::Concrete)
      : name_(std::move(name)), fullName_(FullTypeName(type)), kind_(kind), form_(form), type_(&type) {}

  // The name files use; for abstract classes and interfaces, which files cannot name, the
  // full name.
  const std::string& Name() const override { return name_; }
  const std::string& FullName() const { return fullName_; }
  TypeKind Kind() const { return kind_; }
  TypeForm Form() const { return form_; }
  // Nothing can be made of it: an abstract class, a static class or an interface.
  bool IsAbstract() const { return form_ != TypeForm::Concrete; }
  bool IsInterface() const { return form_ == TypeForm::Interface; }
  const std::type_info& CppType() const { return *type_; }

  // Every base declared with TypeBuilder::Base (direct and indirect), plus the engine's
  // roots Object, Component and DataAsset that the class derives from.
  const std::vector<const std::type_info*>& Bases() const { return bases_; }
  bool DerivesFrom(const std::type_info& base) const {
    for (const std::type_info* b : bases_)
      if (*b == base) return true;
    return false;
  }
  // The module that registered it (set by the registry).
  const TypeModule& Module() const { return *module_; }

  virtual std::vector<std::string> FieldNames() const = 0;
  // Reads one setting into `target` (an instance of this class), or only checks the value
  // when target is null; false, and nothing read, when the class has no setting of that name.
  virtual bool ReadField(std::string_view name, const Json& value, Object* target, ReadContext& ctx) const = 0;
  // Copies every setting; references into the copied tree move to the copy.
  virtual void CopyFields(const Object& from, Object& to, const ObjectRemap& remap) const = 0;

  const OperationInfo* FindOperation(std::string_view name) const {
    for (const auto& op : operations_)
      if (op.name == name) return &op;
    return nullptr;
  }
  std::vector<std::string> OperationNames() const {
    std::vector<std::string> names;
    for (const auto& op : operations_) names.push_back(op.name);
    return names;
  }

  // A new data asset of this class (null for components and abstract classes).
  virtual std::unique_ptr<DataAsset> CreateAsset() const = 0;

  void CopySettings(const Component& from, Component& to, const ObjectRemap& remap) const override {
    CopyFields(from, to, remap);
  }

 protected:
  void SetBases(std::vector<const std::type_info*> bases) { bases_ = std::move(bases); }

  std::vector<OperationInfo> operations_;

 private:
  friend class TypeRegistry;

  std::string name_;
  std::string fullName_;
  TypeKind kind_;
  TypeForm form_;
  const std::type_info* type_;
  std::vector<const std::type_info*> bases_;
  const TypeModule* module_ = nullptr;
};

namespace detail {

// The bases T declared followed by the engine roots it derives from.
template <class T>
std::vector<const std::type_info*> WithEngineRoots(std::vector<const std::type_info*> bases) {
  const auto addRoot = [&bases](const std::type_info& root) {
    for (const std::type_info* b : bases)
      if (*b == root) return;
    bases.push_back(&root);
  };
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) addRoot(typeid(Component));
  if constexpr (std::is_base_of_v<DataAsset, T> && !std::is_same_v<DataAsset, T>) addRoot(typeid(DataAsset));
  if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>) addRoot(typeid(Object));
  return bases;
}

template <class T>
constexpr TypeKind KindOf() {
  if constexpr (std::is_base_of_v<Component, T>) {
    return TypeKind::Component;
  } else if constexpr (std::is_base_of_v<DataAsset, T>) {
    return TypeKind::DataAsset;
  } else {
    return TypeKind::Other;
  }
}

}  // namespace detail

template <class T>
class TypedTypeInfo final : public TypeInfo {
  static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>,
                "only components and data assets are registered; records need only a Reflect function");
  static_assert(std::is_default_constructible_v<T>, "a registered class needs a default constructor");

 public:
  explicit TypedTypeInfo(std::string name) : TypeInfo(std::move(name), detail::KindOf<T>(), typeid(T)) {
    if constexpr (ReflectedType<T>) T::Reflect(builder_);
    operations_ = builder_.Operations();
    SetBases(detail::WithEngineRoots<T>(builder_.Bases()));
  }

  std::vector<std::string> FieldNames() const override { return builder_.FieldNames(); }

  bool ReadField(std::string_view name, const Json& value, Object* target, ReadContext& ctx) const override {
    const FieldOf<T>* f = builder_.FindField(name);
    if (!f) return false;
    f->read(value, static_cast<T*>(target), ctx);
    return true;
  }

  void CopyFields(const Object& from, Object& to, const ObjectRemap& remap) const override {
    for (const auto& f : builder_.Fields()) f.copy(static_cast<const T&>(from), static_cast<T&>(to), remap);
  }

  std::unique_ptr<Component> Create() const override {
    if constexpr (std::is_base_of_v<Component, T>) {
      return std::make_unique<T>();
    } else {
      return nullptr;
    }
  }
  std::unique_ptr<DataAsset> CreateAsset() const override {
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      return std::make_unique<T>();
    } else {
      return nullptr;
    }
  }

 private:
  TypeBuilder<T> builder_;
};

// An abstract class or an interface: listed with its bases, never made, not named by files.
template <class T>
class AbstractTypeInfo final : public TypeInfo {
 public:
  explicit AbstractTypeInfo(TypeForm form) : TypeInfo(FullTypeName(typeid(T)), detail::KindOf<T>(), typeid(T), form) {
    TypeBuilder<T> builder;
    if constexpr (ReflectedType<T>) T::Reflect(builder);
    SetBases(detail::WithEngineRoots<T>(builder.Bases()));
  }

  std::vector<std::string> FieldNames() const override { return {}; }
  bool ReadField(std::string_view, const Json&, Object*, ReadContext&) const override { return false; }
  void CopyFields(const Object&, Object&, const ObjectRemap&) const override {}
  std::unique_ptr<Component> Create() const override { return nullptr; }
  std::unique_ptr<DataAsset> CreateAsset() const override { return nullptr; }
};

}  // namespace engine
