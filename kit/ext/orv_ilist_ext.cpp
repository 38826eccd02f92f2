/*
 * Seeds a Mersenne Twister from two random_device draws and both 32-bit halves of the steady
 * clock's tick count.
 */
#include "kit/ext/orv_ilist_ext.h"

#include <chrono>

std::mt19937 OrvIListExt::FreshGenerator() {
  std::random_device device;
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::seed_seq seed{device(), device(), static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
  return std::mt19937(seed);
}
