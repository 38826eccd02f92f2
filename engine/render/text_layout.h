#pragma once
// Lays rich-text runs out in a rectangle (screen pixels, origin bottom-left): lines break at
// '\n' and, when a line would overflow the rectangle's width, between words; the block of
// lines is centred vertically and each line aligned left, centre or right. No GL needed.

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace engine {

struct PlacedGlyph {
  uint32_t codepoint = 0;
  bool bold = false;
  bool italic = false;
  float size = 0.0f;  // pixels
  Vec2 pen{0.0f};     // the glyph's origin on its baseline
  Color color;
};

struct PlacedLine {  // an underline
  Vec2 from{0.0f};
  float length = 0.0f;
  float thickness = 1.0f;
  Color color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<PlacedLine> underlines;
  UiRect bounds;  // of the lines' boxes
};

struct TextStyle {
  float fontSize = 36.0f;  // pixels; a run with size 0 uses it
  TextAlign alignment = TextAlign::Center;
  bool bold = false;  // the whole text bold
};

TextLayout LayoutText(const Fonts& fonts, const std::vector<TextRun>& runs, const TextStyle& style, const UiRect& rect);

}  // namespace engine
