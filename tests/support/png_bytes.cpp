/*
 * Fills an RGBA buffer by asking `pixel` for each point, row by row, and has stb_image_write
 * encode it as a PNG in memory.
 */
#include "tests/support/png_bytes.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace testing_support {

std::string PngBytes(int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      for (int c = 0; c < 4; ++c) rgba[(static_cast<size_t>(y) * width + x) * 4 + c] = p[c];
    }
  std::string out;
  // The encoder hands its output to the callback, which appends it to `out`; rows are packed,
  // hence the stride of width * 4.
  stbi_write_png_to_func([](void* ctx, void* data,
                            int size) { static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size); },
                         &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

}  // namespace testing_support
