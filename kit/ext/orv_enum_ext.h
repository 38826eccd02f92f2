#pragma once
// Flag tests and member annotations on enumeration values.
//
//   enum class Sides { None = 0, Left = 1, Right = 2, Both = 3 };
//   OrvEnumExt::HasFlags(Sides::Both, Sides::Left, Sides::Right);   // true: every flag set
//   OrvEnumExt::HasAnyFlag(Sides::Left, Sides::Right, Sides::Both); // false: no flag fully set
//   OrvEnumExt::HasFlags(Sides::Left);                              // true: no flags asked
//   OrvEnumExt::HasAnyFlag(Sides::Left);                            // false: no flags asked
//   OrvEnumExt::GetAttribute<Label>(Fruit::Apple);                  // see engine/data/enum_attributes.h
//
// A flag counts as set when all its bits are set in the value, so a flag whose value is 0 is
// set in every value. The flags must be of the value's own enumeration type: a flag of
// another type does not compile.

#include <concepts>
#include <span>
#include <type_traits>

#include "engine/data/enum_attributes.h"

class OrvEnumExt {
 public:
  OrvEnumExt() = delete;

  template <class E, class... Flags>
  requires(std::is_enum_v<E> && (std::same_as<Flags, E> && ...)) static bool HasFlags([[maybe_unused]] E source,
                                                                                      Flags... flags) {
    return (IsSet(source, flags) && ...);
  }
  template <class E>
  requires std::is_enum_v<E>
  static bool HasFlags(E source, std::span<const E> flags) {
    for (E flag : flags)
      if (!IsSet(source, flag)) return false;
    return true;
  }

  template <class E, class... Flags>
  requires(std::is_enum_v<E> && (std::same_as<Flags, E> && ...)) static bool HasAnyFlag([[maybe_unused]] E source,
                                                                                        Flags... flags) {
    return (IsSet(source, flags) || ...);
  }
  template <class E>
  requires std::is_enum_v<E>
  static bool HasAnyFlag(E source, std::span<const E> flags) {
    for (E flag : flags)
      if (IsSet(source, flag)) return true;
    return false;
  }

  // The one annotation of kind A on the member `src` names, or null when it has none.
  // Throws std::invalid_argument when `src` names no member and std::logic_error when the
  // member has two or more annotations of that kind.
  template <class A, engine::NamedEnum E>
  static const A* GetAttribute(E src) {
    return engine::FindEnumAttribute<A>(src);
  }

 private:
  template <class E>
  static bool IsSet(E source, E flag) {
    using U = std::underlying_type_t<E>;
    return (static_cast<U>(source) & static_cast<U>(flag)) == static_cast<U>(flag);
  }
};
