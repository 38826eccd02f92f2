#pragma once
// Wraps text in the rich-text tags the text labels understand:
//
//   OrvRichTextExt::ToBold("Hi");                               // "<b>Hi</b>"
//   OrvRichTextExt::ToColor("Hi", engine::Color(1, 0, 0));      // "<color=#FF0000>Hi</color>"
//   OrvRichTextExt::ToSizePercent("Hi", 150);                   // "<size=150%>Hi</size>"
//   OrvRichTextExt::ToSize("Hi", 1.5f);                         // "<size=1.5>Hi</size>"
//
// Numbers are written culture-invariant and shortest ("20", "1.5", "-0.25", "1e+20"), the
// same on every machine. The string forms insert the value unchanged and unchecked. A null
// `src` or `value` (std::nullopt) is written as empty text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

class OrvRichTextExt {
 public:
  OrvRichTextExt() = delete;

  using Text = std::optional<std::string_view>;

  static std::string ToBold(Text src);
  static std::string ToItalic(Text src);
  static std::string ToUnderline(Text src);
  static std::string ToSubscript(Text src);
  static std::string ToSuperscript(Text src);

  // "<color=#RRGGBB>": each channel clamped to [0, 1] and scaled to 0..255 (rounded), two
  // upper-case hexadecimal digits; alpha is not written.
  static std::string ToColor(Text src, const engine::Color& value);
  // "<color=" + value + ">": the caller supplies "#" or a colour name.
  static std::string ToColor(Text src, Text value);

  static std::string ToPosition(Text src, float value);
  static std::string ToPosition(Text src, Text value);

  static std::string ToSize(Text src, float value);
  static std::string ToSize(Text src, int value);
  static std::string ToSize(Text src, Text value);

  static std::string ToSizeIncrement(Text src, float value);
  static std::string ToSizeIncrement(Text src, int value);
  static std::string ToSizeIncrement(Text src, Text value);

  static std::string ToSizeDecrement(Text src, float value);
  static std::string ToSizeDecrement(Text src, int value);
  static std::string ToSizeDecrement(Text src, Text value);

  static std::string ToSizePercent(Text src, float value);
  static std::string ToSizePercent(Text src, int value);
  static std::string ToSizePercent(Text src, Text value);

  // src followed by a line feed / a tab; nothing wraps.
  static std::string ToLineFeed(Text src);
  static std::string ToTab(Text src);
};
