/*
 * Turns PNG or JPEG bytes into RGBA textures with stb_image, whose implementation is compiled
 * here. Decode reads the size from the header, refuses sides out of range, and only then decodes
 * the pixels. A bad picture gives null and a reason, while the constructor throws on a wrong size
 * or byte count.
 */
#include "engine/core/texture2d.h"

#include <limits>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS (1 << 16)  // headers report larger sizes; Decode refuses above kMaxSide first
#include <stb/stb_image.h>

namespace engine {

namespace {
// Atomic, so textures made on different threads get different ids.
std::atomic<uint64_t> nextId{1};
}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(nextId.fetch_add(1)) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                                " is outside 1.." + std::to_string(kMaxSide));
  // Four bytes a pixel with no row padding: 2 x 3 needs exactly 24.
  if (pixels_.size() != static_cast<size_t>(width) * height * 4)
    throw std::invalid_argument("texture of " + std::to_string(width) + " x " + std::to_string(height) + " needs " +
                                std::to_string(static_cast<size_t>(width) * height * 4) + " bytes, got " +
                                std::to_string(pixels_.size()));
}

bool Texture2D::ReadSize(std::span<const uint8_t> bytes, int& width, int& height) {
  // stb_image takes the length as an int, so a longer input is refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  int channels = 0;
  return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) != 0;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return std::shared_ptr<Texture2D>();
  };
  int w = 0, h = 0;
  if (!ReadSize(bytes, w, h)) return fail("not a PNG or JPEG picture");
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
                std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // is not used.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return fail(std::string("damaged picture (") + stbi_failure_reason() + ")");
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Texture2D>(w, h, std::move(pixels));
}

}  // namespace engine
