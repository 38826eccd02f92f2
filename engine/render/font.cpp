/*
 * Loads TrueType faces through stb_truetype, scales their metrics to pixel sizes, and packs chosen
 * glyphs into a square coverage bitmap with a box per glyph. A face keeps the file bytes next to
 * the parsed info, and both metrics and baking read through that info. The UTF-8 decoder stands
 * apart and yields the code points that the metric and glyph lookups take.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/render/gl_window.h"

namespace engine {

namespace {

const stbtt_fontinfo& InfoOf(const std::shared_ptr<void>& p) { return *static_cast<const stbtt_fontinfo*>(p.get()); }

}  // namespace

FontFace::FontFace(const std::filesystem::path& file) : path_(file.string()) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) throw RenderError("font file '" + path_ + "' cannot be read");
  // In one read of its size (a font is some 700 KB, read at every launch).
  const std::streamoff size = in.tellg();
  in.seekg(0);
  // An empty file skips the read and ends in the not-a-font error, since the offset below becomes
  // -1.
  if (size > 0) {
    data_.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(data_.data()), size))
      throw RenderError("font file '" + path_ + "' cannot be read");
  }
  auto info = std::make_shared<stbtt_fontinfo>();
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  // The info keeps a pointer into data_ rather than a copy, so data_ must stay unchanged for the
  // life of the face.
  if (offset < 0 || !stbtt_InitFont(info.get(), data_.data(), offset))
    throw RenderError("'" + path_ + "' is not a TrueType font");
  stbtt_GetFontVMetrics(info.get(), &ascent_, &descent_, &lineGap_);
  // The shared_ptr<void> still deletes a stbtt_fontinfo, so the header needs no stb type.
  info_ = info;
}

FontFace::~FontFace() = default;

// Pixels per font unit: size divided by ascent minus descent. With ascent 1900 and descent -500,
// size 24 gives 0.01.
float FontFace::Scale(float size) const { return stbtt_ScaleForPixelHeight(&InfoOf(info_), size); }

float FontFace::Advance(uint32_t codepoint, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&InfoOf(info_), static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * Scale(size);
}

float FontFace::Kerning(uint32_t left, uint32_t right, float size) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&InfoOf(info_), static_cast<int>(left), static_cast<int>(right))) *
         Scale(size);
}

float FontFace::Ascent(float size) const { return static_cast<float>(ascent_) * Scale(size); }
float FontFace::Descent(float size) const { return static_cast<float>(descent_) * Scale(size); }
// The descent is negative, so subtracting it adds its depth: 1900, -500 and a gap of 0 make 2400
// units.
float FontFace::LineHeight(float size) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(size); }

bool FontFace::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&InfoOf(info_), static_cast<int>(codepoint)) != 0;
}

// Folders are tried in the order given, the system folder last. One that holds only one of the two
// files is passed over, but a pair that is present and fails to parse throws without trying the
// next folder.
Fonts Fonts::Load(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> where = folders;
  where.emplace_back(kSystemFolder);
  std::string looked;
  for (const auto& dir : where) {
    const auto regular = dir / "DejaVuSans.ttf", bold = dir / "DejaVuSans-Bold.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(regular, ec) && std::filesystem::is_regular_file(bold, ec)) {
      Fonts f;
      f.regular = std::make_unique<FontFace>(regular);
      f.bold = std::make_unique<FontFace>(bold);
      return f;
    }
    looked += (looked.empty() ? "" : ", ") + dir.string();
  }
  throw RenderError("no font: DejaVuSans.ttf and DejaVuSans-Bold.ttf are in none of " + looked +
                    " (install the package fonts-dejavu-core)");
}

std::vector<uint32_t> CommonCodepoints() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  // The gap from 127 to 159 holds control characters, which have nothing to draw.
  for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u,
                     0x2192u, 0x2193u, 0x25B6u, 0x25C0u, 0x2605u, 0x2606u, 0x2665u, 0x2713u, 0x2715u, 0xFFFDu})
    cps.push_back(c);
  return cps;
}

GlyphBitmap BakeGlyphs(const FontFace& face, float size, const std::vector<uint32_t>& codepoints) {
  std::vector<int> cps;
  // Code points the face lacks are dropped and get no box, so a lookup in boxes can miss; space is
  // kept regardless.
  for (uint32_t c : codepoints)
    if (face.HasGlyph(c) || c == ' ') cps.push_back(static_cast<int>(c));
  std::vector<stbtt_packedchar> packed(cps.size());
  GlyphBitmap out;
  out.size = size;
  // The smallest square bitmap that holds every glyph, from a guess by area.
  int side = 64;
  // For example, 200 glyphs at 32 px give 200 * 34 * 34 * 0.7 = 161840 pixels, so the side grows
  // from 64 to 512. The guess may be too small; the loop below then doubles it.
  const float area = static_cast<float>(cps.size()) * (size + 2.0f) * (size + 2.0f) * 0.7f;
  while (static_cast<float>(side) * static_cast<float>(side) < area && side < 4096) side *= 2;
  for (; side <= 4096; side *= 2) {
    out.width = out.height = side;
    // Also wipes whatever a failed smaller attempt left behind.
    out.pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    const auto* info = static_cast<const stbtt_fontinfo*>(face.Info());
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows, and one pixel of padding separates neighbouring glyphs.
    if (!stbtt_PackBegin(&pc, out.pixels.data(), side, side, 0, 1, nullptr)) continue;
    stbtt_pack_range range{};
    range.font_size = size;
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();
    std::vector<stbrp_rect> rects(cps.size());
    const int n = stbtt_PackFontRangesGatherRects(&pc, info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
    // Rendering waits until each rectangle has found a place; otherwise the attempt is dropped and
    // the next side tried.
    bool packedAll = true;
    for (int i = 0; i < n; ++i) packedAll = packedAll && rects[static_cast<size_t>(i)].was_packed;
    const int ok = packedAll && stbtt_PackFontRangesRenderIntoRects(&pc, info, &range, 1, rects.data());
    stbtt_PackEnd(&pc);
    if (!ok) continue;
    for (size_t i = 0; i < cps.size(); ++i) {
      const stbtt_packedchar& p = packed[i];
      GlyphBox b;
      b.u0 = static_cast<float>(p.x0) / static_cast<float>(side);
      b.v0 = static_cast<float>(p.y0) / static_cast<float>(side);
      b.u1 = static_cast<float>(p.x1) / static_cast<float>(side);
      b.v1 = static_cast<float>(p.y1) / static_cast<float>(side);
      b.x0 = p.xoff;
      b.x1 = p.xoff2;
      // Negating also swaps the ends: a glyph from -20 (top) to 4 (bottom) in stb's terms becomes
      // y0 = -4 and y1 = 20.
      b.y0 = -p.yoff2;  // stb measures y downward
      b.y1 = -p.yoff;
      out.boxes[static_cast<uint32_t>(cps[i])] = b;
    }
    return out;
  }
  throw RenderError("the glyphs of '" + face.Path() + "' at " + std::to_string(size) + " px do not fit a bitmap");
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  // Each pass consumes at least one byte and adds one code point, so the byte count is an upper
  // bound.
  out.reserve(text.size());
  constexpr uint32_t kBad = 0xFFFD;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, extra = 3;
    } else {
      // A stray continuation byte or an impossible lead byte costs one replacement and one byte.
      out.push_back(kBad);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(kBad);
      // After a cut sequence, decoding resumes at the byte that broke it, so E2 82 41 reads as
      // U+FFFD and then 'A'. A complete but too large value, such as F4 90 80 80 (0x110000), is
      // skipped whole.
      i = ok ? j : std::max(j, i + 1);
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

}  // namespace engine
