#pragma once
// Random picks from arrays and lists, drawn from the engine's seeded random source
// (Application::Current().Rng()), so a run with the same --seed picks the same elements.
//
//   const Vec3& spawn = OrvArrayExt::GetRandom(spawnPoints);  // std::vector, std::array, span
//
// An empty list has nothing to pick: GetRandom throws std::out_of_range.

#include <array>
#include <span>
#include <vector>

#include "engine/core/application.h"

class OrvArrayExt {
 public:
  // The element at an index drawn over [0, size) (the upper end excluded).
  template <class T>
  static T& GetRandom(std::span<T> array) {
    if (array.empty()) ThrowEmpty();
    return array[static_cast<size_t>(engine::Application::Current().Rng().Range(0, static_cast<int>(array.size())))];
  }
  template <class T, class A>
  static T& GetRandom(std::vector<T, A>& list) {
    return GetRandom(std::span<T>(list));
  }
  template <class T, class A>
  static const T& GetRandom(const std::vector<T, A>& list) {
    return GetRandom(std::span<const T>(list));
  }
  template <class T, size_t N>
  static T& GetRandom(std::array<T, N>& array) {
    return GetRandom(std::span<T>(array));
  }
  template <class T, size_t N>
  static const T& GetRandom(const std::array<T, N>& array) {
    return GetRandom(std::span<const T>(array));
  }

 private:
  [[noreturn]] static void ThrowEmpty();
};
