#pragma once
// What the registry knows about one registered class (a component or a data asset): its
// name, how to make one, its settings and its operations. For components it is also the
// engine's ComponentType, so that Application::Instantiate can copy them.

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

enum class TypeKind { Component, DataAsset };

class TypeInfo : public ComponentType {
 public:
  TypeInfo(std::string name, TypeKind kind, const std::type_info& type)
      : name_(std::move(name)), kind_(kind), type_(&type) {}

  const std::string& Name() const override { return name_; }
  TypeKind Kind() const { return kind_; }
  const std::type_info& CppType() const { return *type_; }

  virtual bool HasField(std::string_view name) const = 0;
  virtual std::vector<std::string> FieldNames() const = 0;
  // Reads one setting into `target` (an instance of this class), or only checks the value
  // when target is null. The setting must exist (HasField).
  virtual void ReadField(std::string_view name, const Json& value, Object* target, ReadContext& ctx) const = 0;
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

  // A new data asset of this class (null for components).
  virtual std::unique_ptr<DataAsset> CreateAsset() const = 0;

  void CopySettings(const Component& from, Component& to, const ObjectRemap& remap) const override {
    CopyFields(from, to, remap);
  }

 protected:
  std::vector<OperationInfo> operations_;

 private:
  std::string name_;
  TypeKind kind_;
  const std::type_info* type_;
};

template <class T>
class TypedTypeInfo final : public TypeInfo {
  static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<DataAsset, T>,
                "only components and data assets are registered; records need only a Reflect function");
  static_assert(std::is_default_constructible_v<T>, "a registered class needs a default constructor");

 public:
  explicit TypedTypeInfo(std::string name)
      : TypeInfo(std::move(name), std::is_base_of_v<Component, T> ? TypeKind::Component : TypeKind::DataAsset,
                 typeid(T)) {
    if constexpr (ReflectedType<T>) T::Reflect(builder_);
    operations_ = builder_.Operations();
  }

  bool HasField(std::string_view name) const override { return builder_.FindField(name) != nullptr; }
  std::vector<std::string> FieldNames() const override { return builder_.FieldNames(); }

  void ReadField(std::string_view name, const Json& value, Object* target, ReadContext& ctx) const override {
    if (const FieldOf<T>* f = builder_.FindField(name)) f->read(value, static_cast<T*>(target), ctx);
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

}  // namespace engine
