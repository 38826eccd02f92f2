// Textures from pixels and from picture bytes, and sprites over them.

#include "engine/core/texture2d.h"

#include <gtest/gtest.h>

#include "engine/core/sprite.h"
#include "tests/support/png_bytes.h"

using namespace engine;
using testing_support::PngBytes;
using testing_support::Rgba;

namespace {

// Only a view: the string must stay alive and unchanged for as long as the span is used.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(Texture2D, DecodesAPngTopRowFirst) {
  // Red encodes the column and green the row, so a flipped or transposed picture shows up. Pixel
  // (2, 0) must have red 200 and green 0, and (0, 1) must have green 200.
  const std::string png = PngBytes(3, 2, [](int x, int y) { return Rgba{uint8_t(x * 100), uint8_t(y * 200), 7, 255}; });
  int w = 0, h = 0;
  ASSERT_TRUE(Texture2D::ReadSize(Bytes(png), w, h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  std::string error;
  auto tex = Texture2D::Decode(Bytes(png), &error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->Width(), 3);
  EXPECT_EQ(tex->Height(), 2);
  EXPECT_EQ(tex->PixelAt(2, 0)[0], 200);
  EXPECT_EQ(tex->PixelAt(2, 0)[1], 0);
  EXPECT_EQ(tex->PixelAt(0, 1)[1], 200);
  EXPECT_EQ(tex->PixelAt(0, 1)[2], 7);
  // The same bytes decoded twice give two textures with different ids. Both are alive during the
  // comparison.
  EXPECT_NE(tex->Id(), Texture2D::Decode(Bytes(png))->Id());
}

TEST(Texture2D, RefusesWhatIsNoUsablePicture) {
  const std::string png = PngBytes(2, 2, [](int, int) { return Rgba{1, 2, 3, 4}; });
  // One pixel over the limit in width and only one pixel high, so a single side that is too long
  // is enough to be refused.
  const std::string wide = PngBytes(Texture2D::kMaxSide + 1, 1, [](int, int) { return Rgba{0, 0, 0, 255}; });
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "not a PNG or JPEG"},
      {"text", "hello, this is no picture", "not a PNG or JPEG"},
      {"cut short", png.substr(0, png.size() / 2), "damaged"},
      {"too wide", wide, "larger than 4096 x 4096"},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // A refusal is a null result plus a message, not an exception; the constructor below does
    // throw.
    EXPECT_EQ(Texture2D::Decode(Bytes(c.bytes), &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A 2 x 2 picture takes 2 x 2 x 4 = 16 bytes, so 15 is one short.
  EXPECT_THROW(Texture2D(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
  EXPECT_THROW(Texture2D(0, 2, {}), std::invalid_argument);
}

TEST(Sprite, CoversARectangleInsideItsTexture) {
  auto tex = std::make_shared<Texture2D>(8, 4, std::vector<uint8_t>(8 * 4 * 4, 0));
  auto whole = Sprite::Create(tex);
  EXPECT_EQ(whole->Rect(), (SpriteRect{0, 0, 8, 4}));
  EXPECT_EQ(whole->Pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(whole->PixelsPerUnit(), 100.0f);
  Sprite part(tex, {2, 1, 4, 3}, {0, 1}, 50);
  // Size is pixels over pixels per unit: 4 / 50 = 0.08 and 3 / 50 = 0.06. The pivot plays no part
  // in it.
  EXPECT_EQ(part.WorldSize(), Vec2(0.08f, 0.06f));
  // Starts inside the texture but ends at column 6 + 4 = 10, past its width of 8.
  EXPECT_THROW(Sprite(tex, {6, 0, 4, 4}), std::invalid_argument);
  EXPECT_THROW(Sprite(tex, {0, 0, 0, 4}), std::invalid_argument);
  EXPECT_THROW(Sprite(tex, {0, 0, 8, 4}, {0.5f, 0.5f}, 0.0f), std::invalid_argument);
  EXPECT_THROW(Sprite(nullptr, {0, 0, 1, 1}), std::invalid_argument);
}

}  // namespace
