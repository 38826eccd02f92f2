#pragma once
// The game's fonts: a regular and a bold TrueType face (DejaVu Sans unless the assets bring
// their own), read with stb_truetype. Metrics only; GL textures of the glyphs live in the
// renderer's glyph atlases.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace {
 public:
  // Throws RenderError naming the file when it is missing or not a font.
  explicit FontFace(const std::filesystem::path& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // All in pixels for a font of `size` pixels (the height from the highest ascender to the
  // lowest descender).
  float Scale(float size) const;
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;
  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, negative
  float LineHeight(float size) const;
  bool HasGlyph(uint32_t codepoint) const;

  const std::vector<unsigned char>& Data() const { return data_; }
  const void* Info() const { return info_.get(); }  // the stbtt_fontinfo
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<unsigned char> data_;
  std::shared_ptr<void> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

struct Fonts {
  std::unique_ptr<FontFace> regular;
  std::unique_ptr<FontFace> bold;

  const FontFace& Face(bool isBold) const { return isBold ? *bold : *regular; }

  // DejaVuSans.ttf and DejaVuSans-Bold.ttf from the first of `folders` that holds both
  // (an empty list: <assets>/fonts is not known here, so only the system's DejaVu folder).
  // Throws RenderError saying where it looked and which package brings the font.
  static Fonts Load(const std::vector<std::filesystem::path>& folders);
  static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";
};

// Glyphs rasterised for one face and size, packed into one single-channel bitmap.
struct GlyphBox {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the bitmap, 0..1, v down from the first row
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen: x right, y up from the baseline
};
struct GlyphBitmap {
  int width = 0, height = 0;
  float size = 0.0f;
  std::vector<unsigned char> pixels;  // width x height coverage, first row at the top
  std::unordered_map<uint32_t, GlyphBox> boxes;
};
// Code points that fonts are baked with from the start: ASCII, Latin-1 and a few symbols.
std::vector<uint32_t> CommonCodepoints();
// Throws RenderError when the glyphs do not fit the largest bitmap (4096 x 4096).
GlyphBitmap BakeGlyphs(const FontFace& face, float size, const std::vector<uint32_t>& codepoints);

// The code points of a UTF-8 string; a broken sequence reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
