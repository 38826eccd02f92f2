#pragma once
// The description of a reflected class: its settings (name -> member) and, for components,
// the operations a designer can wire events to.
//
//   class Pinball : public engine::Component {
//    public:
//     static void Reflect(engine::TypeBuilder<Pinball>& t) {
//       t.Base<Ball>()                                   // the base class and its settings
//        .Field("maximumSpeed", &Pinball::maximumSpeed)  // private members are fine
//        .Operation("Duplicate", &Pinball::Duplicate);   // void() or void(Arg)
//     }
//    ...
//   };
//
// Records (plain structs used as settings) describe themselves the same way.

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/event_codec.h"
#include "engine/data/references.h"
#include "engine/data/setting_codec.h"

namespace engine {

// One setting of a class T.
template <class T>
struct FieldOf {
  std::string name;
  // Reads the value into `target`, or only checks it when target is null.
  std::function<void(const Json&, T*, ReadContext&)> read;
  std::function<void(const T&, T&, const ObjectRemap&)> copy;
};

// An operation of a component class that designer-wired events can call.
struct OperationInfo {
  std::string name;
  const std::type_info* argument = nullptr;  // the parameter's type (without const and &), or null
  std::function<void(Object&, const void*)> call;
  // Reads a fixed argument given in a file.
  std::function<std::any(const Json&, ReadContext&)> readArgument;
  // Points a fixed argument that refers into a copied tree at the copy.
  std::function<void(std::any&, const ObjectRemap&)> remapArgument;
  // The address of the value held by a fixed argument.
  const void* (*argumentAddress)(const std::any&) = nullptr;
};

template <class T>
class TypeBuilder {
 public:
  // A setting read from the file key `name` into `member`.
  template <class M, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
    FieldOf<T> f;
    f.name = std::move(name);
    f.read = [member](const Json& j, T* target, ReadContext& ctx) {
      if (target) {
        SettingCodec<M>::Read(j, target->*member, ctx);
      } else {
        M scratch{};
        SettingCodec<M>::Read(j, scratch, ctx);
      }
    };
    f.copy = [member](const T& from, T& to, const ObjectRemap& remap) {
      SettingCodec<M>::Copy(from.*member, to.*member, remap);
    };
    AddField(std::move(f));
    return *this;
  }

  // Declares B a base of T (a base class or an interface T implements); the registry lists
  // T among B's derived types. A base that has its own Reflect also hands T its settings,
  // its operations and its own declared bases.
  template <class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeBuilder& Base() {
    AddBase(typeid(B));
    if constexpr (ReflectedType<B>) {
      TypeBuilder<B> base;
      B::Reflect(base);
      for (const auto& bf : base.Fields()) {
        FieldOf<T> f;
        f.name = bf.name;
        f.read = [read = bf.read](const Json& j, T* target, ReadContext& ctx) { read(j, target, ctx); };
        f.copy = [copy = bf.copy](const T& from, T& to, const ObjectRemap& remap) { copy(from, to, remap); };
        AddField(std::move(f));
      }
      for (const auto& op : base.Operations()) AddOperation(op);
      for (const std::type_info* indirect : base.Bases()) AddBase(*indirect);
    }
    return *this;
  }

  template <class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<Object, T>, "operations belong to components");
    OperationInfo op;
    op.name = std::move(name);
    op.call = [fn](Object& target, const void*) { (static_cast<T&>(target).*fn)(); };
    AddOperation(std::move(op));
    return *this;
  }

  template <class C, class A>
  requires std::is_base_of_v<C, T> TypeBuilder& Operation(std::string name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<Object, T>, "operations belong to components");
    using D = std::remove_cvref_t<A>;
    OperationInfo op;
    op.name = std::move(name);
    op.argument = &typeid(D);
    op.call = [fn](Object& target, const void* arg) {
      const D& value = *static_cast<const D*>(arg);
      if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>) {
        D copy = value;
        (static_cast<T&>(target).*fn)(copy);
      } else {
        (static_cast<T&>(target).*fn)(value);
      }
    };
    op.readArgument = [](const Json& j, ReadContext& ctx) {
      D value{};
      SettingCodec<D>::Read(j, value, ctx);
      return std::any(std::move(value));
    };
    op.remapArgument = [](std::any& value, const ObjectRemap& remap) {
      if (auto* v = std::any_cast<D>(&value)) {
        D copy{};
        SettingCodec<D>::Copy(*v, copy, remap);
        *v = std::move(copy);
      }
    };
    op.argumentAddress = [](const std::any& value) -> const void* { return std::any_cast<D>(&value); };
    AddOperation(std::move(op));
    return *this;
  }

  const std::vector<FieldOf<T>>& Fields() const { return fields_; }
  // Every declared base, direct and indirect, each once, in the order declared (a base
  // comes before the bases it brings).
  const std::vector<const std::type_info*>& Bases() const { return bases_; }
  const std::vector<OperationInfo>& Operations() const { return operations_; }
  const FieldOf<T>* FindField(std::string_view name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  std::vector<std::string> FieldNames() const {
    std::vector<std::string> names;
    for (const auto& f : fields_) names.push_back(f.name);
    return names;
  }

 private:
  // A class that declares a setting its base already has takes it over.
  void AddField(FieldOf<T> f) {
    for (auto& existing : fields_)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    fields_.push_back(std::move(f));
  }
  void AddBase(const std::type_info& base) {
    for (const std::type_info* existing : bases_)
      if (*existing == base) return;
    bases_.push_back(&base);
  }
  void AddOperation(OperationInfo op) {
    for (auto& existing : operations_)
      if (existing.name == op.name) {
        existing = std::move(op);
        return;
      }
    operations_.push_back(std::move(op));
  }

  std::vector<FieldOf<T>> fields_;
  std::vector<OperationInfo> operations_;
  std::vector<const std::type_info*> bases_;
};

// The description of a record type, made once.
template <ReflectedType T>
const TypeBuilder<T>& ReflectedFieldsOf() {
  static const TypeBuilder<T> builder = [] {
    TypeBuilder<T> b;
    T::Reflect(b);
    return b;
  }();
  return builder;
}

namespace detail {
void ReportUnknownSetting(std::string_view typeLabel, const std::string& key, const std::vector<std::string>& names,
                          ReadContext& ctx);
}  // namespace detail

// Records described with TypeBuilder (nested settings objects): {"setting": value, ...};
// settings missing from the file keep the record's own values.
template <ReflectedType T>
requires(!std::is_base_of_v<Object, T>) struct SettingCodec<T> {
  static void Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Expected("an object {\"setting\": value, ...}", j);
    const auto& type = ReflectedFieldsOf<T>();
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto at = ctx.Enter(it.key());
      const FieldOf<T>* f = type.FindField(it.key());
      if (!f) {
        detail::ReportUnknownSetting("", it.key(), type.FieldNames(), ctx);
        continue;
      }
      f->read(it.value(), &out, ctx);
    }
  }
  static void Copy(const T& from, T& to, const ObjectRemap& remap) {
    to = from;
    for (const auto& f : ReflectedFieldsOf<T>().Fields()) f.copy(from, to, remap);
  }
};

}  // namespace engine
