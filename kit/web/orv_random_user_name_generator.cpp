/*
 * Appends a drawn number to the prefix; no state is kept between calls, so names can repeat.
 */
#include "kit/web/orv_random_user_name_generator.h"

#include <chrono>
#include <random>

#include "engine/math/random.h"

std::string OrvRandomUserNameGenerator::Execute(int minValue, int maxValue) {
  std::random_device device;
  // The clock varies the seed even where random_device gives a fixed sequence.
  const auto clock = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random generator(device() ^ clock);
  return namePrefix_ + std::to_string(generator.Range(minValue, maxValue));
}
