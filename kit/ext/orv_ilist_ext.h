#pragma once
// Shuffles a list in place, every order equally likely:
//
//   OrvIListExt::Shuffle(deck);  // std::vector, std::array, std::span, any random-access range
//
// Each call makes a generator of its own, seeded from std::random_device (and the clock), so
// two shuffles are independent and a shuffle is NOT repeated by a run with the same --seed.
// Game code whose outcome must repeat under --seed stays off Shuffle and draws from
// Application::Rng() instead (OrvArrayExt::GetRandom).

#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>
#include <utility>

class OrvIListExt {
 public:
  // From the back: while n > 1, draw k over [0, n), decrease n, swap the elements at k and n.
  // A list of 0 or 1 elements is left as it is and draws nothing.
  template <std::ranges::random_access_range R>
  static void Shuffle(R&& source) {
    auto n = std::ranges::distance(source);
    if (n < 2) return;
    std::mt19937 gen = FreshGenerator();
    auto first = std::ranges::begin(source);
    while (n > 1) {
      using Diff = decltype(n);
      const Diff k = std::uniform_int_distribution<Diff>(0, n - 1)(gen);
      --n;
      using std::swap;
      swap(first[k], first[n]);
    }
  }

 private:
  static std::mt19937 FreshGenerator();
};
