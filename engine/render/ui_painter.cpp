/*
 * Turns a UI draw list into textured triangles and draws them in list order with a single shader.
 * Draw walks the items, and AddRect, AddPicture and AddText append six vertices per quad to
 * vertices_ until a quad needs another texture. Flush then sends the waiting batch to GL with
 * boundTexture_, which names the texture those vertices need, not what GL has bound at the moment.
 * Glyph atlases are made on first use by AtlasFor, or baked beforehand by BakeAtlasesFor and
 * handed over through Adopt. Constructing, drawing and destroying need a current GL context;
 * BakeAtlasesFor and Adopt make no GL calls.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/render/shader.h"
#include "engine/render/text_layout.h"

namespace engine {

namespace {

constexpr int kMinAtlasSize = 6;    // pixels
constexpr int kMaxAtlasSize = 128;  // larger text scales the 128 px glyphs up
// Sideways shift per pixel of height above the pen: a point 10 px up moves 2 px to the right.
constexpr float kItalicSlant = 0.2f;
// Position 2 + uv 2 + colour 4 + shape 4. The attribute sizes in the constructor and every vertex
// insert below must add up to this.
constexpr int kFloatsPerVertex = 12;

const char* kUiVertex = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aShape;  // xy: half size of a rectangle; z: its corner radius; w: 1 for a glyph
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// aShape.w picks the branch: 0 rectangle, 1 glyph, 2 picture, tested halfway between so that
// interpolation error cannot flip it. For a rectangle, d is negative inside and the edge fades
// over one pixel: with half size (50, 20) and radius 0, the offset (49.5, 0) gives d = -0.5 and
// alpha 1, (50, 0) gives 0.5, and (50.5, 0) gives 0.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  if (vShape.w > 1.5) {  // a picture, tinted
    fragColor = texture(uAtlas, vUv) * vColor;
    return;
  }
  float alpha;
  if (vShape.w > 0.5) {
    alpha = texture(uAtlas, vUv).r;
  } else {
    // Distance to a rounded rectangle centred at 0 (vUv is the offset from its centre).
    vec2 q = abs(vUv) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    alpha = clamp(0.5 - d, 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

UiPainter::UiPainter(bool es, Fonts fonts, const ProgramCache* programs) : es_(es), fonts_(std::move(fonts)) {
  shader_ =
      std::make_unique<Shader>(es_, kUiVertex, kUiFragment,
                               std::initializer_list<const char*>{"aPosition", "aUv", "aColor", "aShape"}, programs);
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // Floats per attribute, in the order of the names given to the shader. They lead to byte offsets
  // 0, 8, 16 and 32 in a stride of 48.
  const int sizes[4] = {2, 2, 4, 4};
  size_t offset = 0;
  for (GLuint i = 0; i < 4; ++i) {
    gl::EnableVertexAttribArray(i);
    // With a buffer bound, the last argument is a byte offset into it. The vertex array remembers
    // this layout, so Flush need not set it up again.
    gl::VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[i]) * sizeof(float);
  }
  gl::BindVertexArray(0);
  // Rectangles sample nothing, but a texture must be bound: one white texel. It is sampled like
  // the glyph atlases (same format, filters and wrapping), so that a software GL compiles one
  // shader for rectangles and text instead of one for each (a texel alone reads the same
  // whatever the filter).
  const unsigned char white = 255;
  gl::GenTextures(1, &white_);
  gl::BindTexture(GL_TEXTURE_2D, white_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPainter::~UiPainter() {
  for (auto& [id, up] : textures_) gl::DeleteTextures(1, &up.texture);
  for (auto& [key, atlas] : atlases_) gl::DeleteTextures(1, &atlas.texture);
  gl::DeleteTextures(1, &white_);
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteVertexArrays(1, &vao_);
}

void UiPainter::Bake(Atlas& atlas, bool bold, float size) {
  Flush();  // what is waiting is drawn with the texture it was made for, before the binding changes
  atlas.bitmap = BakeGlyphs(fonts_.Face(bold), size, atlas.codepoints);
  Upload(atlas);
}

// Expects no vertices waiting for this atlas; both callers flush first. A rebaked atlas keeps its
// texture name and only its contents are replaced.
void UiPainter::Upload(Atlas& atlas) {
  if (!atlas.texture) gl::GenTextures(1, &atlas.texture);
  gl::BindTexture(GL_TEXTURE_2D, atlas.texture);
  // Rows are one byte per pixel with no padding. At GL's default alignment of 4, a row 5 pixels
  // wide would be read as 8 bytes and the glyphs would shear.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.bitmap.width, atlas.bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.bitmap.pixels.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  boundTexture_ = 0;  // nothing waits; the next quad binds its own texture
}

// Rounds the size to whole pixels and clamps it, so close sizes share an atlas: 14.4 becomes 14, 3
// becomes 6 and 300 becomes 128. The caller scales the glyphs by the ratio of the wanted size to
// the one written back. The reference stays valid as more atlases are added, since map nodes do
// not move.
UiPainter::Atlas& UiPainter::AtlasFor(bool bold, float& size) {
  const int px = std::clamp(static_cast<int>(std::lround(size)), kMinAtlasSize, kMaxAtlasSize);
  size = static_cast<float>(px);
  Atlas& atlas = atlases_[{bold, px}];
  // A zero texture marks an entry just created, or one whose baking threw earlier; either way it
  // is filled now.
  if (!atlas.texture) {
    auto ahead = adopted_.find({bold, px});
    if (ahead != adopted_.end()) {
      Flush();  // what is waiting is drawn with the texture it was made for, before the binding changes
      atlas.codepoints = std::move(ahead->second.codepoints);
      atlas.bitmap = std::move(ahead->second.bitmap);
      adopted_.erase(ahead);
      Upload(atlas);
    } else {
      atlas.codepoints = CommonCodepoints();
      Bake(atlas, bold, size);
    }
  }
  return atlas;
}

void UiPainter::AddRect(const UiRect& r, const Color& c, float radius) {
  if (boundTexture_ != white_) {
    Flush();
    boundTexture_ = white_;
  }
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // A radius that is not finite counts as 0, and a large one stops at half the shorter side: 50 on
  // a 40 x 20 rectangle becomes 10, which rounds its ends fully. Width and height must not be
  // negative, because std::clamp needs its low bound no higher than its high one.
  const float rad = std::clamp(std::isfinite(radius) ? radius : 0.0f, 0.0f, std::min(hw, hh));
  const Vec2 centre = r.Center();
  const Vec2 corner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // Two triangles, 0-1-2 and 0-2-3, sharing a diagonal.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    // Half a pixel of room around the edge for its smoothing.
    const Vec2 off((hw + 0.5f) * corner[i].x, (hh + 0.5f) * corner[i].y);
    // The uv slot carries the offset from the centre in pixels, which the shader measures its
    // distance from.
    vertices_.insert(vertices_.end(),
                     {centre.x + off.x, centre.y + off.y, off.x, off.y, c.r, c.g, c.b, c.a, hw, hh, rad, 0.0f});
  }
}

// Binds the new texture without touching boundTexture_. Vertices may still be waiting for another
// texture, and Flush binds the right one itself.
GLuint UiPainter::TextureFor(const std::shared_ptr<const Texture2D>& texture) {
  Uploaded& up = textures_[texture->Id()];
  if (up.texture) return up.texture;
  // Held weakly, so that this cache does not keep the picture alive; FreeGoneTextures looks for
  // the expiry.
  up.source = texture;
  gl::GenTextures(1, &up.texture);
  gl::BindTexture(GL_TEXTURE_2D, up.texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return up.texture;
}

// Draw calls this before it queues any quads of the new list, so none of them can refer to a
// texture deleted here.
void UiPainter::FreeGoneTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      gl::DeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// The item must have a texture, which Draw checks. Its cornerRadius plays no part here.
void UiPainter::AddPicture(const UiDrawItem& item) {
  const GLuint texture = TextureFor(item.texture);
  if (boundTexture_ != texture) {
    Flush();
    boundTexture_ = texture;
  }
  const UiRect& r = item.rect;
  const Color& c = item.color;
  // Screen y grows upwards: the bottom edge shows the bottom row (v1).
  const float quad[4][4] = {{r.x, r.y, item.uv[0], item.uv[3]},
                            {r.x + r.width, r.y, item.uv[2], item.uv[3]},
                            {r.x + r.width, r.y + r.height, item.uv[2], item.uv[1]},
                            {r.x, r.y + r.height, item.uv[0], item.uv[1]}};
  // The final 2 selects the tinted picture branch, which ignores the other three shape values.
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.insert(vertices_.end(),
                     {quad[i][0], quad[i][1], quad[i][2], quad[i][3], c.r, c.g, c.b, c.a, 0.0f, 0.0f, 0.0f, 2.0f});
}

void UiPainter::AddText(const UiDrawItem& item) {
  TextStyle style;
  style.fontSize = item.fontSize;
  style.alignment = item.alignment;
  style.bold = item.bold;
  const TextLayout layout = LayoutText(fonts_, item.runs, style, item.rect);
  for (const PlacedGlyph& g : layout.glyphs) {
    // Skipped before the atlas lookup, so invisible text causes no baking.
    if (g.color.a <= 0.0f) continue;
    float baked = g.size;
    Atlas* atlas = &AtlasFor(g.bold, baked);
    auto box = atlas->bitmap.boxes.find(g.codepoint);
    if (box == atlas->bitmap.boxes.end()) {
      // A character the face lacks is shown as U+FFFD, the replacement character.
      const uint32_t cp = fonts_.Face(g.bold).HasGlyph(g.codepoint) ? g.codepoint : 0xFFFDu;
      // The list is checked as well as the boxes: a code point that was baked but got no box would
      // otherwise trigger a new bake each time it is drawn.
      if (std::find(atlas->codepoints.begin(), atlas->codepoints.end(), cp) == atlas->codepoints.end()) {
        atlas->codepoints.push_back(cp);
        Bake(*atlas, g.bold, baked);
      }
      // Bake replaced the bitmap, so the earlier iterator cannot be used.
      box = atlas->bitmap.boxes.find(cp);
      if (box == atlas->bitmap.boxes.end()) continue;
    }
    // Has to follow the lookup above, since a bake or upload there resets boundTexture_ to 0.
    if (boundTexture_ != atlas->texture) {
      Flush();
      boundTexture_ = atlas->texture;
    }
    const GlyphBox& b = box->second;
    // Makes up for rounding and clamping: 256 px text uses the 128 px atlas with k = 2.
    const float k = g.size / baked;
    const float x0 = g.pen.x + b.x0 * k, x1 = g.pen.x + b.x1 * k;
    const float y0 = g.pen.y + b.y0 * k, y1 = g.pen.y + b.y1 * k;
    const float slant = g.italic ? kItalicSlant : 0.0f;
    // The bottom and top edges shift separately. A box from y0 = -2 to y1 = 10 at k = 1 moves its
    // bottom 0.4 px left and its top 2 px right, so the glyph leans about the pen's height.
    const float s0 = slant * b.y0 * k, s1 = slant * b.y1 * k;
    const float quad[4][4] = {
        {x0 + s0, y0, b.u0, b.v1}, {x1 + s0, y0, b.u1, b.v1}, {x1 + s1, y1, b.u1, b.v0}, {x0 + s1, y1, b.u0, b.v0}};
    for (int i : {0, 1, 2, 0, 2, 3})
      vertices_.insert(vertices_.end(), {quad[i][0], quad[i][1], quad[i][2], quad[i][3], g.color.r, g.color.g,
                                         g.color.b, g.color.a, 0.0f, 0.0f, 0.0f, 1.0f});
  }
  // Queued after the glyphs, so underlines paint over them. Each is centred on its y: thickness 2
  // at y = 100 covers 99 to 101.
  for (const PlacedLine& u : layout.underlines)
    AddRect({u.from.x, u.from.y - u.thickness * 0.5f, u.length, u.thickness}, u.color, 0.0f);
}

void UiPainter::Adopt(std::vector<BakedAtlas> atlases) {
  for (BakedAtlas& a : atlases) {
    const std::pair<bool, int> key{a.bold, a.pixels};
    // If two atlases share a face and size, the later one replaces the one still waiting.
    if (!atlases_.count(key)) adopted_[key] = std::move(a);
  }
}

std::vector<BakedAtlas> BakeAtlasesFor(const Fonts& fonts, const std::vector<UiDrawItem>& items) {
  // The atlases AddText would make, with the code points in the order it would add them.
  std::map<std::pair<bool, int>, std::vector<uint32_t>> wanted;
  for (const UiDrawItem& item : items) {
    // Pictures are skipped here too, as they are Rect items with a texture.
    if (item.kind == UiDrawItem::Rect) continue;
    TextStyle style;
    style.fontSize = item.fontSize;
    style.alignment = item.alignment;
    style.bold = item.bold;
    const TextLayout layout = LayoutText(fonts, item.runs, style, item.rect);
    for (const PlacedGlyph& g : layout.glyphs) {
      if (g.color.a <= 0.0f) continue;
      // Must round and clamp exactly as AtlasFor does, or the painter would look under another key
      // and bake again.
      const int px = std::clamp(static_cast<int>(std::lround(g.size)), kMinAtlasSize, kMaxAtlasSize);
      auto [it, made] = wanted.try_emplace({g.bold, px});
      std::vector<uint32_t>& cps = it->second;
      if (made) cps = CommonCodepoints();
      // No boxes exist yet, so the code point list takes their place in deciding what is still
      // needed.
      if (std::find(cps.begin(), cps.end(), g.codepoint) != cps.end()) continue;
      const uint32_t cp = fonts.Face(g.bold).HasGlyph(g.codepoint) ? g.codepoint : 0xFFFDu;
      if (std::find(cps.begin(), cps.end(), cp) == cps.end()) cps.push_back(cp);
    }
  }
  std::vector<BakedAtlas> baked;
  for (auto& [key, cps] : wanted) {
    BakedAtlas a;
    a.bold = key.first;
    a.pixels = key.second;
    a.bitmap = BakeGlyphs(fonts.Face(a.bold), static_cast<float>(a.pixels), cps);
    // Moved only after BakeGlyphs has read the list.
    a.codepoints = std::move(cps);
    baked.push_back(std::move(a));
  }
  return baked;
}

// Draws what is waiting and empties the list. It relies on Draw having put the shader in use and
// set its uniforms.
void UiPainter::Flush() {
  if (vertices_.empty()) return;
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, boundTexture_ ? boundTexture_ : white_);
  gl::BindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state, and BufferData writes to
  // whatever is bound here.
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
  // One quad is 72 floats, hence 6 vertices.
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
  gl::BindVertexArray(0);
  vertices_.clear();
}

void UiPainter::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
  // Done even for an empty list, so that pictures are released when the UI shows nothing.
  FreeGoneTextures();
  if (items.empty()) return;
  // Without a depth test, later items cover earlier ones. These three settings are left in place
  // on return, so a pass that follows has to set its own.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  shader_->Use();
  // Maps pixels with the origin at the bottom left: in 540 x 960, (270, 480) lands at the centre
  // of clip space.
  shader_->Set("uProjection", glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
  shader_->Set("uAtlas", 0);
  boundTexture_ = white_;
  for (const UiDrawItem& item : items) {
    if (item.kind == UiDrawItem::Rect) {
      // Text is not filtered here because its glyphs carry their own colours, which AddText checks
      // one by one.
      if (item.color.a > 0.0f && item.rect.width > 0.0f && item.rect.height > 0.0f) {
        if (item.texture)
          AddPicture(item);
        else
          AddRect(item.rect, item.color, item.cornerRadius);
      }
    } else {
      AddText(item);
    }
  }
  // The last batch has no texture change after it to send it off.
  Flush();
}

}  // namespace engine
