#pragma once
// Typed annotations on the members of a named enumeration (see enum.h). An enumeration
// opts in by specialising EnumAttributes with a table of (member, annotation) pairs; an
// annotation is any copyable value, and its C++ type is its kind:
//
//   struct Label { std::string text; };
//   struct Weight { int grams; };
//   enum class Fruit { Apple, Pear, Plum };
//   ENGINE_ENUM_MEMBERS(Fruit, Apple, Pear, Plum)
//
//   template <>
//   struct engine::EnumAttributes<Fruit> {
//     static inline const engine::EnumAttributeTable<Fruit> table{
//         {Fruit::Apple, Label{"apple"}}, {Fruit::Apple, Weight{180}}, {Fruit::Pear, Label{"pear"}}};
//   };
//
//   engine::FindEnumAttribute<Label>(Fruit::Apple);   // -> Label{"apple"}
//   engine::FindEnumAttribute<Label>(Fruit::Plum);    // -> nullptr: no annotation of that kind
//
// Annotations belong to the value: members that share a value share their annotations.
// An enumeration without a table has no annotations.

#include <any>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/data/enum.h"

namespace engine {

template <class E>
struct EnumAttributes;

template <class E>
class EnumAttributeTable {
 public:
  struct Entry {
    template <class A>
    requires(!std::is_same_v<std::decay_t<A>, std::any>) Entry(E m, A annotation)
        : member(m), value(std::move(annotation)) {}
    E member;
    std::any value;
  };

  EnumAttributeTable(std::initializer_list<Entry> entries) : entries_(entries) {}
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <class E>
concept AnnotatedEnum = NamedEnum<E> && requires {
  {EnumAttributes<E>::table.Entries()};
};

namespace detail {
std::string EnumAttributeTypeName(const std::type_info& type);
}  // namespace detail

// The one annotation of kind A on the member that `value` names; null when it has none of
// that kind. Throws std::invalid_argument when `value` names no member (a combination of
// flags, an undefined number) and std::logic_error when the member has two or more.
template <class A, NamedEnum E>
const A* FindEnumAttribute(E value) {
  bool named = false;
  for (const auto& member : EnumMembers<E>::members) named = named || member.first == value;
  if (!named)
    throw std::invalid_argument(std::to_string(+static_cast<std::underlying_type_t<E>>(value)) +
                                " names no member of " + detail::EnumAttributeTypeName(typeid(E)));
  const A* found = nullptr;
  if constexpr (AnnotatedEnum<E>) {
    for (const auto& entry : EnumAttributes<E>::table.Entries()) {
      if (entry.member != value) continue;
      const A* annotation = std::any_cast<A>(&entry.value);
      if (!annotation) continue;
      if (found)
        throw std::logic_error(EnumToString(value) + " of " + detail::EnumAttributeTypeName(typeid(E)) +
                               " has more than one annotation of kind " + detail::EnumAttributeTypeName(typeid(A)));
      found = annotation;
    }
  }
  return found;
}

}  // namespace engine
