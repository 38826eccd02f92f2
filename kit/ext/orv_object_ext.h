#pragma once
// Type tests on objects, through pointers:
//
//   OrvObjectExt::Is<engine::Component>(object);   // object is a Component or derives from it
//   OrvObjectExt::IsNot<Pinball>(component);       // it is not a Pinball
//
// A null object is not of any type. A class that derives from T passes without a run-time
// check; otherwise a polymorphic object is asked with dynamic_cast.

#include <cstddef>
#include <type_traits>

class OrvObjectExt {
 public:
  OrvObjectExt() = delete;

  template <class T, class U>
  static bool Is(const U* obj) {
    if (!obj) return false;
    if constexpr (std::is_same_v<T, U> || std::is_base_of_v<T, U>) {
      return true;
    } else if constexpr (std::is_polymorphic_v<U>) {
      return dynamic_cast<const T*>(obj) != nullptr;
    } else {
      return false;
    }
  }
  template <class T>
  static bool Is(std::nullptr_t) {
    return false;
  }

  template <class T, class U>
  static bool IsNot(const U* obj) {
    return !Is<T>(obj);
  }
  template <class T>
  static bool IsNot(std::nullptr_t) {
    return true;
  }
};
