#pragma once
// PNG bytes made in memory for tests: width x height RGBA pixels, the top row first.
//
//   std::string png = testing_support::PngBytes(4, 2, [](int x, int y) { return Rgba{255, 0, 0, 255}; });

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

using Rgba = std::array<uint8_t, 4>;

std::string PngBytes(int width, int height, const std::function<Rgba(int x, int y)>& pixel);

}  // namespace testing_support
