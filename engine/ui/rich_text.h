#pragma once
// Rich-text markup of text labels. Tags, each closed by its </name> (a closing tag ends the innermost open
// tag of its kind; one that closes nothing is dropped):
//
//   <b> <i> <u> <sub> <sup>          bold, italic, underline, subscript, superscript
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=name>   (also quoted: <color="red">)
//   <size=N> <size=Npx> <size=Nem> <size=N%> <size=+N> <size=-N>
//   <pos=N> <pos=Npx> <pos=Nem>      the text starts N units right of the line's start
//
// Colour names: black, blue, green, orange, purple, red, white, yellow, cyan, magenta, grey, gray, clear.
// Anything else between '<' and '>' (an unknown tag, a bad value) is shown as text, as is a '<' that opens no
// tag.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color = Color::White();
  bool hasColor = false;  // set by a <color> tag; otherwise the label's colour applies
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool subscript = false;
  bool superscript = false;
  // The absolute font size of the run, in the units of the base size given to ParseRichText (reference pixels
  // for a label; screen pixels in UiDrawItem).
  float size = 0.0f;
  // Horizontal start offset set by <pos>, in the same units; 0 without one.
  float offsetX = 0.0f;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits marked-up text into runs of one style each, in order; neighbouring text of the same style is one
// run. Sizes and positions are resolved against baseSize (em = baseSize, <size=+N> = baseSize + N, <size=N%>
// = baseSize * N / 100, nested sizes against the enclosing one). Empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize = 36.0f);

// The text without its tags (what a player reads).
std::string PlainText(std::string_view text);

// A colour by name (see above) or "#RRGGBB", "#RRGGBBAA", "#RGB"; false when not one.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace engine
