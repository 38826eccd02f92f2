#pragma once
// A picture held in memory: RGBA pixels, 8 bits a channel, the top row first. Made from pixels or
// decoded from PNG or JPEG bytes (on any thread); the renderer uploads it to the GPU on first
// use and frees its copy when the last owner lets go.
//
//   std::string error;
//   std::shared_ptr<engine::Texture2D> tex = engine::Texture2D::Decode(bytes, &error);
//   if (!tex) log.Error("not a picture: " + error);

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture2D {
 public:
  // The largest width and height a decoded picture may have; larger ones are refused before
  // any pixel is decoded.
  static constexpr int kMaxSide = 4096;

  // `rgba` holds width * height * 4 bytes; throws std::invalid_argument otherwise, or for a
  // size outside 1..kMaxSide.
  Texture2D(int width, int height, std::vector<uint8_t> rgba);

  // Decodes PNG or JPEG bytes; null with the reason in `error` for anything else, for a
  // damaged picture, or one larger than kMaxSide in either direction. Safe on any thread.
  static std::shared_ptr<Texture2D> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // Reads only the size from the header of PNG or JPEG bytes; false when it is none of them.
  static bool ReadSize(std::span<const uint8_t> bytes, int& width, int& height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The RGBA value at column x, row y (row 0 at the top).
  const uint8_t* PixelAt(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  // A number no other texture of this run has; the renderer keys its GPU copies by it.
  uint64_t Id() const { return id_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
};

}  // namespace engine
