/*
 * Checks an image, turns it upside down in a copy and hands that to stb_image_write, turning
 * failures into RenderError.
 */
#include "engine/render/png_writer.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/render/gl_window.h"

namespace engine {

void WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& pixels) {
  // The exact size match is what keeps the row copies below inside both buffers.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw RenderError("cannot write '" + path + "': no image to write");
  // GL's rows go bottom up, PNG's top down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> flipped(pixels.size());
  for (size_t y = 0; y < static_cast<size_t>(height); ++y)
    std::memcpy(flipped.data() + y * row, pixels.data() + (static_cast<size_t>(height) - 1 - y) * row, row);
  // Cleared first so that an error left by an earlier call is not reported as the reason here.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)))
    throw RenderError("cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

}  // namespace engine
