/*
 * Each tag method turns its value into text and hands it to one shared joiner, which strings
 * together opening tag, value, closing bracket, source and end tag. Numbers go through to_chars,
 * colours through a clamp to bytes, and string values pass straight in. No state is kept between
 * calls. Line feed and tab skip the joiner and only append a character.
 */
#include "kit/ext/orv_rich_text_ext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

using Text = OrvRichTextExt::Text;

// Maps a null text to an empty view, so the callers need no null branch.
std::string_view Or(Text text) { return text.value_or(std::string_view{}); }

// Tags without a value pass an empty value and close, so their open part already carries its own
// ">". The views may point into temporaries of the caller's expression, which live until this
// returns its own copy.
std::string Wrap(std::string_view open, std::string_view value, std::string_view close, Text src,
                 std::string_view end) {
  std::string out;
  out.reserve(open.size() + value.size() + close.size() + Or(src).size() + end.size());
  out.append(open).append(value).append(close).append(Or(src)).append(end);
  return out;
}

template <class Number>
std::string NumberText(Number value) {
  char buffer[64];
  // to_chars writes no terminator, so the string is built from the range up to ptr.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, ptr) : std::string();
}

int Channel(float value) {
  // NaN is handled first because the clamp would not bring it into range, and lround has no
  // defined result for it. A channel of 0.5 gives 127.5, which lround takes to 128.
  const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

std::string OrvRichTextExt::ToBold(Text src) { return Wrap("<b>", "", "", src, "</b>"); }
std::string OrvRichTextExt::ToItalic(Text src) { return Wrap("<i>", "", "", src, "</i>"); }
std::string OrvRichTextExt::ToUnderline(Text src) { return Wrap("<u>", "", "", src, "</u>"); }
std::string OrvRichTextExt::ToSubscript(Text src) { return Wrap("<sub>", "", "", src, "</sub>"); }
std::string OrvRichTextExt::ToSuperscript(Text src) { return Wrap("<sup>", "", "", src, "</sup>"); }

std::string OrvRichTextExt::ToColor(Text src, const engine::Color& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string rgb;
  for (float channel : {value.r, value.g, value.b}) {
    const int byte = Channel(channel);
    // High digit first: 128 is 8 and 0, written "80".
    rgb += kHex[byte >> 4];
    rgb += kHex[byte & 0xF];
  }
  return Wrap("<color=#", rgb, ">", src, "</color>");
}
// A value of "red" gives "<color=red>", and a null value gives "<color=>".
std::string OrvRichTextExt::ToColor(Text src, Text value) { return Wrap("<color=", Or(value), ">", src, "</color>"); }

std::string OrvRichTextExt::ToPosition(Text src, float value) {
  return Wrap("<pos=", NumberText(value), ">", src, "</pos>");
}
std::string OrvRichTextExt::ToPosition(Text src, Text value) { return Wrap("<pos=", Or(value), ">", src, "</pos>"); }

std::string OrvRichTextExt::ToSize(Text src, float value) {
  return Wrap("<size=", NumberText(value), ">", src, "</size>");
}
std::string OrvRichTextExt::ToSize(Text src, int value) {
  return Wrap("<size=", NumberText(value), ">", src, "</size>");
}
std::string OrvRichTextExt::ToSize(Text src, Text value) { return Wrap("<size=", Or(value), ">", src, "</size>"); }

std::string OrvRichTextExt::ToSizeIncrement(Text src, float value) {
  // to_chars puts no plus before a positive number, so the tag text supplies it: 4 gives
  // "<size=+4>".
  return Wrap("<size=+", NumberText(value), ">", src, "</size>");
}
std::string OrvRichTextExt::ToSizeIncrement(Text src, int value) {
  return Wrap("<size=+", NumberText(value), ">", src, "</size>");
}
std::string OrvRichTextExt::ToSizeIncrement(Text src, Text value) {
  return Wrap("<size=+", Or(value), ">", src, "</size>");
}

std::string OrvRichTextExt::ToSizeDecrement(Text src, float value) {
  // The minus belongs to the tag, so the value is the amount to take off: 4 gives "<size=-4>".
  return Wrap("<size=-", NumberText(value), ">", src, "</size>");
}
std::string OrvRichTextExt::ToSizeDecrement(Text src, int value) {
  return Wrap("<size=-", NumberText(value), ">", src, "</size>");
}
std::string OrvRichTextExt::ToSizeDecrement(Text src, Text value) {
  return Wrap("<size=-", Or(value), ">", src, "</size>");
}

std::string OrvRichTextExt::ToSizePercent(Text src, float value) {
  // The value is the percentage itself, not a fraction.
  return Wrap("<size=", NumberText(value), "%>", src, "</size>");
}
std::string OrvRichTextExt::ToSizePercent(Text src, int value) {
  return Wrap("<size=", NumberText(value), "%>", src, "</size>");
}
std::string OrvRichTextExt::ToSizePercent(Text src, Text value) {
  return Wrap("<size=", Or(value), "%>", src, "</size>");
}

// A single line feed on every platform, unlike OrvStringExt::NewLine.
std::string OrvRichTextExt::ToLineFeed(Text src) { return std::string(Or(src)) + "\n"; }
std::string OrvRichTextExt::ToTab(Text src) { return std::string(Or(src)) + "\t"; }
