/*
 * Runs marked-up strings through ParseRichText and compares the styled runs that come back with
 * expected ones. Parse calls the parser at a base size of 36 and Describe flattens each run to one
 * string, so a table row is just the input and a list of strings, and a mismatch prints readably.
 * PlainText is checked separately for the same split between known tags, which vanish, and unknown
 * ones, which stay as text.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// "text|flags|size|pos|colour": flags b i u _ ^ for bold, italic, underline, sub, sup.
std::string Describe(const TextRun& r) {
  std::string flags;
  if (r.bold) flags += 'b';
  if (r.italic) flags += 'i';
  if (r.underline) flags += 'u';
  if (r.subscript) flags += '_';
  if (r.superscript) flags += '^';
  char extra[96];
  // The %g format drops trailing zeros, so 36.0 prints as 36 and an unshifted run ends in 0.
  std::snprintf(extra, sizeof extra, "|%g|%g", r.size, r.offsetX);
  std::string out = r.text + "|" + flags + extra;
  // The colour part appears only when the run has a colour of its own. Two decimals absorb the
  // byte rounding: 0x80 / 255 is 0.50196 and prints as 0.50.
  if (r.hasColor) {
    char c[48];
    std::snprintf(c, sizeof c, "|%.2f,%.2f,%.2f,%.2f", r.color.r, r.color.g, r.color.b, r.color.a);
    out += c;
  }
  return out;
}

std::vector<std::string> Parse(const std::string& text) {
  std::vector<std::string> out;
  // The relative cases in the table depend on this 36: +4 gives 40, 50% gives 18, 2em gives 72 and
  // a pos of 1.5em gives 54.
  for (const auto& r : ParseRichText(text, 36.0f)) out.push_back(Describe(r));
  return out;
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"plain", {"plain||36|0"}},
      {"a<b>b</b>c", {"a||36|0", "b|b|36|0", "c||36|0"}},
      {"<b><i>x</i>y</b>", {"x|bi|36|0", "y|b|36|0"}},
      {"<u>u</u><sub>1</sub><sup>2</sup>", {"u|u|36|0", "1|_|36|0", "2|^|36|0"}},
      {"<color=#FF8000>o</color>", {"o||36|0|1.00,0.50,0.00,1.00"}},
      {"<color=#ff000080>r</color>", {"r||36|0|1.00,0.00,0.00,0.50"}},
      {"<color=#0F0>g</color>", {"g||36|0|0.00,1.00,0.00,1.00"}},
      {"<color=red>r</color>", {"r||36|0|1.00,0.00,0.00,1.00"}},
      {"<color=\"blue\">b</color>", {"b||36|0|0.00,0.00,1.00,1.00"}},
      {"<color=red>a<color=white>b</color>c</color>",
       {"a||36|0|1.00,0.00,0.00,1.00", "b||36|0|1.00,1.00,1.00,1.00", "c||36|0|1.00,0.00,0.00,1.00"}},
      {"<size=50>x</size>", {"x||50|0"}},
      {"<size=+4>x</size>", {"x||40|0"}},
      {"<size=-6>x</size>", {"x||30|0"}},
      {"<size=50%>x</size>", {"x||18|0"}},
      {"<size=2em>x</size>", {"x||72|0"}},
      {"<size=40><size=+10>x</size>y</size>", {"x||50|0", "y||40|0"}},
      {"<pos=20>x</pos>y", {"x||36|20", "y||36|0"}},
      {"<pos=1.5em>x</pos>", {"x||36|54"}},
      {"<B>loud</B>", {"loud|b|36|0"}},
      // What is not a tag is shown as it is.
      {"<foo>x</foo>", {"<foo>x</foo>||36|0"}},
      {"<color=#GG0000>x</color>", {"<color=#GG0000>x||36|0"}},
      {"<size=big>x", {"<size=big>x||36|0"}},
      {"<b=1>x", {"<b=1>x||36|0"}},
      {"a < b > c", {"a < b > c||36|0"}},
      {"1 < 2", {"1 < 2||36|0"}},
      {"</b>x", {"x||36|0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(c.text), c.runs);
  }
}

TEST(RichTextTest, PlainTextDropsTheTags) {
  EXPECT_EQ(PlainText("<b>Level</b> <color=#FFFFFF>3</color>"), "Level 3");
  EXPECT_EQ(PlainText("<foo>bar"), "<foo>bar");
}

}  // namespace
