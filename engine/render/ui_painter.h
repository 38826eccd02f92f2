#pragma once
// Draws the UI's draw list over the 3D picture: rounded rectangles (smooth edges from a
// distance function) and text (glyph atlases per face and pixel size, made on first use).

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/gl_api.h"
#include "engine/ui/ui_system.h"

namespace engine {

class Application;
class ProgramCache;
class Shader;

// A glyph atlas baked ahead of its first use, on any thread (it needs no GL): the atlas of a
// face at a pixel size, as the painter would bake it itself.
struct BakedAtlas {
  bool bold = false;
  int pixels = 0;
  std::vector<uint32_t> codepoints;
  GlyphBitmap bitmap;
};
// The atlases a painter with these fonts needs to draw `items`, baked: the text of a first
// screen can be baked while the GL context is still being made. Throws RenderError as BakeGlyphs.
std::vector<BakedAtlas> BakeAtlasesFor(const Fonts& fonts, const std::vector<UiDrawItem>& items);

class UiPainter {
 public:
  // With a program cache, its shader program is taken from there when it can be (see Shader).
  UiPainter(bool es, Fonts fonts, const ProgramCache* programs = nullptr);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Draws a UI draw list (UiSystem::BuildDrawList) into the bound framebuffer of width x height.
  void Draw(const std::vector<UiDrawItem>& items, int width, int height);
  const Fonts& GetFonts() const { return fonts_; }
  // Atlases baked ahead (BakeAtlasesFor with fonts like this painter's): each is uploaded at its
  // first use instead of being baked then. An atlas the painter has already made stays as it is.
  void Adopt(std::vector<BakedAtlas> atlases);

 private:
  struct Atlas {
    GLuint texture = 0;
    GlyphBitmap bitmap;
    std::vector<uint32_t> codepoints;
  };
  // The atlas for a face at a pixel size; `size` is set to the size the atlas was baked at.
  Atlas& AtlasFor(bool bold, float& size);
  void Bake(Atlas& atlas, bool bold, float size);
  void Upload(Atlas& atlas);
  void AddRect(const UiRect& rect, const Color& color, float radius);
  void AddPicture(const UiDrawItem& item);
  // The GPU copy of a texture, uploaded on first use; copies of textures nobody holds any more are freed.
  GLuint TextureFor(const std::shared_ptr<const Texture2D>& texture);
  void FreeGoneTextures();
  void AddText(const UiDrawItem& item);
  void Flush();

  bool es_;
  Fonts fonts_;
  std::unique_ptr<Shader> shader_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  GLuint boundTexture_ = 0;
  std::vector<float> vertices_;
  std::map<std::pair<bool, int>, Atlas> atlases_;
  std::map<std::pair<bool, int>, BakedAtlas> adopted_;  // baked ahead, not used yet
  struct Uploaded {
    GLuint texture = 0;
    std::weak_ptr<const Texture2D> source;
  };
  std::map<uint64_t, Uploaded> textures_;  // by Texture2D::Id
};

}  // namespace engine
