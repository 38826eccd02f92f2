/*
 * Turns styled runs into placed glyphs and underlines in three passes over shared item and line
 * lists. Runs are first flattened to one item per code point, then items are given pen positions
 * and broken into lines, and lastly each line is measured and placed. Lines refer to items by
 * index and items point into the caller's runs, so both lists must stay unchanged until placement
 * ends. Positions have y pointing up, so lines are placed from the top by subtracting heights.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kScriptScale = 0.6f;       // sub- and superscript size
constexpr float kSubscriptDrop = 0.2f;     // of the run's size
constexpr float kSuperscriptRise = 0.45f;  // of the run's size
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 1000.0f;

struct Item {  // one code point with its style, before lines are made
  uint32_t cp;
  const TextRun* run;
  float size;  // glyph size
  float rise;  // baseline shift
  bool bold;
  // The run's offsetX applies at this item, and no kerning is taken against the item before it.
  bool startsRun;
};

struct Line {
  std::vector<size_t> items;  // indices into the item list
  std::vector<float> x;       // pen x of each item, from the line's start
  float width = 0.0f;
  float ascent = 0.0f, descent = 0.0f, height = 0.0f;
};

// These are the only places a line may wrap; a no-break space does not count.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

}  // namespace

TextLayout LayoutText(const Fonts& fonts, const std::vector<TextRun>& runs, const TextStyle& style,
                      const UiRect& rect) {
  TextLayout out;
  // A size that is not finite falls back to 36, since clamp would let NaN through.
  const float base = std::clamp(std::isfinite(style.fontSize) ? style.fontSize : 36.0f, kMinSize, kMaxSize);

  std::vector<Item> items;
  for (const TextRun& run : runs) {
    float size = run.size > 0.0f && std::isfinite(run.size) ? std::clamp(run.size, kMinSize, kMaxSize) : base;
    float rise = 0.0f;
    // The shift is taken from the full size before it shrinks: a subscript at size 40 drops by 8
    // and is drawn at 24.
    if (run.subscript) rise = -kSubscriptDrop * size, size *= kScriptScale;
    if (run.superscript) rise = kSuperscriptRise * size, size *= kScriptScale;
    bool first = true;
    for (uint32_t cp : DecodeUtf8(run.text)) {
      items.push_back({cp, &run, size, rise, style.bold || run.bold, first});
      first = false;
    }
  }

  // Break into lines, pen positions per item.
  std::vector<Line> lines(1);
  // A rectangle without width turns wrapping off.
  const float maxWidth = rect.width > 0.0f ? rect.width : 1e30f;
  auto advance = [&](const Item& it) { return it.cp == '\n' ? 0.0f : fonts.Face(it.bold).Advance(it.cp, it.size); };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    // Fetched anew for each item, because adding a line can move the vector's storage.
    Line* line = &lines.back();
    if (it.cp == '\n') {
      lines.emplace_back();
      continue;
    }
    float x = line->width;
    // The offset counts from the line's start and replaces the pen position, so it can also step
    // back over earlier glyphs.
    if (it.startsRun && it.run->offsetX != 0.0f && std::isfinite(it.run->offsetX)) x = it.run->offsetX;
    if (!line->items.empty() && !it.startsRun) {
      const Item& prev = items[line->items.back()];
      if (prev.bold == it.bold && prev.size == it.size) x += fonts.Face(it.bold).Kerning(prev.cp, it.cp, it.size);
    }
    const float w = advance(it);
    // Spaces may hang past the edge, and a first glyph wider than the rectangle is kept, so no
    // line is broken while empty.
    if (x + w > maxWidth && !IsSpace(it.cp) && !line->items.empty()) {
      // Move the word this glyph belongs to onto a new line, if the line holds a space.
      size_t k = line->items.size();
      while (k > 0 && !IsSpace(items[line->items[k - 1]].cp)) --k;
      // k is the index just after the last space. With glyphs 10 wide and a limit of 45, "ab cd"
      // overflows at d: k is 3, c moves to x 0 of the new line, d follows at 10, and the old line
      // shrinks to "ab" with width 20. A word on a line without spaces stays whole and overflows.
      if (k > 0) {
        Line next;
        std::vector<size_t> moved(line->items.begin() + static_cast<std::ptrdiff_t>(k), line->items.end());
        line->items.resize(k);
        line->x.resize(k);
        // Trailing spaces do not count toward the width of the line they end.
        while (!line->items.empty() && IsSpace(items[line->items.back()].cp)) {
          line->items.pop_back();
          line->x.pop_back();
        }
        line->width = line->items.empty() ? 0.0f : line->x.back() + advance(items[line->items.back()]);
        for (size_t m : moved) {
          next.x.push_back(next.width);
          next.items.push_back(m);
          next.width += advance(items[m]);
        }
        lines.push_back(std::move(next));
        // The push may have reallocated the vector, so the old pointer must not be used again.
        line = &lines.back();
        x = line->width;
      }
    }
    line->items.push_back(i);
    line->x.push_back(x);
    // The maximum keeps the width from shrinking when an offset moved the pen back.
    line->width = std::max(line->width, x + w);
  }

  // Line metrics: the tallest glyph size on the line (the text's own size on an empty line).
  float total = 0.0f;
  for (Line& line : lines) {
    float size = 0.0f;
    bool bold = style.bold;
    for (size_t i : line.items) {
      // Among glyphs of equal size the first decides which face sets the line height.
      if (items[i].size > size) size = items[i].size, bold = items[i].bold;
      line.ascent = std::max(line.ascent, fonts.Face(items[i].bold).Ascent(items[i].size) + items[i].rise);
      line.descent = std::min(line.descent, fonts.Face(items[i].bold).Descent(items[i].size) + items[i].rise);
    }
    if (line.items.empty()) size = base;
    const FontFace& face = fonts.Face(bold);
    line.ascent = std::max(line.ascent, face.Ascent(size));
    line.descent = std::min(line.descent, face.Descent(size));
    // Raised or lowered glyphs can stretch a line beyond the face's own line height.
    line.height = std::max(face.LineHeight(size), line.ascent - line.descent);
    total += line.height;
  }

  // Place: the block centred vertically, each line aligned on its own.
  float top = rect.y + rect.height * 0.5f + total * 0.5f;
  float minX = 1e30f, maxX = -1e30f;
  for (const Line& line : lines) {
    float left = rect.x;
    if (style.alignment == TextAlign::Center) left = rect.x + (rect.width - line.width) * 0.5f;
    if (style.alignment == TextAlign::Right) left = rect.x + rect.width - line.width;
    // Spare height is split evenly above and below: with height 44, ascent 30 and descent -10, the
    // baseline lies 2 + 30 below the top.
    const float baseline = top - (line.height - (line.ascent - line.descent)) * 0.5f - line.ascent;
    minX = std::min(minX, left);
    maxX = std::max(maxX, left + line.width);
    for (size_t k = 0; k < line.items.size(); ++k) {
      const Item& it = items[line.items[k]];
      const Color color = it.run->color;
      const Vec2 pen(left + line.x[k], baseline + it.rise);
      // Spaces yield no glyph but still reach the underline code, so an underline runs unbroken
      // between words.
      if (!IsSpace(it.cp)) out.glyphs.push_back({it.cp, it.bold, it.run->italic, it.size, pen, color});
      if (it.run->underline) {
        const float thickness = std::max(1.0f, it.size * 0.06f);
        const float length = advance(it);
        PlacedLine* last = out.underlines.empty() ? nullptr : &out.underlines.back();
        const Vec2 from(pen.x, baseline - it.size * 0.12f);
        // A piece that continues the previous underline at the same height, colour and thickness
        // lengthens it, with half a pixel of tolerance for kerning and rounding.
        if (last && std::fabs(last->from.y - from.y) < 0.01f &&
            std::fabs(last->from.x + last->length - from.x) < 0.5f && last->color == color &&
            last->thickness == thickness)
          last->length += length;
        else
          out.underlines.push_back({from, length, thickness, color});
      }
    }
    // After the last line, top has come down to the block's lower edge, which becomes the y of the
    // bounds.
    top -= line.height;
  }
  if (minX > maxX) minX = maxX = rect.x;
  out.bounds = {minX, top, maxX - minX, total};
  return out;
}

}  // namespace engine
