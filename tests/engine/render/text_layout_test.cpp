/*
 * Lays text out with real font metrics and checks where glyphs, line breaks, bounds and underlines
 * end up, and how UTF-8 bytes become code points. The fixture loads the fonts before each layout
 * test, which then hands runs, a style and a rectangle to LayoutText and reads back the placed
 * glyphs. The y axis grows upwards, so a later line has a smaller pen y.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/gl_window.h"

using namespace engine;

namespace {

// The fonts are files of the system (fonts-dejavu-core); the layout needs no GL.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      fonts_.emplace(Fonts::Load({}));
    } catch (const RenderError& e) {
      // A skip raised in SetUp also keeps the test body from running, so fonts() is not reached
      // while the optional is empty.
      GTEST_SKIP() << e.what();
    }
  }
  const Fonts& fonts() const { return *fonts_; }
  // A run left at size 0 takes the style's size: the wrapping test measures such glyphs at the
  // style's 20.
  static std::vector<TextRun> Runs(const std::string& text, float size = 0.0f) {
    TextRun r;
    r.text = text;
    r.size = size;
    return {r};
  }
  std::optional<Fonts> fonts_;
};

float Right(const TextLayout& t) { return t.bounds.x + t.bounds.width; }

TEST_F(TextLayoutTest, AlignsEachLineInItsRectAndCentresTheBlock) {
  const UiRect rect{100, 200, 400, 80};
  struct Case {
    TextAlign align;
    float expectLeft;  // < 0: centred
  };
  for (const Case c : {Case{TextAlign::Left, 100}, Case{TextAlign::Center, -1}, Case{TextAlign::Right, -1}}) {
    SCOPED_TRACE(EnumToString(c.align));
    const TextLayout t = LayoutText(fonts(), Runs("Level 12"), {30.0f, c.align, false}, rect);
    ASSERT_EQ(t.glyphs.size(), 7u);  // the space has no glyph
    if (c.align == TextAlign::Left) {
      EXPECT_FLOAT_EQ(t.bounds.x, 100.0f);
    } else if (c.align == TextAlign::Center) {
      // The middle of the rectangle is 100 + 400 / 2 = 300, however wide the text is.
      EXPECT_NEAR(t.bounds.x + t.bounds.width * 0.5f, 300.0f, 0.01f);
    } else if (c.align == TextAlign::Right) {
      EXPECT_NEAR(Right(t), 500.0f, 0.01f);
    }
    // Vertically the block is centred for each alignment: 200 + 80 / 2 = 240.
    EXPECT_NEAR(t.bounds.y + t.bounds.height * 0.5f, 240.0f, 0.01f);
    // Glyphs go left to right on one baseline inside the rect.
    for (size_t i = 1; i < t.glyphs.size(); ++i) {
      EXPECT_GT(t.glyphs[i].pen.x, t.glyphs[i - 1].pen.x);
      EXPECT_FLOAT_EQ(t.glyphs[i].pen.y, t.glyphs[0].pen.y);
    }
    EXPECT_GT(t.glyphs[0].pen.y, rect.y);
    EXPECT_LT(t.glyphs[0].pen.y, rect.y + rect.height);
  }
}

TEST_F(TextLayoutTest, BreaksLinesAtNewlinesAndBetweenWords) {
  const TextLayout two = LayoutText(fonts(), Runs("one\ntwo"), {20.0f, TextAlign::Left, false}, {0, 0, 500, 100});
  ASSERT_EQ(two.glyphs.size(), 6u);
  // The newline leaves no glyph, so glyph 3 is the 't' that opens the second line, back at the
  // left edge.
  EXPECT_FLOAT_EQ(two.glyphs[3].pen.x, 0.0f);
  EXPECT_LT(two.glyphs[3].pen.y, two.glyphs[0].pen.y);

  // Too wide for one line: the words wrap, and no line is wider than the rect.
  const TextLayout wrapped =
      LayoutText(fonts(), Runs("tap to swing the flippers"), {20.0f, TextAlign::Center, false}, {0, 0, 120, 200});
  float lowest = wrapped.glyphs[0].pen.y;
  for (const PlacedGlyph& g : wrapped.glyphs) {
    lowest = std::min(lowest, g.pen.y);
    EXPECT_GE(g.pen.x, 0.0f);
    EXPECT_LE(g.pen.x + fonts().Face(false).Advance(g.codepoint, 20.0f), 120.0f + 0.01f);
  }
  EXPECT_LT(lowest, wrapped.glyphs[0].pen.y);
}

TEST_F(TextLayoutTest, RunsKeepTheirStyleSizeAndColour) {
  std::vector<TextRun> runs = Runs("Big", 40.0f);
  TextRun small;
  small.text = "small";
  small.size = 10.0f;
  small.bold = true;
  small.underline = true;
  small.color = Color(1, 0, 0, 1);
  runs.push_back(small);
  const TextLayout t = LayoutText(fonts(), runs, {20.0f, TextAlign::Left, false}, {0, 0, 1000, 100});
  ASSERT_EQ(t.glyphs.size(), 8u);
  // A run's own size wins over the style's 20. Glyph 3 is the first one after the three of "Big".
  EXPECT_EQ(t.glyphs[0].size, 40.0f);
  EXPECT_FALSE(t.glyphs[0].bold);
  EXPECT_EQ(t.glyphs[3].size, 10.0f);
  EXPECT_TRUE(t.glyphs[3].bold);
  EXPECT_EQ(t.glyphs[3].color, Color(1, 0, 0, 1));
  // One underline under the whole underlined run, in its colour.
  ASSERT_EQ(t.underlines.size(), 1u);
  EXPECT_NEAR(t.underlines[0].from.x, t.glyphs[3].pen.x, 0.01f);
  // The underline should be as long as the pen's travel over the word, summed from the bold face's
  // advances.
  float width = 0.0f;
  for (uint32_t c : {'s', 'm', 'a', 'l', 'l'}) width += fonts().Face(true).Advance(c, 10.0f);
  EXPECT_NEAR(t.underlines[0].length, width, 0.01f);
  EXPECT_EQ(t.underlines[0].color, Color(1, 0, 0, 1));
  // Bold text is wider than regular text of the same size.
  EXPECT_GT(fonts().Face(true).Advance('m', 20.0f), fonts().Face(false).Advance('m', 20.0f));
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x98\x85"), (std::vector<uint32_t>{'a', 0xE9, 0x2605}));
  // C3 announces a second byte, but 'x' is no continuation byte, so the lead alone is replaced and
  // 'x' survives; FF can't begin a sequence.
  EXPECT_EQ(DecodeUtf8("\xC3x\xFF"), (std::vector<uint32_t>{0xFFFD, 'x', 0xFFFD}));
}

}  // namespace
